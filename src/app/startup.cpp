/*
 * Sets the first player, the cue directory, the palette, the borders and the window positions,
 * then hands control to the main loop. The directory has to be stored before the first cue,
 * because PlayCue builds its path from it. MainLoop does not return, so all setup stands before
 * it.
 */
#include "app/startup.h"

#include "app/main_loop.h"
#include "game/game_state.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

namespace {

void PlaceWindow() {
  Pause(20);
  GetDesktopSize(startup.desktopWidth, startup.desktopHeight);
  Pause(20);
  WindowPosition& start = startup.startPosition;
  GetWindowPosition(start.x, start.y);
  startup.topLeftPosition = {4, 4};
  // The corners derive from the start position just read: with a desktop width of 1920 and a start
  // x of 639, x is 1920 - 639 - 5 = 1276.
  startup.topRightPosition = {startup.desktopWidth - start.x - 5, 4};
  startup.bottomRightPosition = {startup.desktopWidth - start.x - 5,
                                 startup.desktopHeight - start.y - 213};
  startup.bottomLeftPosition = {4, startup.desktopHeight - start.y - 216};
  Pause(20);
  SetWindowPosition(start.x, start.y);
}

}  // namespace

void StartUp() {
  SetWindowTitle("Noughtcross 3.0");
  flags.currentPlayer = 1;
  exeDirectory = ExecutableDirectory();
  OpenScreen(642, 482, 8, 3, 4, 0);

  for (const PaletteValue& entry : kGamePalette) SetPaletteEntry(entry.index, entry.packed);
  SetTextColour(kClearingTextColour, kBackgroundColour);
  ClearScreen();
  SetTextGrid(80, 30);
  SetTextView(1, 30);
  SetWindowTitle("Noughtcross");

  FrameRect(kBorderOuter, kBorderOuterColour);
  FrameRect(kBorderMiddle, kBorderMiddleColour);
  FrameRect(kBorderInner, kBorderInnerColour);

  PlaceWindow();
  DrawInitialScreen();
  MainLoop();
}
