/*
 * Polls the keyboard and mouse and turns them into game actions. Each pass first shows a pending
 * game end, then handles a key, then maps the pointer to a text cell and runs the action of the
 * region clicked. The readings live in the shared loop state, where Hits finds them, so they must
 * be stored before a region is tested.
 */
#include "app/main_loop.h"

#include <cmath>

#include "app/game_end.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/outcome.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"
#include "ui/selection.h"

namespace {

void MoveWindowTo(const WindowPosition& position) {
  SetWindowPosition(position.x, position.y);
}

// What a click on each region does, looked up from the screen's places.
struct HitRegion {
  ClickArea area;
  // Lambdas without captures fit a plain function pointer, and the startup positions are read at
  // the click, not when the table is built.
  void (*action)();
};

constexpr const PlayerButtons& kPlayer1 = kPlayerButtons[0];
constexpr const PlayerButtons& kPlayer2 = kPlayerButtons[1];

// Quit and Mute are tested before these, in this order.
constexpr HitRegion kRegions[] = {
    {kGoButton.click, [] { NewGame(); }},
    {kPicker.centre.click, [] { MoveWindowTo(startup.startPosition); }},
    {kPicker.bottomRight.click, [] { MoveWindowTo(startup.bottomRightPosition); }},
    {kPicker.topLeft.click, [] { MoveWindowTo(startup.topLeftPosition); }},
    {kPicker.bottomLeft.click, [] { MoveWindowTo(startup.bottomLeftPosition); }},
    {kPicker.topRight.click, [] { MoveWindowTo(startup.topRightPosition); }},
    {kPlayer1.eazy.click, [] { SelectLevel(kEazy); }},
    {kPlayer1.comfy.click, [] { SelectLevel(kComfy); }},
    {kPlayer1.hard.click, [] { SelectLevel(kHard); }},
    {kPlayer2.eazy.click, [] { SelectLevel(kEazy); }},
    {kPlayer2.comfy.click, [] { SelectLevel(kComfy); }},
    {kPlayer2.hard.click, [] { SelectLevel(kHard); }},
    {kCellClickAreas[1], [] { PlayCell(1); }},
    {kCellClickAreas[2], [] { PlayCell(2); }},
    {kCellClickAreas[3], [] { PlayCell(3); }},
    {kCellClickAreas[4], [] { PlayCell(4); }},
    {kCellClickAreas[5], [] { PlayCell(5); }},
    {kCellClickAreas[6], [] { PlayCell(6); }},
    {kCellClickAreas[7], [] { PlayCell(7); }},
    {kCellClickAreas[8], [] { PlayCell(8); }},
    {kCellClickAreas[9], [] { PlayCell(9); }},
    // Player 1's X and Player 2's O both give Player 1 the X.
    {kPlayer1.x.click, [] { SelectMarks(kMarkX); }},
    {kPlayer2.o.click, [] { SelectMarks(kMarkX); }},
    {kPlayer1.o.click, [] { SelectMarks(kMarkO); }},
    {kPlayer2.x.click, [] { SelectMarks(kMarkO); }},
    {kPlayer1.me.click, [] { SelectRole(1, kRoleMe); }},
    {kPlayer1.you.click, [] { SelectRole(1, kRoleYou); }},
    {kPlayer1.computer.click, [] { SelectRole(1, kRoleComputer); }},
    {kPlayer2.me.click, [] { SelectRole(2, kRoleMe); }},
    {kPlayer2.you.click, [] { SelectRole(2, kRoleYou); }},
    {kPlayer2.computer.click, [] { SelectRole(2, kRoleComputer); }},
};

bool Hits(const ClickArea& area) {
  // Areas come in two units, pixels or text cells; all four bounds are inclusive.
  const int v = area.inPixels ? loop.mouseY : loop.clickRow;
  const int h = area.inPixels ? loop.mouseX : loop.clickColumn;
  return v >= area.top && v <= area.bottom && h >= area.left && h <= area.right;
}

// The label is drawn in the colour that the mute state names.
void ShowMuteLabel() {
  SetTextColour(settings.muted, kBackgroundColour);
  PrintLabel(kMuteLabel);
  Pause(200);
  SetTextColour(kScreenTextColour, kBackgroundColour);
  if (settings.muted == kSoundOn) {
    PlayCue(kClickCue);
    Pause(500);
  }
}

// Rounds halves to the even neighbour, as the default floating-point mode does.
int32_t NearestCell(double position) {
  return static_cast<int32_t>(std::nearbyint(position));
}

}  // namespace

void MainLoopPass() {
  if (flags.gameOver == 1) {
    ShowGameEnd();
    return;
  }
  loop.clickColumn = 0;
  loop.clickRow = 0;
  loop.mouseY = 0;

  loop.keyText = ReadKey();
  if (loop.keyText == KeyText(kEscapeCode) || loop.keyText == KeyText(kCloseCode)) EndProgram(0);
  if (loop.keyText == "M" || loop.keyText == "m") {
    if (settings.muted == kMutedByKey) {
      settings.muted = kSoundOn;
      ShowMuteLabel();
      // Without this return the next test would see kSoundOn and mute again at once. A mute made
      // by the label matches neither test, so M leaves it alone.
      return;
    }
    if (settings.muted == kSoundOn) {
      settings.muted = kMutedByKey;
      ShowMuteLabel();
      return;
    }
  }

  // The wait sets the polling pace: at most about 50 mouse readings a second.
  Pause(20);
  int32_t x, y, wheel, buttons;
  // On a result of 1 nothing is copied: mouseX and mouseButtons stay from an earlier pass, while
  // mouseY is the 0 set above, which gives row 0.
  if (ReadMouse(x, y, wheel, buttons) != 1) {
    loop.mouseX = x;
    loop.mouseY = y;
    loop.mouseButtons = buttons;
  }
  loop.clickColumn = NearestCell((loop.mouseX + 2) * 0.125);
  // With mouseY 15 the position is 1.4375, so row 1; with 16 it is 1.5, which goes to the even 2;
  // with 32 it is 2.5, again row 2.
  loop.clickRow = NearestCell((loop.mouseY + 8) * 0.0625);
  // Only the two lowest button bits count; a value of 4 alone is ignored.
  if ((loop.mouseButtons & 3) == 0) return;

  if (Hits(kQuitButton.click)) EndProgram(0);
  if (Hits(kMuteClickArea) && settings.muted == kMutedByLabel) {
    settings.muted = kSoundOn;
    ShowMuteLabel();
    return;
  }
  if (Hits(kMuteClickArea) && settings.muted == kSoundOn) {
    settings.muted = kMutedByLabel;
    ShowMuteLabel();
    return;
  }
  // The loop does not stop at a hit, so areas that overlapped would run their actions one after
  // the other in table order.
  for (const HitRegion& region : kRegions) {
    if (Hits(region.area)) region.action();
  }
}

void MainLoop() {
  for (;;) MainLoopPass();
}
