/*
 * Runs the game headlessly into its main loop, then draws each footer text in turn and copies the
 * screen as RGB, giving one reference picture per footer.
 */
#include "wine/reference_screen.h"

#include "platform/headless/headless.h"
#include "platform/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/footer.h"

namespace {

RgbScreen CurrentScreen() {
  RgbScreen screen;
  screen.reserve(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Pixels are palette indices, resolved here row by row, so (x, y) lands at y * kScreenWidth
      // + x.
      const Rgb colour = PaletteEntry(PixelAt(x, y));
      screen.push_back({colour.red, colour.green, colour.blue});
    }
  }
  return screen;
}

}  // namespace

std::vector<RgbScreen> FirstScreens() {
  ResetProgram();
  // Start-up is over long before this: the program waits in its main loop.
  RunProgramUntil(5000);
  StopAt(0);
  std::vector<RgbScreen> screens;
  for (int footer = 1; footer <= kFooterCount; ++footer) {
    footerIndex = footer;
    ShowFooterText();
    screens.push_back(CurrentScreen());
  }
  return screens;
}
