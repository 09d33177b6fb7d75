// The Linux build's window: the window suite run on this machine's X
// server, and the one line and status 1 of a display that is missing or lost.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "e2e/window_suite.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Linux, WindowSuiteTest, ::testing::Values(Launcher{}), LauncherName);

// Until the first frame a window shows its background; without one, under a
// compositing desktop, it shows what was last on the screen there, such as a
// game just closed in the same place with its moves.
TEST_F(GameWindowTest, BeforeItsFirstFrameTheWindowIsBlack) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  x_->ClearToBackground(window_);
  const Screenshot shot = Capture();
  ASSERT_EQ(shot.pixels.size(), size_t{kClientWidth} * kClientHeight);
  EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), kPalette[0]),
            std::ssize(shot.pixels))
      << "the window's background is not black";
}

TEST(NoDisplayTest, ExitsWithStatusOneAndOneLineOnStandardError) {
  const struct {
    const char* what;
    std::optional<std::string> display;
  } cases[] = {
      {"DISPLAY unset", std::nullopt},
      {"no X server on the display", UnusedDisplayName()},
  };
  for (const auto& c : cases) {
    // An empty optional removes the variable from the child's environment. WAYLAND_DISPLAY goes in
    // both cases, so that a Wayland session on the machine cannot stand in for the missing X
    // display.
    ProgramProcess game(NOUGHTCROSS_PATH, {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", {}}});
    EXPECT_EQ(game.WaitForExit(kReactionTimeout), 1) << c.what;
    const std::string error = game.StandardError();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << c.what << ": " << error;
    EXPECT_TRUE(error.ends_with('\n')) << c.what << ": " << error;
  }
}

TEST(DisplayLostTest, EndsWithStatusOneAndOneLineOnStandardError) {
  auto server = std::make_unique<XvfbServer>();
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  ProgramProcess game(NOUGHTCROSS_PATH,
                      {{"DISPLAY", server->Name()}, {"SDL_AUDIODRIVER", "dummy"}});
  {
    // This client has to disconnect while the server still runs: closing a display whose server is
    // gone makes Xlib end the test process. Hence the inner scope.
    XClient x(server->Name());
    ASSERT_NE(x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout), None);
  }
  // The destructor waits for Xvfb to exit, so the display is gone before the program's exit is
  // awaited.
  server.reset();
  EXPECT_EQ(game.WaitForExit(kReactionTimeout), 1);
  const std::string error = game.StandardError();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
