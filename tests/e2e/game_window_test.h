// A fixture that runs the real program in its own Xvfb and looks at its window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "e2e/x_session.h"

inline constexpr int kClientWidth = 642;
inline constexpr int kClientHeight = 482;
// Generous: the tests must hold on a busy two-core machine.
inline constexpr Milliseconds kStartTimeout{20000};
inline constexpr Milliseconds kReactionTimeout{10000};

// The game's palette as the window shows it.
inline constexpr Colour kPalette[16] = {
    {0, 0, 0},      {0, 40, 145},    {0, 133, 0},     {0, 40, 145},    {170, 0, 0}, {8, 8, 8},
    {105, 24, 109}, {141, 141, 141}, {101, 105, 109}, {0, 85, 0},      {85, 0, 85}, {105, 60, 0},
    {186, 141, 85}, {198, 72, 0},    {202, 170, 0},   {182, 182, 182},
};

class GameWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new XvfbServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override;
  // The X display the program and the test's client use.
  virtual std::string DisplayName() const { return server_->Name(); }
  // Whatever a test did, a sanitizer build must have reported nothing.
  void TearDown() override;

  // Starts the program (sound going to SDL's dummy driver unless `changes`
  // say otherwise) and waits until its window shows the whole first screen.
  void StartGame(std::vector<EnvironmentChange> changes = {},
                 const std::string& program = NOUGHTCROSS_PATH);
  // The screen's pixels as the window shows them; on a display scaled up,
  // where the window is scaledWidth_ x scaledHeight_, the one at the centre
  // of each screen pixel.
  Screenshot Capture();
  // Waits until the window's pixels satisfy `shown`; the last capture is kept
  // in `lastShot_` for the failure message.
  bool WaitForScreen(const std::function<bool(const Screenshot&)>& shown,
                     Milliseconds timeout = kReactionTimeout);
  // Presses the left button at screen pixel (x, y), waits for `shown`, then
  // releases it: a held button repeats its click in every pass.
  bool ClickUntil(int x, int y, const std::function<bool(const Screenshot&)>& shown);
  // The client-area point at the centre of screen pixel (x, y).
  int ScaledX(int x) const { return (2 * x + 1) * scaledWidth_ / (2 * kClientWidth); }
  int ScaledY(int y) const { return (2 * y + 1) * scaledHeight_ / (2 * kClientHeight); }
  // A zero-length click with the left button at screen pixel (x, y).
  void QuickClick(int x, int y);

  static inline XvfbServer* server_ = nullptr;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<ProgramProcess> game_;
  Window window_ = None;
  Screenshot lastShot_;
  int scaledWidth_ = kClientWidth, scaledHeight_ = kClientHeight;
};

// The last thing the first screen draws is Player 1's selected "Comfy" label.
bool FirstScreenShown(const Screenshot& shot);
// Player 1's X in the centre cell, and the computer's O in another cell.
bool XInCentreCell(const Screenshot& shot);
bool OInSomeOtherCell(const Screenshot& shot);
// The board is empty, as GO leaves it.
bool BoardCleared(const Screenshot& shot);
