/*
 * Checks how the computer player picks and plays its cell, from single choices up to whole games.
 * The choice functions take a board as codes and a callback for their draws; the tests pass
 * SuppliedDraw, which returns preset values and logs each request, so both the cell and the draws
 * asked for can be compared. The move tests work on the game's shared state instead: they start a
 * game, write the marks and the player to move, call the move and read back the board, the flags
 * and the kept draws. The last test lets the computer play both sides and verifies each final
 * position independently of the flags.
 */
#include "game/computer.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "game/game_state.h"
#include "game/lines.h"
#include "game/outcome.h"
#include "support/game_fixture.h"
#include "ui/selection.h"

namespace {

using Codes = std::array<int32_t, 10>;

// Boards are written as nine characters, cells 1..9 row by row: 'X', 'O' or
// '.' for an empty cell.
Codes CodesOf(const std::string& board) {
  // Cells are numbered from 1, so element 0 stays zero and is not used. It still takes part when
  // two Codes are compared, which is why it must have the same value in all of them.
  Codes codes{};
  for (int cell = 1; cell <= 9; ++cell) {
    const char mark = board[cell - 1];
    codes[cell] = mark == 'X' ? kXCode : mark == 'O' ? kOCode : kNoMark;
  }
  return codes;
}

// The reverse of CodesOf. Using a code as an index into ".XO" relies on kNoMark, kXCode and kOCode
// being 0, 1 and 2; the count and wins arrays further down rely on the same values.
std::string TextOf(const Codes& codes) {
  std::string board;
  for (int cell = 1; cell <= 9; ++cell) board += ".XO"[codes[cell]];
  return board;
}

// Each character is replaced in a single pass, so an X turned into O is not turned back. Dots
// stay: "XX.OO...." becomes "OO.XX....".
std::string SwapMarks(std::string board) {
  for (char& mark : board) mark = mark == 'X' ? 'O' : mark == 'O' ? 'X' : mark;
  return board;
}

// Anything but 'X' counts as O, so an empty cell must be handled before calling this.
int32_t CodeOf(char mark) {
  return mark == 'X' ? kXCode : kOCode;
}

// The draws a test supplies, one value per kind, and the draws asked for.
ComputerState suppliedDraws;
// Grows with each request until a test clears it; a test that compares the log has to clear it
// just before the call it examines.
std::vector<std::pair<DrawKind, int32_t>> askedDraws;

// DrawKind is a pointer to a member of ComputerState, so the kind itself selects which preset
// value to return. The range n does not limit that value; it is only logged, which lets a test
// check the range that was asked for.
int32_t SuppliedDraw(DrawKind kind, int32_t n) {
  askedDraws.emplace_back(kind, n);
  return suppliedDraws.*kind;
}

// A request as it should appear in the log: the kind of draw and its range, here 1 to 4.
const std::pair<DrawKind, int32_t> kEdgeOrderDraw{&ComputerState::edgeOrderDraw, 4};
const std::pair<DrawKind, int32_t> kCornerDraw{&ComputerState::cornerDraw, 4};
const std::pair<DrawKind, int32_t> kEdgeDraw{&ComputerState::edgeDraw, 4};

// One position with the draws on offer and the cell that must come out. Draws that a row does not
// reach are given as 1 and have no effect on the result.
struct StrategicCase {
  const char* name;
  const char* board;
  char mark;  // the computer's
  int32_t edgeOrderDraw, cornerDraw, edgeDraw;
  int expected;
  // Draws asked for: the edge order, then a corner, then an edge, each only
  // once the rules before it have found nothing.
  size_t drawsAsked;
};

// The rows follow the order of the rules, and several hold two candidates to pin down which comes
// first. In ".O.OXOX.X" X could win at 8 (bottom row), 1 or 3 (diagonals), and the row comes
// first. Blocks use another order: in "XOO.XX..." X threatens 9 on a diagonal and 4 in the middle
// row, and the diagonal is blocked. Reordering the rules therefore changes the expected cells.
const StrategicCase kStrategicCases[] = {
    {"win beats block", "XX.OO....", 'X', 1, 1, 1, 3, 0},
    {"wins take lines in row-column-diagonal order", ".O.OXOX.X", 'X', 1, 1, 1, 8, 0},
    {"block the diagonal before the middle row", "XOO.XX...", 'O', 1, 1, 1, 9, 0},
    {"block the second diagonal before the middle row", "OOXXX....", 'O', 1, 1, 1, 7, 0},
    {"block rows before columns", "XX.XO...O", 'O', 1, 1, 1, 3, 0},
    {"centre against corner 1", "X........", 'O', 1, 1, 1, 5, 0},
    {"centre against corner 3, computer as X", "..O......", 'X', 1, 1, 1, 5, 0},
    {"centre against corner 7", "......X..", 'O', 1, 1, 1, 5, 0},
    {"centre against corner 9", "........X", 'O', 1, 1, 1, 5, 0},
    {"centre against edges 6 and 8", "O....X.X.", 'O', 1, 1, 1, 5, 0},
    {"centre against edges 2 and 4 beside own 9", ".X.X....O", 'O', 1, 1, 1, 5, 0},
    {"edge 8 against corners 1 and 9", "X...O...X", 'O', 1, 1, 1, 8, 0},
    {"edge 2 against corners 3 and 7", "..X.O.X..", 'O', 1, 1, 1, 2, 0},
    {"corner 1 against 7 and 2", ".X..O.X..", 'O', 1, 1, 1, 1, 0},
    {"corner 9 against 7 and 6", "....OXX..", 'O', 1, 1, 1, 9, 0},
    {"corner 7 against 9 and 4", "...XO...X", 'O', 1, 1, 1, 7, 0},
    {"corner 3 against 9 and 2", ".X..O...X", 'O', 1, 1, 1, 3, 0},
    {"corner 9 against 3 and 8", "..X.O..X.", 'O', 1, 1, 1, 9, 0},
    {"corner 1 against 3 and 4", "..XXO....", 'O', 1, 1, 1, 1, 0},
    {"corner 3 against 1 and 6", "X...OX...", 'O', 1, 1, 1, 3, 0},
    {"corner 7 against 1 and 8", "X...O..X.", 'O', 1, 1, 1, 7, 0},
    {"first corner-and-edge reply wins", ".X.OOXX..", 'O', 1, 1, 1, 1, 0},
    {"centre against edge 2", ".X.......", 'O', 1, 1, 1, 5, 0},
    {"centre against edge 4, computer as X", "...O.....", 'X', 1, 1, 1, 5, 0},
    {"centre against edge 6", ".....X...", 'O', 1, 1, 1, 5, 0},
    {"centre against edge 8", ".......X.", 'O', 1, 1, 1, 5, 0},
    {"own edge 8 against corner 1 takes edge 2", "O......X.", 'X', 1, 1, 1, 2, 1},
    {"own edges 6 and 8, edge order 1", "..O..X.XO", 'X', 1, 1, 1, 2, 1},
    {"own edges 6 and 8, edge order 2", "..O..X.XO", 'X', 2, 1, 1, 4, 1},
    {"own edges 6 and 8, edge order 3", "..O..X.XO", 'X', 3, 1, 1, 4, 1},
    {"own edges 6 and 8, edge order 4", "..O..X.XO", 'X', 4, 1, 1, 2, 1},
    {"edge reply needs the opposite edge empty", ".O.....X.", 'X', 1, 3, 1, 7, 2},
    {"own edge counts only with the centre empty", ".X..O....", 'X', 1, 2, 1, 3, 2},
    {"opening in corner 1", ".........", 'X', 1, 1, 1, 1, 2},
    {"opening in corner 3", ".........", 'X', 2, 2, 1, 3, 2},
    {"opening in corner 7", ".........", 'O', 3, 3, 1, 7, 2},
    {"opening in corner 9", ".........", 'X', 4, 4, 1, 9, 2},
    {"corner against the centre opening", "....X....", 'O', 1, 3, 1, 7, 2},
    {"drawn corner taken: first empty corner", "....X...O", 'X', 1, 4, 1, 1, 2},
    {"corners taken: the centre", "XOX...OXO", 'X', 1, 2, 1, 5, 2},
    {"corners and centre taken: drawn edge", "XOX.X.OXO", 'O', 1, 1, 3, 6, 3},
    {"drawn edge taken: first empty edge", "XOX.X.OXO", 'O', 1, 1, 4, 4, 3},
};

TEST(StrategicCell, PlaysTheFirstRuleThatHoldsForEitherMark) {
  for (const StrategicCase& row : kStrategicCases) {
    // The same position with the marks reversed must give the same cell.
    const std::pair<std::string, char> asPlayed[] = {
        {row.board, row.mark}, {SwapMarks(row.board), row.mark == 'X' ? 'O' : 'X'}};
    // Expected cell and draws are the same for both versions, so a rule that looked at X or O
    // instead of at own and opponent's marks would fail in one of them.
    for (const auto& [board, mark] : asPlayed) {
      SCOPED_TRACE(std::string(row.name) + ", " + board + ", computer " + mark);
      // Assigning the whole struct also resets the members not named here, so no draw is left over
      // from the previous row.
      suppliedDraws = {.edgeOrderDraw = row.edgeOrderDraw,
                       .cornerDraw = row.cornerDraw,
                       .edgeDraw = row.edgeDraw};
      askedDraws.clear();
      const Codes codes = CodesOf(board);
      EXPECT_EQ(StrategicCell(codes.data(), CodeOf(mark), SuppliedDraw), row.expected);
      const std::vector<std::pair<DrawKind, int32_t>> allDraws = {kEdgeOrderDraw, kCornerDraw,
                                                                  kEdgeDraw};
      // The log must be exactly the first drawsAsked entries of the full sequence. With 2 that is
      // the edge order and then a corner, so a draw made too early, in another order or with
      // another range fails even if the cell is right.
      EXPECT_EQ(askedDraws, std::vector(allDraws.begin(), allDraws.begin() + row.drawsAsked));
    }
  }
}

struct RandomCase {
  const char* name;
  const char* board;
  int32_t cellDraw;
  int expected;
};

// Draws 1 to 4 mean corners 1, 3, 7, 9 and draws 5 to 8 edges 2, 4, 6, 8. When the drawn cell is
// taken, the first empty corner is used, then the first empty edge, then the centre. In
// "XOX...X.O" draw 5 means cell 2, which is taken, as are the four corners, so edge 4 is played.
const RandomCase kRandomCases[] = {
    {"draw 1: corner 1", ".........", 1, 1},
    {"draw 2: corner 3", ".........", 2, 3},
    {"draw 3: corner 7", ".........", 3, 7},
    {"draw 4: corner 9", ".........", 4, 9},
    {"draw 5: edge 2", ".........", 5, 2},
    {"draw 6: edge 4", ".........", 6, 4},
    {"draw 7: edge 6", ".........", 7, 6},
    {"draw 8: edge 8", ".........", 8, 8},
    {"taken corner: the next corner", "X...O....", 1, 3},
    {"taken edge: the first empty corner", ".X.......", 5, 1},
    {"taken edge, corners taken: the first empty edge", "XOX...X.O", 5, 4},
    {"the last empty cell", "XOXOXOOX.", 1, 9},
    {"the centre is the last resort", "XOXO.OXOX", 3, 5},
};

TEST(RandomCell, MapsTheDrawAndFallsBackInOrder) {
  for (const RandomCase& row : kRandomCases) {
    SCOPED_TRACE(std::string(row.name) + ", " + row.board);
    suppliedDraws = {.cellDraw = row.cellDraw};
    askedDraws.clear();
    const Codes codes = CodesOf(row.board);
    EXPECT_EQ(RandomCell(codes.data(), SuppliedDraw), row.expected);
    // Exactly one draw from 8 is expected even when its cell is taken: the fallback goes through a
    // fixed order and does not draw again.
    EXPECT_EQ(askedDraws,
              (std::vector<std::pair<DrawKind, int32_t>>{{&ComputerState::cellDraw, 8}}));
  }
}

// Lines are numbered 1 to 8, because 0 stands for no line in flags.winningLine. The test uses its
// own search here, so that the choice and the outcome are not checked by the code that made them.
bool HasLine(const Codes& codes, int32_t code) {
  for (int line = 1; line <= 8; ++line) {
    const auto [a, b, c] = kLines[line];
    if (codes[a] == code && codes[b] == code && codes[c] == code) return true;
  }
  return false;
}

// The empty cells where `code` would complete a line.
std::set<int> WinningCells(Codes codes, int32_t code) {
  // Expects a position without a line of `code`; with one already there, each empty cell would be
  // counted. For "XX.OO...." the result is {3} for X and {6} for O.
  std::set<int> cells;
  for (int cell = 1; cell <= 9; ++cell) {
    if (codes[cell] != kNoMark) continue;
    codes[cell] = code;
    if (HasLine(codes, code)) cells.insert(cell);
    // The trial mark is taken back before the next cell is tried, otherwise two trial marks could
    // complete a line together. The array is the function's own copy, so the caller's position
    // does not change.
    codes[cell] = kNoMark;
  }
  return cells;
}

// Every position that play from the empty board reaches and that is not yet
// decided, with the code of the mark to move; either mark may move first.
std::set<std::pair<Codes, int32_t>> UndecidedPositions() {
  std::set<std::pair<Codes, int32_t>> found;
  std::vector<std::pair<Codes, int32_t>> pending = {{Codes{}, kXCode}, {Codes{}, kOCode}};
  while (!pending.empty()) {
    auto [codes, mover] = pending.back();
    pending.pop_back();
    // A decided position is dropped without being continued, as play stops there. The insert fails
    // for a position already reached by another order of moves, which keeps its continuations from
    // being searched again.
    if (HasLine(codes, kXCode) || HasLine(codes, kOCode) || !found.insert({codes, mover}).second) {
      continue;
    }
    for (int cell = 1; cell <= 9; ++cell) {
      if (codes[cell] != kNoMark) continue;
      Codes next = codes;
      next[cell] = mover;
      pending.push_back({next, OpponentCode(mover)});
    }
  }
  // Full boards without a line were recorded by the search too, but they are draws and leave no
  // cell to choose.
  std::erase_if(found, [](const auto& position) {
    for (int cell = 1; cell <= 9; ++cell) {
      if (position.first[cell] == kNoMark) return false;
    }
    return true;
  });
  return found;
}

TEST(ComputerChoice, EveryReachablePositionGetsAnEmptyCell) {
  const auto positions = UndecidedPositions();
  // 4520 undecided positions for each mark moving first.
  ASSERT_EQ(positions.size(), 2u * 4520);
  for (const auto& [codes, mover] : positions) {
    SCOPED_TRACE(TextOf(codes) + ", computer " + ".XO"[mover]);
    const std::set<int> wins = WinningCells(codes, mover);
    const std::set<int> blocks = WinningCells(codes, OpponentCode(mover));
    bool onlyCentreEmpty = true;
    for (int cell = 1; cell <= 9; ++cell) {
      // Stays true only if cell 5 is empty and the eight others are taken: each cell must be empty
      // exactly when it is the centre.
      onlyCentreEmpty &= (cell == 5) == (codes[cell] == kNoMark);
    }
    // All 4 x 4 x 4 = 64 combinations of draws are tried for each position, so the result does not
    // depend on which draws a rule happens to use.
    for (int32_t edgeOrder = 1; edgeOrder <= 4; ++edgeOrder) {
      for (int32_t corner = 1; corner <= 4; ++corner) {
        for (int32_t edge = 1; edge <= 4; ++edge) {
          suppliedDraws = {.edgeOrderDraw = edgeOrder, .cornerDraw = corner, .edgeDraw = edge};
          const int cell = StrategicCell(codes.data(), mover, SuppliedDraw);
          ASSERT_TRUE(cell >= 1 && cell <= 9 && codes[cell] == kNoMark)
              << "strategic cell " << cell;
          // Where several cells win or block, any of them is accepted; their order is covered by
          // the table above. A block is demanded only when there is no win, since winning comes
          // first.
          if (!wins.empty()) {
            ASSERT_TRUE(wins.contains(cell)) << "missed the win, played " << cell;
          } else if (!blocks.empty()) {
            ASSERT_TRUE(blocks.contains(cell)) << "missed the block, played " << cell;
          }
        }
      }
    }
    for (int32_t draw = 1; draw <= 8; ++draw) {
      suppliedDraws = {.cellDraw = draw};
      const int cell = RandomCell(codes.data(), SuppliedDraw);
      ASSERT_TRUE(cell >= 1 && cell <= 9 && codes[cell] == kNoMark) << "random cell " << cell;
      // The random choice may take the centre only when nothing else is left.
      ASSERT_TRUE(cell != 5 || onlyCentreEmpty) << "random centre with draw " << draw;
    }
  }
}

// The program started and in its main loop, the computer's moves then driven
// by direct calls: `mover` is the computer and to move, the other player a
// person, and the sound is off.
void StartComputerMove(int mover, const char* player1Mark, int32_t level, int32_t otherLevel) {
  // With a person on the other side the turn stops after one computer move; a second computer
  // would answer within the same call and the tests could not tell the two moves apart.
  StartGame({.player1Role = mover == 1 ? kRoleComputer : kRoleMe,
             .player2Role = mover == 2 ? kRoleComputer : kRoleMe,
             .player1Mark = player1Mark,
             .player1Level = mover == 1 ? level : otherLevel,
             .player2Level = mover == 2 ? level : otherLevel,
             .muted = kMutedByKey});
  SetClockSeed(20240601);
  // ComputerMove plays for this player and then passes the turn, so tests that move again set it
  // anew before each call.
  flags.currentPlayer = mover;
}

// Places the marks as texts only: the move itself must bring the codes up to
// date.
void SetCells(const std::string& marks) {
  for (int cell = 1; cell <= 9; ++cell) {
    board.cells[cell] = marks[cell - 1] == '.' ? "" : std::string(1, marks[cell - 1]);
  }
}

int MarksOnBoard() {
  int marks = 0;
  for (int cell = 1; cell <= 9; ++cell) marks += !board.cells[cell].empty();
  return marks;
}

// All cases play at Hard, which makes no random moves, so the expected cell follows from the rules
// alone. The mark must come from the mover's own setting, whether Player 1 has X or O.
TEST(ComputerMove, PlaysOneMoveWithTheMoversMark) {
  struct Case {
    const char* name;
    const char* board;
    int mover;
    const char* player1Mark;
    int expected;
  };
  const Case cases[] = {
      {"O as Player 2 answers the corner with the centre", "X........", 2, kMarkX, 5},
      {"X as Player 2 when Player 1 chose O", "O........", 2, kMarkO, 5},
      {"X as Player 1 wins rather than blocks", "XX.OO....", 1, kMarkX, 3},
      {"O as Player 1 blocks", "XX..O...O", 1, kMarkO, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    StartComputerMove(row.mover, row.player1Mark, kHard, kHard);
    SetCells(row.board);
    const int marksBefore = MarksOnBoard();
    const std::string mark = row.mover == 1 ? settings.player1Mark : settings.player2Mark;
    ComputerMove();
    EXPECT_EQ(board.cells[row.expected], mark);
    EXPECT_EQ(MarksOnBoard(), marksBefore + 1);
    // 3 minus the player's number gives the other player: 1 becomes 2 and 2 becomes 1.
    EXPECT_EQ(flags.currentPlayer, 3 - row.mover);
    EXPECT_EQ(computer.computerCode, CodeOf(mark[0]));
  }
}

TEST(ComputerMove, KeepsTheLastDrawOfEachKind) {
  StartComputerMove(1, kMarkX, kHard, kHard);
  SetCells(".........");
  ComputerMove();
  // An opening draws the edge order and a corner, and plays that corner.
  EXPECT_GE(computer.blunderDraw, 1);
  EXPECT_LE(computer.blunderDraw, 9);
  EXPECT_GE(computer.edgeOrderDraw, 1);
  EXPECT_LE(computer.edgeOrderDraw, 4);
  // ASSERT is used here because the draw becomes an array index below; a value out of range has to
  // end the test first.
  ASSERT_GE(computer.cornerDraw, 1);
  ASSERT_LE(computer.cornerDraw, 4);
  constexpr int kCorners[] = {1, 3, 7, 9};
  // A draw of 3, for example, reads element 2 and expects the mark in cell 7.
  EXPECT_EQ(board.cells[kCorners[computer.cornerDraw - 1]], kMarkX);
  // The corner was free, so no edge was drawn, and Hard made no random move. Real draws start at
  // 1, so 0 shows that the draw did not take place.
  EXPECT_EQ(computer.edgeDraw, 0);
  EXPECT_EQ(computer.cellDraw, 0);

  SetCells(".........");
  flags.currentPlayer = 1;
  // RandomMove is called directly, without ComputerMove bringing the codes up to date first.
  // SetCells changed only the texts, so the codes could still describe the earlier board.
  UpdateCellCodes();
  RandomMove();
  ASSERT_GE(computer.cellDraw, 1);
  ASSERT_LE(computer.cellDraw, 8);
  constexpr int kCornersThenEdges[] = {1, 3, 7, 9, 2, 4, 6, 8};
  EXPECT_EQ(board.cells[kCornersThenEdges[computer.cellDraw - 1]], kMarkX);
}

// Against a lone corner the rule list always takes the centre and a random
// move never does, so each move shows which way it was chosen.
TEST(ComputerMove, EasierLevelsPlayRandomMovesAtTheirRates) {
  struct Case {
    const char* name;
    int32_t level;
    int32_t randomAbove;  // blunderDraw values above this give a random move
    double lowest, highest;
  };
  // blunderDraw runs from 1 to 9. Above 6 leaves 7, 8 and 9, a rate of 3/9 or 0.333; above 8
  // leaves only 9, a rate of 1/9 or 0.111. Over 3000 moves the limits lie about five standard
  // deviations or more from these rates, so chance alone hardly ever crosses them.
  const Case cases[] = {
      {"Comfy, one move in three", kComfy, 6, 0.29, 0.38},
      {"Eazy, one move in nine", kEazy, 8, 0.08, 0.145},
      {"Hard, never", kHard, 9, 0.0, 0.0},
  };
  constexpr int kMoves = 3000;
  for (const Case& row : cases) {
    for (int mover : {1, 2}) {
      SCOPED_TRACE(std::string(row.name) + ", Player " + std::to_string(mover));
      // The other player's level differs, so reading the wrong one shows.
      StartComputerMove(mover, kMarkX, row.level, row.level == kHard ? kComfy : kHard);
      const std::string& mark = mover == 1 ? settings.player1Mark : settings.player2Mark;
      const std::string& opponentMark = mover == 1 ? settings.player2Mark : settings.player1Mark;
      int randomMoves = 0;
      for (int move = 0; move < kMoves; ++move) {
        SetCells(".........");
        board.cells[1] = opponentMark;
        flags.currentPlayer = mover;
        ComputerMove();
        const bool random = board.cells[5] != mark;
        // Checks each move against its own draw, while the rate after the loop checks how often
        // such draws come up. Either could be wrong with the other still right.
        ASSERT_EQ(random, computer.blunderDraw > row.randomAbove)
            << "blunderDraw " << computer.blunderDraw << ", move " << move;
        randomMoves += random;
      }
      const double rate = static_cast<double>(randomMoves) / kMoves;
      EXPECT_GE(rate, row.lowest);
      EXPECT_LE(rate, row.highest);
    }
  }
}

// The computer plays both sides at every level and with either mark first;
// each game ends on its own and the next main-loop pass shows the end.
TEST(ComputerMove, ComputerAgainstItselfAlwaysEndsInAValidResult) {
  StartGame({.player1Role = kRoleComputer, .player2Role = kRoleComputer, .muted = kMutedByKey});
  SetClockSeed(20240601);
  int wins[3] = {}, draws = 0;
  for (int game = 0; game < 1000; ++game) {
    // Level and mark repeat together every six games, so each of the six combinations is played at
    // least 166 times.
    SelectLevel(std::array{kHard, kComfy, kEazy}[game % 3]);
    SelectMarks(game % 2 == 0 ? kMarkX : kMarkO);
    SCOPED_TRACE("game " + std::to_string(game) + ", level " +
                 std::to_string(settings.player1Level) + ", Player 1 " + settings.player1Mark);
    NewGame();
    // With both players run by the computer, NewGame returns only after the game is decided.
    // gameOver means that the end is still to be shown; the main-loop pass shows it, clears
    // gameOver and sets gameFinished.
    ASSERT_EQ(flags.gameOver, 1);
    ASSERT_EQ(flags.gameFinished, 0);
    MainLoopPass();
    ASSERT_EQ(flags.gameOver, 0);
    ASSERT_EQ(flags.gameFinished, 1);
    if (game == 0) {
      EXPECT_EQ(TextAt(7, 60, 68), "Game Over");
    }

    Codes codes{};
    int count[3] = {};
    for (int cell = 1; cell <= 9; ++cell) {
      // The codes are rebuilt from the cell texts, so the result is judged by what stands on the
      // board and not by the game's own codes.
      codes[cell] = board.cells[cell].empty() ? kNoMark : CodeOf(board.cells[cell][0]);
      ++count[codes[cell]];
    }
    const std::string position = TextOf(codes);
    ASSERT_EQ(flags.outcomeFound, 1) << position;
    const int32_t first = CodeOf(settings.player1Mark[0]);
    // The players took turns, Player 1 first.
    ASSERT_EQ(count[first] - count[OpponentCode(first)], (count[kXCode] + count[kOCode]) % 2)
        << position;
    if (flags.winningLine == 0) {
      ASSERT_EQ(flags.winnerMark, kNoMark) << position;
      ASSERT_EQ(count[kNoMark], 0) << position;
      ASSERT_FALSE(HasLine(codes, kXCode) || HasLine(codes, kOCode)) << position;
      ++draws;
    } else {
      const int32_t winner = flags.winnerMark;
      ASSERT_TRUE(winner == kXCode || winner == kOCode) << position;
      for (int cell : kLines[flags.winningLine]) ASSERT_EQ(codes[cell], winner) << position;
      // Play stops at the first completed line, so the loser cannot have one as well.
      ASSERT_FALSE(HasLine(codes, OpponentCode(winner))) << position;
      // The winner made the last move.
      ASSERT_EQ(count[winner] - count[OpponentCode(winner)], winner == first ? 1 : 0) << position;
      ++wins[winner];
    }
  }
  // Each kind of result must occur at least once, otherwise the checks for it above would never
  // have run.
  EXPECT_GT(wins[kXCode], 0);
  EXPECT_GT(wins[kOCode], 0);
  EXPECT_GT(draws, 0);
}

}  // namespace
