#include "support/reference_screen.h"

// Before Xlib, whose None and Bool would clash with GoogleTest's own names.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "e2e/x_session.h"

#include "platform/core/screen_buffer.h"
#include "platform/headless/headless.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/footer.h"

namespace {

ScreenDifference Compare(const Screenshot& shot, const RgbScreen& screen) {
  ScreenDifference difference;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto& rgb = screen[y * kScreenWidth + x];
      if (shot.At(x, y) == Colour{rgb[0], rgb[1], rgb[2]}) continue;
      if (difference.count == 0) difference = {0, x, y};
      ++difference.count;
    }
  }
  return difference;
}

RgbScreen CurrentScreen() {
  RgbScreen screen;
  screen.reserve(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb colour = PaletteEntry(PixelAt(x, y));
      screen.push_back({colour.red, colour.green, colour.blue});
    }
  }
  return screen;
}

// Hands `take` the first screen with each footer text in turn, until it
// returns false.
void ForEachFirstScreen(const std::function<bool(RgbScreen)>& take) {
  ResetProgram();
  // Start-up is over long before this: the program waits in its main loop.
  RunProgramUntil(5000);
  StopAt(0);
  for (int footer = 1; footer <= kFooterCount; ++footer) {
    footerIndex = footer;
    ShowFooterText();
    if (!take(CurrentScreen())) return;
  }
}

}  // namespace

std::vector<RgbScreen> FirstScreens() {
  std::vector<RgbScreen> screens;
  ForEachFirstScreen([&](RgbScreen screen) {
    screens.push_back(std::move(screen));
    return true;
  });
  return screens;
}

// Drawing and comparing every screen is slow in the sanitizer builds: the
// search ends at the screen that matches.
ScreenDifference DifferenceFromFirstScreen(const Screenshot& shot) {
  ScreenDifference closest{kScreenWidth * kScreenHeight};
  ForEachFirstScreen([&](RgbScreen screen) {
    const ScreenDifference difference = Compare(shot, screen);
    if (difference.count < closest.count) closest = difference;
    return closest.count > 0;
  });
  return closest;
}
