// Moves, the after-move check, the end of a game and new games, driven
// through the main loop and the game's procedures on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_end.h"
#include "app/main_loop.h"
#include "game/game_state.h"
#include "game/lines.h"
#include "game/moves.h"
#include "game/outcome.h"
#include "platform/core/program_end.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/footer.h"

namespace {

// Start-up done, two people at the board.
class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGame({.player2Role = kRoleYou}); }
};

// Places marks straight on the board: "XO.X....." for cells 1..9.
void SetBoard(const std::string& marks) {
  for (int cell = 1; cell <= 9; ++cell) {
    const char mark = marks[cell - 1];
    board.cells[cell] = mark == '.' ? "" : std::string(1, mark);
    DrawMark(cell, board.cells[cell]);
  }
}

using TimedCues = std::vector<std::pair<std::string, int64_t>>;

// Cue names with their times relative to `start`.
TimedCues CuesSince(int64_t start) {
  TimedCues cues;
  for (const PlayedCue& cue : PlayedCues()) cues.emplace_back(CueName(cue.path), cue.at - start);
  return cues;
}

// A game's steps with the sound on and muted: the same work, without the cue
// and its pause.
struct SoundCase {
  const char* name;
  int32_t muted;
  TimedCues cues;
  int64_t elapsed;
};

TEST(PersonsMove, PlacesTheMarkClicksAndHandsOverTheTurn) {
  const SoundCase cases[] = {
      {"sound on", kSoundOn, {{"click", 0}}, 250},
      {"muted", kMutedByKey, {}, 50},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame({.player2Role = kRoleYou, .muted = c.muted});
    const int64_t start = VirtualNow();
    PlayCell(5);
    EXPECT_EQ(board.cells[5], kMarkX);
    EXPECT_EQ(flags.currentPlayer, 2);
    EXPECT_EQ(CuesSince(start), c.cues);
    EXPECT_EQ(VirtualNow() - start, c.elapsed);
    // Both lines of the X, end points included.
    for (auto [x, y] : {std::pair{182, 221}, {273, 312}, {273, 221}, {182, 312}, {228, 267}}) {
      EXPECT_EQ(PixelAt(x, y), 15) << x << ", " << y;
    }
    EXPECT_EQ(TextAt(7, 59, 77), " Your turn O       ");
    EXPECT_EQ(TextAt(8, 59, 77), " Player 2 You      ");
  }
}

TEST_F(PlayTest, OWithPlayerOneMarkOIsACircleOfRadiusFifty) {
  settings.player1Mark = kMarkO;
  settings.player2Mark = kMarkX;
  PlayCell(1);
  EXPECT_EQ(board.cells[1], kMarkO);
  for (auto [x, y] : {std::pair{148, 137}, {48, 137}, {98, 87}, {98, 187}}) {
    EXPECT_EQ(PixelAt(x, y), 15) << x << ", " << y;
  }
  EXPECT_EQ(PixelAt(98, 137), 13);
}

int CountMarks(const std::string& mark) {
  int count = 0;
  for (int cell = 1; cell <= 9; ++cell) count += board.cells[cell] == mark;
  return count;
}

TEST_F(PlayTest, ComputerAnswersInsideThePersonsMove) {
  settings.player2Role = kRoleComputer;
  const int64_t start = VirtualNow();
  PlayCell(5);
  EXPECT_EQ(board.cells[5], kMarkX);
  EXPECT_EQ(CountMarks(kMarkO), 1);
  EXPECT_EQ(flags.currentPlayer, 1);
  // The reply's click follows the person's click and its 200 ms; each of the
  // two nested moves ends with its own 50 ms.
  EXPECT_EQ(CuesSince(start), (TimedCues{{"click", 0}, {"click", 200}}));
  EXPECT_EQ(VirtualNow() - start, 500);
  EXPECT_EQ(TextAt(7, 60, 70), "Your turn X");
  EXPECT_EQ(TextAt(8, 60, 70), "Player 1 Me");
}

TEST_F(PlayTest, RoleChangedToComputerMidGameTakesEffectAtTheNextMove) {
  PlayCell(1);
  ASSERT_EQ(flags.currentPlayer, 2);
  settings.player2Role = kRoleComputer;
  // A click on an empty cell places the mark of the player to move for it.
  PlayCell(9);
  EXPECT_EQ(board.cells[9], kMarkO);
  EXPECT_EQ(CountMarks(kMarkO), 1);

  settings.player2Role = kRoleYou;
  PlayCell(5);
  ASSERT_EQ(flags.currentPlayer, 2);
  settings.player2Role = kRoleComputer;
  // A click on an occupied cell runs the after-move check: the computer moves.
  PlayCell(5);
  EXPECT_EQ(CountMarks(kMarkO), 2);
  EXPECT_EQ(flags.currentPlayer, 1);
}

TEST_F(PlayTest, OccupiedCellClicksAndReprintsTheStatusOnly) {
  PlayCell(5);
  ClearPlayedCues();
  const int64_t start = VirtualNow();
  PlayCell(5);
  EXPECT_EQ(board.cells[5], kMarkX);
  EXPECT_EQ(flags.currentPlayer, 2);
  EXPECT_EQ(CueNames(), std::vector<std::string>{"click"});
  EXPECT_EQ(VirtualNow() - start, 250);
  EXPECT_EQ(TextAt(7, 60, 70), "Your turn O");
}

TEST(GameEnd, WinIsShownByTheNextPassAndLaterMovesAreRefused) {
  struct Case {
    const char* name;
    int32_t muted;
    TimedCues endCues;
    std::vector<std::string> refusalCues;
    int64_t refusalElapsed;
  };
  const Case cases[] = {
      {"sound on", kSoundOn, {{"winner", 0}}, {"oups"}, 250},
      {"muted by the label", kMutedByLabel, {}, {}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame({.player2Role = kRoleYou, .muted = c.muted});
    SetBoard("XX.OO....");
    PlayCell(3);
    EXPECT_EQ(flags.gameOver, 1);
    EXPECT_EQ(flags.winningLine, 1);
    // The status lines are not printed once the game is decided.
    EXPECT_EQ(TextAt(8, 60, 76), "Select GO = Start");

    ClearPlayedCues();
    int64_t start = VirtualNow();
    MainLoopPass();
    EXPECT_EQ(flags.gameOver, 0);
    EXPECT_EQ(flags.gameFinished, 1);
    // The pause stays when the cue is muted.
    EXPECT_EQ(CuesSince(start), c.endCues);
    EXPECT_EQ(VirtualNow() - start, 200);
    EXPECT_EQ(gameEnd.resultText, "Me          Player1  X");
    EXPECT_EQ(TextAt(7, 59, 77), " Game Over    X    ");
    EXPECT_EQ(TextAt(8, 59, 77), " Me         WINNER ");

    ClearPlayedCues();
    start = VirtualNow();
    PlayCell(9);
    EXPECT_EQ(board.cells[9], "");
    EXPECT_EQ(CueNames(), c.refusalCues);
    EXPECT_EQ(VirtualNow() - start, c.refusalElapsed);
  }
}

TEST_F(PlayTest, HeldButtonOnACellAfterTheEndGivesOupsEveryPass) {
  SetBoard("XX.OO....");
  PlayCell(3);
  MainLoopPass();
  ClearPlayedCues();
  SetMouseNow(228, 267, 1);
  const int64_t start = VirtualNow();
  for (int pass = 0; pass < 3; ++pass) MainLoopPass();
  EXPECT_EQ(CueNames(), (std::vector<std::string>{"oups", "oups", "oups"}));
  EXPECT_EQ(VirtualNow() - start, 3 * (20 + 250));
}

TEST_F(PlayTest, DrawShowsCatsGame) {
  SetBoard("XOXXOOOX.");
  flags.currentPlayer = 1;
  PlayCell(9);
  ASSERT_EQ(flags.gameOver, 1);
  EXPECT_EQ(flags.winningLine, 0);
  EXPECT_EQ(flags.winnerMark, kNoMark);
  ClearPlayedCues();
  MainLoopPass();
  EXPECT_EQ(CueNames(), std::vector<std::string>{"catsgame"});
  EXPECT_EQ(gameEnd.resultText, "Cat's Game  ");
  EXPECT_EQ(TextAt(7, 59, 77), " Game Over         ");
  EXPECT_EQ(TextAt(8, 59, 77), " Cat's Game        ");
}

TEST_F(PlayTest, LastCellCompletingALineIsAWinNotADraw) {
  SetBoard("XOXOXOOX.");
  flags.currentPlayer = 1;
  PlayCell(9);
  EXPECT_EQ(flags.winningLine, 7);
  EXPECT_EQ(flags.winnerMark, kXCode);
}

struct OutcomeCase {
  const char* board;
  int32_t found, line, mark;
};

TEST(DetectOutcome, FindsFullBoardsAndLinesInTheirOrder) {
  const OutcomeCase cases[] = {
      {".........", 0, 0, kNoMark}, {"XXXOO....", 1, 1, kXCode}, {"OOOXX.X..", 1, 1, kOCode},
      {"XOXXOOOXO", 1, 0, kNoMark},  // full, no line: a draw
      {"XXXXOOXOO", 1, 4, kXCode},   // full with two lines: the later one wins
      {".X.XXX.X.", 1, 5, kXCode},   // middle row and middle column
      {"X...X...X", 1, 7, kXCode},  {"..O.O.O..", 1, 8, kOCode}, {"XO.XO.X..", 1, 4, kXCode},
  };
  for (const OutcomeCase& c : cases) {
    for (int cell = 1; cell <= 9; ++cell) {
      const char m = c.board[cell - 1];
      board.cells[cell] = m == '.' ? "" : std::string(1, m);
    }
    flags = {};
    UpdateCellCodes();
    DetectOutcome();
    EXPECT_EQ(flags.outcomeFound, c.found) << c.board;
    EXPECT_EQ(flags.winningLine, c.line) << c.board;
    EXPECT_EQ(flags.winnerMark, c.mark) << c.board;
  }
}

struct Point {
  int x, y;
  auto operator<=>(const Point&) const = default;
};

// The cell whose square between the grid bars holds the pixel, 0 for the bars
// (x 161-163 and 291-293, y 201-203 and 331-333).
int CellAt(Point p) {
  const auto third = [](int v, int firstBar, int secondBar) {
    if (v < firstBar) return 1;
    if (v > firstBar + 2 && v < secondBar) return 2;
    return v > secondBar + 2 ? 3 : 0;
  };
  const int column = third(p.x, 161, 291), row = third(p.y, 201, 331);
  return column != 0 && row != 0 ? 3 * (row - 1) + column : 0;
}

// The pixels that changed to `colour` since `before` was copied.
std::vector<Point> NewPixels(const std::vector<uint8_t>& before, int colour) {
  std::vector<Point> pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t now = PixelAt(x, y);
      if (now == colour && now != before[y * kScreenWidth + x]) pixels.push_back({x, y});
    }
  }
  return pixels;
}

// The line is struck through its three cells and no other: a straight
// one-pixel stroke in colour 14 with a parallel one in colour 2 on either
// side, 2 pixels away, all inside the board.
void ExpectStruckThrough(const LineCells& cells, const std::vector<uint8_t>& before) {
  const std::vector<Point> middle = NewPixels(before, 14);
  const std::vector<Point> outer = NewPixels(before, 2);
  ASSERT_FALSE(middle.empty());

  // Measured along the stroke's longer extent; a diagonal counts as tall.
  const auto [left, right] = std::ranges::minmax(middle, {}, &Point::x);
  const auto [top, bottom] = std::ranges::minmax(middle, {}, &Point::y);
  const bool alongX = right.x - left.x > bottom.y - top.y;
  std::map<int, int> across;  // position along the stroke -> position across
  for (const Point& p : middle) {
    ASSERT_TRUE(across.emplace(alongX ? p.x : p.y, alongX ? p.y : p.x).second)
        << "two pixels side by side at " << p.x << ", " << p.y;
  }
  const auto [first, firstAcross] = *across.begin();
  const auto [last, lastAcross] = *across.rbegin();
  ASSERT_EQ(across.size(), static_cast<size_t>(last - first + 1)) << "a gap in the stroke";
  // Centred on the mark of the line's middle cell, reaching 186 pixels to
  // either side of it.
  const int centreX = 98 + 130 * ((cells[1] - 1) % 3);
  const int centreY = 137 + 130 * ((cells[1] - 1) / 3);
  const int centreAlong = alongX ? centreX : centreY;
  EXPECT_EQ(first, centreAlong - 186);
  EXPECT_EQ(last, centreAlong + 186);
  EXPECT_EQ(across[centreAlong], alongX ? centreY : centreX) << "off the middle cell's centre";
  // Level along a row, upright along a column, at 45 degrees along a diagonal:
  // the ends lie apart in x and y as the end cells do in columns and rows.
  const int columns = (cells[2] - 1) % 3 - (cells[0] - 1) % 3;
  const int rows = (cells[2] - 1) / 3 - (cells[0] - 1) / 3;
  const int dx = alongX ? last - first : lastAcross - firstAcross;
  const int dy = alongX ? lastAcross - firstAcross : last - first;
  EXPECT_EQ(dx * rows, dy * columns) << "the stroke is slanted";
  std::set<Point> expectedOuter;
  for (const auto& [along, at] : across) {
    const double straight =
        firstAcross + (lastAcross - firstAcross) * double(along - first) / (last - first);
    EXPECT_LE(std::abs(at - straight), 0.5) << "bent at " << along;
    for (int side : {-2, 2}) {
      expectedOuter.insert(alongX ? Point{along, at + side} : Point{at + side, along});
    }
  }
  EXPECT_EQ(std::set<Point>(outer.begin(), outer.end()), expectedOuter);

  std::set<int> struck;
  for (const std::vector<Point>* stroke : {&middle, &outer}) {
    for (const Point& p : *stroke) {
      EXPECT_TRUE(p.x >= 4 && p.x <= 447 && p.y >= 80 && p.y <= 455) << p.x << ", " << p.y;
      if (const int cell = CellAt(p)) struck.insert(cell);
    }
  }
  EXPECT_EQ(struck, std::set<int>(cells.begin(), cells.end()));
  // Right across each cell: the squares are 120 to 127 pixels wide.
  for (int cell : cells) {
    const auto inCell = std::ranges::count_if(middle, [&](Point p) { return CellAt(p) == cell; });
    EXPECT_GE(inCell, 100) << "cell " << cell;
  }
}

TEST(GameEnd, EveryLineOfEitherMarkIsStruckAndAnnounced) {
  StartGame();
  for (int line = 1; line <= 8; ++line) {
    for (const char* mark : {kMarkX, kMarkO}) {
      SCOPED_TRACE("line " + std::to_string(line) + " of " + mark);
      NewGame();
      const LineCells& cells = kLines[line];
      board.cells[cells[0]] = board.cells[cells[1]] = mark;
      settings.player2Role = kRoleYou;  // no reply while the line is set up
      flags.currentPlayer = std::string(mark) == kMarkX ? 1 : 2;
      PlayCell(cells[2]);
      settings.player2Role = kRoleComputer;
      ASSERT_EQ(flags.gameOver, 1);
      const std::vector<uint8_t> before = ScreenPixels();
      ClearPlayedCues();
      MainLoopPass();

      EXPECT_EQ(flags.winningLine, line);
      ExpectStruckThrough(cells, before);
      const bool x = std::string(mark) == kMarkX;
      EXPECT_EQ(gameEnd.resultText, x ? "Me          Player1  X" : "Computer    Player2  O");
      EXPECT_EQ(CueNames(), std::vector<std::string>{x ? "winner" : "unwin"});
      EXPECT_EQ(TextAt(7, 73, 73), mark);
      EXPECT_EQ(TextAt(8, 60, 76), x ? "Me         WINNER" : "Computer   WINNER");
    }
  }
}

TEST(NewGame, GoMidGameClearsTheBoardAndStartsAgain) {
  const SoundCase cases[] = {
      // go 200 ms, the footer's 100 ms, then 100 ms more.
      {"sound on", kSoundOn, {{"go", 0}}, 400},
      {"muted", kMutedByKey, {}, 200},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame({.player2Role = kRoleYou, .muted = c.muted});
    PlayCell(1);
    PlayCell(5);
    const int32_t previousFooter = footerIndex;
    ClearPlayedCues();
    const int64_t start = VirtualNow();
    NewGame();
    for (int cell = 1; cell <= 9; ++cell) EXPECT_EQ(board.cells[cell], "") << cell;
    EXPECT_EQ(flags.currentPlayer, 1);
    EXPECT_NE(footerIndex, previousFooter);
    EXPECT_EQ(CuesSince(start), c.cues);
    EXPECT_EQ(VirtualNow() - start, c.elapsed);
    EXPECT_EQ(PixelAt(52, 91), 13);   // the X in cell 1 is gone
    EXPECT_EQ(PixelAt(162, 100), 1);  // the grid is back
    EXPECT_EQ(TextAt(7, 60, 70), "Your turn X");
    EXPECT_EQ(TextAt(8, 60, 70), "Player 1 Me");
  }
}

TEST(GameEnd, TheGameEndAfter32000EndsTheProgram) {
  StartGame({.player1Role = kRoleComputer, .player2Role = kRoleComputer, .muted = kMutedByKey});
  // The count is the game's own: start just before the end instead of
  // playing 31998 games first.
  gameEnd.finishedGames = 31998;
  int ended = -1;
  for (int game = 31999; game <= 32001 && ended < 0; ++game) {
    NewGame();
    ASSERT_EQ(flags.gameOver, 1) << "game " << game;
    try {
      MainLoopPass();
    } catch (const ProgramEnded& end) {
      ended = game;
      EXPECT_EQ(end.status, 0);
    }
  }
  EXPECT_EQ(ended, 32001);
  EXPECT_EQ(flags.gameFinished, 0);  // the last result is not shown
}

}  // namespace
