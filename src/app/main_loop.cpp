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

// A clickable region in text cells (rows and columns) or in pixels (y and x),
// bounds inclusive.
struct HitRegion {
  bool inPixels;
  int top, bottom, left, right;
  void (*action)();
};

// Quit and Mute are tested before these, in this order.
const HitRegion kRegions[] = {
    {true, 413, 432, 469, 490, [] { NewGame(); }},
    {true, 14, 19, 15, 20, [] { MoveWindowTo(startup.startPosition); }},
    {true, 22, 27, 23, 28, [] { MoveWindowTo(startup.bottomRightPosition); }},
    {true, 6, 11, 7, 12, [] { MoveWindowTo(startup.topLeftPosition); }},
    {true, 22, 27, 7, 12, [] { MoveWindowTo(startup.bottomLeftPosition); }},
    {true, 6, 11, 23, 28, [] { MoveWindowTo(startup.topRightPosition); }},
    {false, 16, 16, 59, 63, [] { SelectLevel(kEazy); }},
    {false, 16, 16, 65, 70, [] { SelectLevel(kComfy); }},
    {false, 16, 16, 72, 76, [] { SelectLevel(kHard); }},
    {false, 24, 24, 59, 63, [] { SelectLevel(kEazy); }},
    {false, 24, 24, 65, 70, [] { SelectLevel(kComfy); }},
    {false, 24, 24, 72, 76, [] { SelectLevel(kHard); }},
    {false, 7, 12, 6, 20, [] { PlayCell(1); }},
    {false, 7, 12, 22, 36, [] { PlayCell(2); }},
    {false, 7, 12, 38, 52, [] { PlayCell(3); }},
    {false, 14, 20, 6, 20, [] { PlayCell(4); }},
    {false, 14, 20, 22, 36, [] { PlayCell(5); }},
    {false, 14, 20, 38, 52, [] { PlayCell(6); }},
    {false, 22, 28, 6, 20, [] { PlayCell(7); }},
    {false, 22, 28, 22, 36, [] { PlayCell(8); }},
    {false, 22, 28, 38, 52, [] { PlayCell(9); }},
    // Player 1's X and Player 2's O both give Player 1 the X.
    {false, 14, 14, 63, 66, [] { SelectMarks("X"); }},
    {false, 22, 22, 69, 72, [] { SelectMarks("X"); }},
    {false, 14, 14, 69, 72, [] { SelectMarks("O"); }},
    {false, 22, 22, 63, 66, [] { SelectMarks("O"); }},
    {false, 12, 12, 59, 61, [] { SelectRole(1, "Me"); }},
    {false, 12, 12, 63, 66, [] { SelectRole(1, "You"); }},
    {false, 12, 12, 69, 76, [] { SelectRole(1, "Computer"); }},
    {false, 20, 20, 59, 61, [] { SelectRole(2, "Me"); }},
    {false, 20, 20, 63, 66, [] { SelectRole(2, "You"); }},
    {false, 20, 20, 69, 76, [] { SelectRole(2, "Computer"); }},
};

bool Hits(const HitRegion& region) {
  const int v = region.inPixels ? loop.mouseY : loop.clickRow;
  const int h = region.inPixels ? loop.mouseX : loop.clickColumn;
  return v >= region.top && v <= region.bottom && h >= region.left && h <= region.right;
}

bool OnMuteLabel() {
  return loop.clickRow == 29 && loop.clickColumn >= 75 && loop.clickColumn <= 78;
}

// The label is drawn in the colour that the mute state names.
void ShowMuteLabel() {
  SetTextColour(settings.muted, 13);
  PrintAt(29, 75, "Mute");
  Pause(200);
  SetTextColour(15, 13);
  if (settings.muted == 0) {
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
    if (settings.muted == 5) {
      settings.muted = 0;
      ShowMuteLabel();
      return;
    }
    if (settings.muted == 0) {
      settings.muted = 5;
      ShowMuteLabel();
      return;
    }
  }

  Pause(20);
  int32_t x, y, wheel, buttons;
  if (ReadMouse(x, y, wheel, buttons) != 1) {
    loop.mouseX = x;
    loop.mouseY = y;
    loop.mouseButtons = buttons;
  }
  loop.clickColumn = NearestCell((loop.mouseX + 2) * 0.125);
  loop.clickRow = NearestCell((loop.mouseY + 8) * 0.0625);
  if ((loop.mouseButtons & 3) == 0) return;

  if (loop.clickRow == 27 && loop.clickColumn >= 63 && loop.clickColumn <= 67) EndProgram(0);
  if (OnMuteLabel() && settings.muted == 14) {
    settings.muted = 0;
    ShowMuteLabel();
    return;
  }
  if (OnMuteLabel() && settings.muted == 0) {
    settings.muted = 14;
    ShowMuteLabel();
    return;
  }
  for (const HitRegion& region : kRegions) {
    if (Hits(region)) region.action();
  }
}

void MainLoop() {
  for (;;) MainLoopPass();
}
