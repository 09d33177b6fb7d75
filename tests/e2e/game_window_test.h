// A fixture that runs the real program (by itself, or the Windows build
// under Wine) in its own Xvfb and looks at its window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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

// Colours of the first screen's layout at their places.
struct Sample {
  const char* what;
  int x, y;
  int colour;
};
inline constexpr Sample kFirstScreenSamples[] = {
    {"outer border", 0, 0, 2},
    {"middle border", 1, 1, 11},
    {"inner border", 2, 2, 0},
    {"right and bottom border", 641, 481, 11},
    {"inside the bottom-right border", 640, 480, 0},
    {"background in cell 1", 100, 120, 13},
    {"grid bar", 162, 100, 1},
    {"panel border", 451, 300, 1},
    {"panel face", 455, 300, 12},
    {"hint box frame", 460, 100, 4},
    {"hint box face", 462, 92, 15},
    {"picker centre face", 17, 16, 11},
    {"picker centre frame", 14, 13, 14},
    {"Player 1 Me, selected", 469, 175, 15},
    {"Player 1 You, normal", 502, 175, 14},
    {"GO face", 469, 413, 14},
};

// The SDL2 library the tests ask the program to run on (SDL_DYNAMIC_API in
// their environment, which every program they start inherits: sdl2-compat,
// SDL2's interface over SDL3); empty for the one it was linked with.
std::string SdlLibraryAskedFor();
// Whether the program runs on SDL3 through sdl2-compat, as the SDL2 library it
// loads says when the test loads it too: the library asked for, or else the
// system's own, which is sdl2-compat on a release that has no classic SDL2
// (Debian 14); sdl2-compat loads SDL3 as it is loaded.
bool GameRunsOnSdl3();
// Expects that the process maps the SDL2 library asked for, if any, and SDL3
// exactly when GameRunsOnSdl3.
void ExpectRunsOnTheSdlAskedFor(pid_t pid);

// A point on the screen or in the client area.
struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Position& p);

// What starts the program under test: nothing (it runs by itself), or a
// launcher such as Wine, which runs the Windows build.
struct Launcher {
  std::string name = "Native";  // in the tests' names
  std::string path;             // empty: the program runs by itself
  // The window belongs to the launcher's own process, as when Wine becomes
  // the program; otherwise to a process the launcher starts, and it is found
  // by its title alone.
  bool ownsWindow = true;
  // Wine leaves the keyboard focus of a new window to the window manager,
  // and the tests run none: the test gives it as one would.
  bool needsFocus = false;
  // A Windows window keeps its frame between the client area and the outer
  // corner the picker places, though Wine draws none without a window manager.
  bool framed = false;
};
void PrintTo(const Launcher& launcher, std::ostream* out);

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

  // Starts the program through `launcher_` (sound going to SDL's dummy driver
  // unless `changes` say otherwise) and waits until its window shows the
  // whole first screen.
  void StartGame(std::vector<EnvironmentChange> changes = {},
                 const std::string& program = NOUGHTCROSS_PATH);
  // Where the client area's top-left corner lies on the screen.
  Position ClientOrigin();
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
  Launcher launcher_;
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
// The pixels of the "Mute" label's letters (row 29, columns 75-78) in `shot`:
// all but the background.
std::vector<Position> MuteLabelGlyph(const Screenshot& shot);
// Whether every pixel of `glyph` shows in `colour`: black with the sound on,
// colour 5 while muted.
std::function<bool(const Screenshot&)> GlyphIn(std::vector<Position> glyph, int colour);
