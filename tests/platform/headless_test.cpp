// The headless backend: window, sound log, running a game, reset, clock seed.
#include <string>
#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform_test.h"

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  // The backend's state is reached through free functions and outlasts a test, so each test starts
  // by clearing what the one before it left.
  void SetUp() override { HeadlessReset(); }
};

TEST_F(HeadlessTest, TitlesAreLoggedAndCutTo127Characters) {
  // A title set before the window exists is logged but doesn't open it.
  SetWindowTitle("Noughtcross 3.0");
  EXPECT_FALSE(ScreenOpen());
  OpenScreen(642, 482, 8, 3, 4, 0);
  EXPECT_TRUE(ScreenOpen());
  SetWindowTitle("Noughtcross");
  SetWindowTitle(std::string(200, 'x'));
  EXPECT_EQ(WindowTitles(),
            (std::vector<std::string>{"Noughtcross 3.0", "Noughtcross", std::string(127, 'x')}));
  EXPECT_EQ(CurrentWindowTitle(), std::string(127, 'x'));
}

TEST_F(HeadlessTest, OpenScreenResetsTheScreenAndPlacesTheWindow) {
  // The screen and palette are changed first, so that the checks after OpenScreen show it
  // restoring them.
  FillBox(0, 0, 10, 10, 5);
  SetPaletteEntry(4, 0);
  OpenScreen(642, 482, 8, 3, 4, 0);
  EXPECT_EQ(PixelAt(5, 5), 0);
  EXPECT_EQ(PaletteEntry(4), (Rgb{170, 0, 0}));
  int x, y;
  CurrentWindowPosition(x, y);
  EXPECT_EQ(x, 636);
  EXPECT_EQ(y, 284);

  // A start position has to be set before OpenScreen; the reset makes the second opening
  // independent of the first.
  HeadlessReset();
  SetInitialWindowPosition(10, 20);
  OpenScreen(642, 482, 8, 3, 4, 0);
  int32_t wx, wy;
  GetWindowPosition(wx, wy);
  EXPECT_EQ(wx, 10);
  EXPECT_EQ(wy, 20);
}

// Positions partly or wholly off the desktop must be reported exactly as they were set.
TEST_F(HeadlessTest, WindowMovesWithoutClamping) {
  OpenScreen(642, 482, 8, 3, 4, 0);
  const std::pair<int, int> targets[] = {{0, 0}, {-300, -20}, {5000, 4000}, {1278, 0}};
  for (auto [x, y] : targets) {
    SetWindowPosition(x, y);
    int32_t wx, wy;
    GetWindowPosition(wx, wy);
    EXPECT_EQ(wx, x);
    EXPECT_EQ(wy, y);
  }
}

TEST_F(HeadlessTest, DesktopSizeDefaultsToFullHd) {
  int32_t width, height;
  GetDesktopSize(width, height);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1080);
  SetDesktopSize(1280, 1024);
  GetDesktopSize(width, height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 1024);
}

// Playing a cue takes no virtual time; only Pause moves the clock, so the second cue is logged at
// 200. CueName drops the folder and the extension, and also accepts a name without a folder.
TEST_F(HeadlessTest, PlayedCuesAreLoggedWithTheirVirtualTime) {
  PlaySoundFile("/opt/game/click.wav");
  Pause(200);
  PlaySoundFile("/opt/game/go.wav");
  ASSERT_EQ(PlayedCues().size(), 2u);
  EXPECT_EQ(PlayedCues()[0].path, "/opt/game/click.wav");
  EXPECT_EQ(PlayedCues()[0].at, 0);
  EXPECT_EQ(CueName(PlayedCues()[1].path), "go");
  EXPECT_EQ(PlayedCues()[1].at, 200);
  EXPECT_EQ(CueName("catsgame.wav"), "catsgame");
  ClearPlayedCues();
  EXPECT_TRUE(PlayedCues().empty());
}

TEST_F(HeadlessTest, RunHeadlessReturnsHowTheGameEnded) {
  OpenScreen(642, 482, 8, 3, 4, 0);
  EXPECT_EQ(RunHeadless([] { EndProgram(0); }), 0);
  // A game that ends through EndProgram closes the screen, whereas one halted by StopAt, below,
  // leaves it open for inspection.
  EXPECT_FALSE(ScreenOpen());

  OpenScreen(642, 482, 8, 3, 4, 0);
  EXPECT_EQ(RunHeadless([] { EndProgram(3); }), 3);

  OpenScreen(642, 482, 8, 3, 4, 0);
  StopAt(1000);
  EXPECT_EQ(RunHeadless([] {
              for (;;) Pause(20);
            }),
            kStoppedAtTime);
  EXPECT_EQ(VirtualNow(), 1000);
  EXPECT_TRUE(ScreenOpen());

  // Returning without EndProgram has its own result, so it can't be mistaken for a game that ended
  // with status 0.
  EXPECT_EQ(RunHeadless([] {}), kGameReturned);
}

TEST_F(HeadlessTest, AGameEndsOnAScheduledEscape) {
  ScheduleKey(1234, kEscapeCode);
  EXPECT_EQ(RunHeadless([] {
              for (;;) {
                if (ReadKey() == KeyText(kEscapeCode)) EndProgram(0);
                Pause(20);
              }
            }),
            0);
  // The game looks for keys only every 20 ms. Escape falls due at 1234, during the pause from 1220
  // to 1240, and is read when that pause is over.
  EXPECT_EQ(VirtualNow(), 1240);
}

// Keys are ordered by due time first, so 'a' at 50 overtakes 'b', and then by the order of
// scheduling. The clock stands at 20 for the first read, when nothing is due, and at 119 for the
// rest.
TEST_F(HeadlessTest, InputScheduledAtTheSameTimeKeepsItsOrder) {
  ScheduleKey(100, 'b');
  ScheduleKey(50, 'a');
  ScheduleKey(100, 'c');
  ScheduleKey(100, 'd');
  Pause(20);
  EXPECT_EQ(ReadKey(), "");
  Pause(99);
  std::string keys;
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) keys += key;
  EXPECT_EQ(keys, "abcd");
}

// Each call returns the current seed and then raises it by one, so repeated calls differ yet stay
// predictable.
TEST_F(HeadlessTest, ClockSeedCountsFromItsSetting) {
  EXPECT_EQ(BackendClockSeed(), 0u);
  EXPECT_EQ(BackendClockSeed(), 1u);
  SetClockSeed(77);
  EXPECT_EQ(BackendClockSeed(), 77u);
  EXPECT_EQ(BackendClockSeed(), 78u);
}

TEST_F(HeadlessTest, ResetForgetsEverything) {
  // Every piece of state checked below is first moved off its default; otherwise the test would
  // pass even if HeadlessReset forgot it. State added to the backend needs a line here and a check
  // after the reset.
  SetWindowTitle("t");
  OpenScreen(642, 482, 8, 3, 4, 0);
  SetWindowPosition(1, 2);
  SetDesktopSize(800, 600);
  SetInitialWindowPosition(3, 4);
  SetClockSeed(99);
  FillBox(0, 0, 5, 5, 7);
  PlaySoundFile("/x/click.wav");
  Pause(20);
  ScheduleKey(500, 'k');
  StopAt(300);
  SetMouseNow(1, 1, 1);
  QueueKeyCode('q');

  HeadlessReset();
  EXPECT_EQ(VirtualNow(), 0);
  EXPECT_FALSE(ScreenOpen());
  EXPECT_TRUE(WindowTitles().empty());
  EXPECT_TRUE(PlayedCues().empty());
  EXPECT_EQ(PixelAt(0, 0), 0);
  EXPECT_EQ(BackendClockSeed(), 0u);
  int32_t x, y, wheel, buttons;
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  EXPECT_EQ(ReadKey(), "");
  GetDesktopSize(x, y);
  EXPECT_EQ(x, 1920);
  EXPECT_EQ(y, 1080);
  Pause(500);  // neither stopped at 300 nor cut by the key once scheduled at 500
  Pause(500);
  EXPECT_EQ(VirtualNow(), 1000);
  EXPECT_EQ(ReadKey(), "");
  OpenScreen(642, 482, 8, 3, 4, 0);
  CurrentWindowPosition(x, y);
  EXPECT_EQ(x, 636);
  EXPECT_EQ(y, 284);
}

// 32001 short games in virtual time: each one draws, prints and pauses.
TEST_F(HeadlessTest, ManyGamesRunFast) {
  OpenScreen(642, 482, 8, 3, 4, 0);
  SetTextGrid(80, 30);
  // After StopAt(0) the games still run through their pauses until Escape ends them, so 0 doesn't
  // halt the clock at time 0.
  StopAt(0);
  int ended = 0;
  for (int game = 0; game < 32001; ++game) {
    // The clock runs on from game to game, so Escape is scheduled relative to now. With reads
    // every 20 ms, a key due after 130 is seen after 140.
    ScheduleKey(VirtualNow() + 130, kEscapeCode);
    // Adds 1 for each game that ended with status 0. The first of them closes the screen, so the
    // later games draw without an open window.
    ended += RunHeadless([] {
               FillBox(10, 10, 100, 100, 14);
               DrawBox(10, 10, 100, 100, 4);
               MoveCursor(30, 2);
               PrintText("Cat's Game", false);
               PlaySoundFile("/x/go.wav");
               for (;;) {
                 if (ReadKey() == KeyText(kEscapeCode)) EndProgram(0);
                 Pause(20);
               }
             }) == 0;
  }
  EXPECT_EQ(ended, 32001);
  // The cue log carries over between runs: each game adds one entry and nothing is dropped.
  EXPECT_EQ(PlayedCues().size(), 32001u);
}

}  // namespace
