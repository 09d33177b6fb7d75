// The main loop's dispatch: which click does what, the mute states, keys,
// and a pointer that leaves the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/main_loop.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "platform/core/key_codes.h"
#include "platform/core/program_end.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"

namespace {

// Runs one pass; true when it ended the program with status 0.
bool PassEnds() {
  // The program's end arrives here as an exception. False covers both a pass that returned
  // normally and an end with another status.
  try {
    MainLoopPass();
  } catch (const ProgramEnded& end) {
    return end.status == 0;
  }
  return false;
}

// What one pass does with the pointer at (x, y) and these buttons held. The
// settings are marked beforehand so that any selection shows.
std::string ActionAt(int x, int y, int buttons) {
  StartGame();
  settings.player1Role = settings.player2Role = "?";
  settings.player1Mark = settings.player2Mark = "?";
  settings.player1Level = -1;
  // Moves the window off the five picker positions, so that a later match with one of them can
  // only come from this pass.
  SetWindowPosition(1, 1);
  SetMouseNow(x, y, buttons);
  if (PassEnds()) return "quit";

  // Reports the lowest-numbered filled cell, so the answer names the clicked cell only as long as
  // the pass fills a single one.
  for (int cell = 1; cell <= 9; ++cell) {
    if (!board.cells[cell].empty()) return "cell " + std::to_string(cell);
  }
  if (settings.muted != kSoundOn) return "mute";
  // SelectLevel sets both players' levels, so Player 1's alone tells of a click in either box, and
  // the result names no player.
  if (settings.player1Level != -1) return "level " + std::to_string(settings.player1Level);
  if (settings.player1Role != "?") return "role 1 " + settings.player1Role;
  if (settings.player2Role != "?") return "role 2 " + settings.player2Role;
  // The marks are always reported as Player 1's. A click on O in Player 2's box therefore reads
  // "marks X", as at (578, 352).
  if (settings.player1Mark != "?") return "marks " + settings.player1Mark;
  // GO leaves no trace in the settings tested above, so it is recognised by its sound cue.
  const auto names = CueNames();
  if (std::find(names.begin(), names.end(), "go") != names.end()) return "go";
  int wx, wy;
  CurrentWindowPosition(wx, wy);
  const std::pair<const char*, WindowPosition> targets[] = {
      {"centre", startup.startPosition},           {"top left", startup.topLeftPosition},
      {"top right", startup.topRightPosition},     {"bottom right", startup.bottomRightPosition},
      {"bottom left", startup.bottomLeftPosition},
  };
  // The window position is compared with what start-up computed, not with fixed numbers, so these
  // cases hold for any desktop size that keeps the five positions distinct.
  for (const auto& [name, position] : targets) {
    if (wx == position.x && wy == position.y) return std::string("window ") + name;
  }
  return "none";
}

// One pointer position with the value of the held buttons, and the text that ActionAt must return.
// In the table, 1 and 2 both play cell 5, while 4 and 0 do nothing.
struct HitCase {
  int x, y, buttons;
  const char* expected;
};

// Pixel positions on and just beside the regions' bounds. Odd text columns
// are 7 pixels wide and even ones 9; odd rows 15 pixels high and even ones 17.
const HitCase kHitCases[] = {
    {499, 417, 1, "quit"},
    {537, 431, 1, "quit"},
    {498, 424, 1, "none"},
    {538, 424, 1, "none"},
    {595, 449, 1, "mute"},
    {626, 463, 1, "mute"},
    {469, 413, 1, "go"},
    {490, 432, 1, "go"},
    {468, 420, 1, "none"},
    {480, 412, 1, "none"},
    {15, 14, 1, "window centre"},
    {20, 19, 1, "window centre"},
    {14, 14, 1, "none"},
    {23, 22, 1, "window bottom right"},
    {28, 27, 1, "window bottom right"},
    {7, 6, 1, "window top left"},
    {12, 11, 1, "window top left"},
    {7, 22, 1, "window bottom left"},
    {23, 6, 1, "window top right"},
    {13, 8, 1, "none"},
    {467, 240, 1, "level 2"},
    {466, 240, 1, "none"},
    {505, 256, 1, "level 2"},
    {515, 248, 1, "level 1"},
    {562, 248, 1, "level 1"},
    {570, 248, 1, "level 0"},
    {610, 248, 1, "level 0"},
    {467, 368, 1, "level 2"},
    {540, 384, 1, "level 1"},
    {570, 384, 1, "level 0"},
    {42, 97, 1, "cell 1"},
    {162, 192, 1, "cell 1"},
    {41, 150, 1, "none"},
    {100, 96, 1, "none"},
    {100, 193, 1, "none"},
    {170, 97, 1, "cell 2"},
    {298, 97, 1, "cell 3"},
    {418, 192, 1, "cell 3"},
    {42, 208, 1, "cell 4"},
    {228, 267, 1, "cell 5"},
    {418, 320, 1, "cell 6"},
    {42, 336, 1, "cell 7"},
    {290, 448, 1, "cell 8"},
    {418, 448, 1, "cell 9"},
    {100, 449, 1, "none"},
    {499, 208, 1, "marks X"},
    {578, 352, 1, "marks X"},
    {547, 208, 1, "marks O"},
    {530, 352, 1, "marks O"},
    {467, 176, 1, "role 1 Me"},
    {489, 192, 1, "role 1 Me"},
    {499, 176, 1, "role 1 You"},
    {610, 192, 1, "role 1 Computer"},
    {467, 304, 1, "role 2 Me"},
    {530, 320, 1, "role 2 You"},
    {547, 304, 1, "role 2 Computer"},
    {228, 267, 2, "cell 5"},
    {228, 267, 4, "none"},
    {228, 267, 0, "none"},
};

// The bounds follow from the uneven text cells. Cell 1 covers rows 7 to 12: three odd rows of 15
// pixels and three even ones of 17 make 96, from y 97 to 192. That is why (100, 96) and (100, 193)
// hit nothing.
TEST(MainLoopHits, EachPositionFiresItsRegion) {
  for (const HitCase& c : kHitCases) {
    EXPECT_EQ(ActionAt(c.x, c.y, c.buttons), c.expected)
        << "pointer at (" << c.x << ", " << c.y << ") buttons " << c.buttons;
  }
}

// The colour that the "Mute" label is drawn in, or -1 when it shows none.
int MuteLabelColour() {
  // Scans the label's four text cells: row 29 starts at y 16 * 28 = 448, and columns 75 to 78 span
  // x 592 to 623. The first pixel that differs from the background colour 13 gives the label's
  // colour.
  for (int y = 448; y < 464; ++y) {
    for (int x = 592; x < 624; ++x) {
      if (PixelAt(x, y) != 13) return PixelAt(x, y);
    }
  }
  return -1;
}

// One starting mute state and one input, with the state, cue and virtual time in milliseconds that
// a single pass must produce.
struct MuteCase {
  const char* name;
  int32_t before;
  bool byKey;  // the M key, else a click on the label
  int32_t after;
  bool click;  // the click cue plays
  int64_t elapsed;
};

// The times add up from three parts: the 20 ms mouse poll, 200 ms after any change, and 500 ms
// more after unmuting. A click that unmutes takes 20 + 200 + 500 = 720, and an ignored input only
// 20. A key that changes the state takes no poll, hence 200 and 700.
const MuteCase kMuteCases[] = {
    {"M mutes", kSoundOn, true, kMutedByKey, false, 200},
    {"M unmutes", kMutedByKey, true, kSoundOn, true, 700},
    {"M leaves a click-mute alone", kMutedByLabel, true, kMutedByLabel, false, 20},
    {"click mutes", kSoundOn, false, kMutedByLabel, false, 220},
    {"click unmutes", kMutedByLabel, false, kSoundOn, true, 720},
    {"click leaves a key-mute alone", kMutedByKey, false, kMutedByKey, false, 20},
};

TEST(MainLoopMute, TransitionsRedrawTheLabelAndPause) {
  for (const MuteCase& c : kMuteCases) {
    SCOPED_TRACE(c.name);
    StartGame({.muted = c.before});
    if (c.byKey) {
      PressKeyNow('m');
      // The button is held on the label during the key cases too, to show that a key which changes
      // the state keeps the click from acting in the same pass. When the label did the muting, the
      // ignored key would let a held button unmute, so it is released there.
      SetMouseNow(600, 455, c.before == kMutedByLabel ? 0 : 1);
    } else {
      SetMouseNow(600, 455, 1);
    }
    ClearPlayedCues();
    const int64_t start = VirtualNow();
    MainLoopPass();
    EXPECT_EQ(settings.muted, c.after);
    EXPECT_EQ(VirtualNow() - start, c.elapsed);
    EXPECT_EQ(CueNames(), c.click ? std::vector<std::string>{"click"} : std::vector<std::string>{});
    if (c.before != c.after) {
      // The mute state's number is also the colour its label is drawn in, so one value checks
      // both.
      EXPECT_EQ(MuteLabelColour(), c.after);
    }
  }
}

TEST(MainLoopMute, KeyDuringTheUnmutePauseCutsItShort) {
  StartGame({.muted = kMutedByKey});
  PressKeyNow('M');
  const int64_t start = VirtualNow();
  // The key comes 120 ms into the 500 ms pause. The test at 300 is too early to see it, and the
  // one at 350 ends the pause.
  ScheduleKey(start + 320, 'x');
  MainLoopPass();
  EXPECT_EQ(settings.muted, kSoundOn);
  // 200 ms, then the 500 ms pause tests for a key every 50 ms.
  EXPECT_EQ(VirtualNow() - start, 350);
}

TEST(MainLoopKeys, EscapeCloseAndQuitEndWithStatusZero) {
  const std::pair<const char*, int> keys[] = {{"Escape", kEscapeCode}, {"close", kCloseCode}};
  for (const auto& [name, code] : keys) {
    // Each run starts the whole program afresh, because the previous one ended it.
    ResetProgram();
    ScheduleKey(200, code);
    EXPECT_EQ(RunHeadless(StartUp), 0) << name;
  }
  ResetProgram();
  // No release is scheduled, so the button is still down on Quit when the main loop first reads
  // the mouse.
  ScheduleMouse(200, 520, 424, 1);
  EXPECT_EQ(RunHeadless(StartUp), 0) << "Quit";
}

TEST(MainLoopKeys, OtherKeysChangeNothing) {
  StartGame();
  const std::vector<uint8_t> before = ScreenPixels();
  // Cycles through x, q, space and k, none of which is the mute key.
  for (int i = 0; i < 1000; ++i) PressKeyNow("xq k"[i % 4]);
  for (int code : {kUpCode, kF1Code, kEnterCode}) PressKeyNow(code);
  for (int pass = 0; pass < 20; ++pass) ASSERT_FALSE(PassEnds());
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(settings.muted, kSoundOn);
  // An empty string means that no key is waiting: twenty passes leave nothing of the burst behind
  // to act later.
  EXPECT_EQ(ReadKey(), "");
}

TEST(MainLoopPointer, NothingIsHitOnceThePointerLeaves) {
  // With a human as Player 2 no computer move follows, so a cue heard later could only come from
  // the pointer.
  StartGame({.player2Role = kRoleYou});
  SetMouseNow(228, 267, 1);
  MainLoopPass();
  ASSERT_EQ(board.cells[5], kMarkX);
  // One millisecond ahead falls inside the next pass's 20 ms poll, so the first of the ten passes
  // already finds the pointer gone. Had it stayed, the held button would click on the occupied
  // cell in every pass.
  ScheduleMouseAway(VirtualNow() + 1);
  ClearPlayedCues();
  for (int pass = 0; pass < 10; ++pass) MainLoopPass();
  EXPECT_TRUE(PlayedCues().empty());
  // Zero lies above every click region; the highest, the top picker squares, begin at y 6.
  EXPECT_EQ(loop.mouseY, 0);
}

TEST(MainLoopPointer, AZeroLengthClickPlaysButNotOneMadeWhileTheComputerAnswers) {
  StartGame();
  const int64_t start = VirtualNow();
  const struct {
    int64_t at;
    int x, y;
  } clicks[] = {{start + 10, 228, 267}, {start + 300, 98, 137}};
  // Press and release share one time stamp, so the click is seen only if the press is remembered
  // after the button is up. The second click aims at the centre of cell 1, 130 pixels left of and
  // above cell 5's.
  for (const auto& click : clicks) {
    ScheduleMouse(click.at, click.x, click.y, 1);
    ScheduleMouse(click.at, click.x, click.y, 0);
  }
  // The first click is read after the pass's 20 ms poll; the second falls in
  // the pause after the computer's cue.
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(board.cells[5], kMarkX);
  // A second X would mean that the click made during the computer's answer was kept and played by
  // the later pass.
  EXPECT_EQ(std::count(std::begin(board.cells), std::end(board.cells), kMarkX), 1);
  EXPECT_EQ(std::count(std::begin(board.cells), std::end(board.cells), kMarkO), 1);
}

TEST(MainLoopPointer, HeldButtonRepeatsTheActionEveryPass) {
  StartGame({.player2Role = kRoleYou});
  SetMouseNow(228, 267, 1);
  for (int pass = 0; pass < 3; ++pass) MainLoopPass();
  // One move, then the occupied cell clicks again in every later pass.
  EXPECT_EQ(CueNames(), (std::vector<std::string>{"click", "click", "click"}));
  // It is still Player 2's turn: clicking the occupied cell sounds the cue but neither places a
  // mark nor passes the turn.
  EXPECT_EQ(flags.currentPlayer, 2);
}

}  // namespace
