#include "game/computer.h"

#include <array>
#include <string>

#include "game/game_state.h"
#include "game/lines.h"
#include "game/moves.h"
#include "game/outcome.h"
#include "platform/screen_services.h"

namespace {

// Winning takes the lines in their own order; blocking looks at the diagonals
// first.
constexpr std::array<int, 8> kWinOrder = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<int, 8> kBlockOrder = {7, 8, 1, 2, 3, 4, 5, 6};

// A fixed reply: the cells that must be the computer's, the opponent's and
// empty (0 ends a list; unlisted cells do not matter), and the cell played.
struct Reply {
  std::array<int, 1> own{};
  std::array<int, 2> opponent{};
  std::array<int, 8> empty{};
  int play = 0;
};

// Tried in order after winning and blocking.
constexpr Reply kReplies[] = {
    // The centre against a lone corner opening.
    {.opponent = {1}, .empty = {2, 3, 4, 5, 6, 7, 8, 9}, .play = 5},
    {.opponent = {3}, .empty = {1, 2, 4, 5, 6, 7, 8, 9}, .play = 5},
    {.opponent = {7}, .empty = {1, 2, 3, 4, 5, 6, 8, 9}, .play = 5},
    {.opponent = {9}, .empty = {1, 2, 3, 4, 5, 6, 7, 8}, .play = 5},
    // The centre against two adjacent edges.
    {.opponent = {6, 8}, .empty = {2, 4, 5}, .play = 5},
    {.opponent = {4, 8}, .empty = {2, 6, 5}, .play = 5},
    {.opponent = {4, 2}, .empty = {8, 6, 5}, .play = 5},
    {.opponent = {6, 2}, .empty = {8, 4, 5}, .play = 5},
    // Opposite corners around the computer's centre: an edge, not a corner.
    {.own = {5}, .opponent = {1, 9}, .empty = {2, 3, 4, 6, 7, 8}, .play = 8},
    {.own = {5}, .opponent = {3, 7}, .empty = {1, 2, 4, 6, 8, 9}, .play = 2},
    // A corner and the far edge around the computer's centre.
    {.own = {5}, .opponent = {7, 2}, .empty = {1}, .play = 1},
    {.own = {5}, .opponent = {7, 6}, .empty = {9}, .play = 9},
    {.own = {5}, .opponent = {9, 4}, .empty = {7}, .play = 7},
    {.own = {5}, .opponent = {9, 2}, .empty = {3}, .play = 3},
    {.own = {5}, .opponent = {3, 8}, .empty = {9}, .play = 9},
    {.own = {5}, .opponent = {3, 4}, .empty = {1}, .play = 1},
    {.own = {5}, .opponent = {1, 6}, .empty = {3}, .play = 3},
    {.own = {5}, .opponent = {1, 8}, .empty = {7}, .play = 7},
    // The centre against an edge whose opposite edge is empty.
    {.opponent = {6}, .empty = {5, 4}, .play = 5},
    {.opponent = {2}, .empty = {5, 8}, .play = 5},
    {.opponent = {8}, .empty = {5, 2}, .play = 5},
    {.opponent = {4}, .empty = {5, 6}, .play = 5},
};

// The computer's own edges in the order they are tried, by edgeOrderDraw.
constexpr std::array<std::array<int, 4>, 5> kOwnEdgeOrders = {
    {{}, {8, 4, 6, 2}, {6, 2, 8, 4}, {4, 6, 2, 8}, {8, 4, 6, 2}}};

// A drawn cell (the map is indexed by the draw) and the cells tried, in order,
// when the drawn one is taken.
constexpr std::array<int, 5> kCornerMap = {0, 1, 3, 7, 9};
constexpr std::array<int, 5> kCornerFallback = {1, 3, 7, 9, 5};
constexpr std::array<int, 5> kEdgeMap = {0, 2, 4, 6, 8};
constexpr std::array<int, 5> kEdgeFallback = {2, 4, 6, 8, 5};
// Random moves never draw the centre; it is only the last resort.
constexpr std::array<int, 9> kCellMap = {0, 1, 3, 7, 9, 2, 4, 6, 8};
constexpr std::array<int, 9> kCellFallback = {1, 3, 7, 9, 2, 4, 6, 8, 5};

// The cell that completes `line` for `code` (two of its cells hold `code`,
// the third is empty), or 0.
int CompletingCell(const int32_t codes[10], int32_t code, const LineCells& line) {
  const auto [a, b, c] = line;
  if (codes[a] == code && codes[b] == code && codes[c] == kNoMark) return c;
  if (codes[a] == code && codes[c] == code && codes[b] == kNoMark) return b;
  if (codes[b] == code && codes[c] == code && codes[a] == kNoMark) return a;
  return 0;
}

bool AllHold(const int32_t codes[10], const auto& cells, int32_t code) {
  for (int cell : cells) {
    if (cell != 0 && codes[cell] != code) return false;
  }
  return true;
}

bool Applies(const int32_t codes[10], const Reply& reply, int32_t own, int32_t opponent) {
  return AllHold(codes, reply.own, own) && AllHold(codes, reply.opponent, opponent) &&
         AllHold(codes, reply.empty, kNoMark);
}

int DrawnOrFirstEmpty(const int32_t codes[10], int drawnCell, const auto& fallback) {
  if (codes[drawnCell] == kNoMark) return drawnCell;
  for (int cell : fallback) {
    if (codes[cell] == kNoMark) return cell;
  }
  return 0;
}

// Every draw of a move goes through here, so each kind keeps its last value.
int32_t DrawAndKeep(DrawKind kind, int32_t n) {
  return computer.*kind = DrawRandom(n);
}

}  // namespace

int StrategicCell(const int32_t codes[10], int32_t computerCode, DrawFunction draw) {
  const int32_t opponentCode = OpponentCode(computerCode);
  for (int line : kWinOrder) {
    if (int cell = CompletingCell(codes, computerCode, kLines[line])) return cell;
  }
  for (int line : kBlockOrder) {
    if (int cell = CompletingCell(codes, opponentCode, kLines[line])) return cell;
  }
  for (const Reply& reply : kReplies) {
    if (Applies(codes, reply, computerCode, opponentCode)) return reply.play;
  }
  // An own edge with the centre and the opposite edge (10 - edge) empty.
  for (int edge : kOwnEdgeOrders[draw(&ComputerState::edgeOrderDraw, 4)]) {
    if (codes[edge] == computerCode && codes[5] == kNoMark && codes[10 - edge] == kNoMark) {
      return 10 - edge;
    }
  }
  const int corner = kCornerMap[draw(&ComputerState::cornerDraw, 4)];
  if (int cell = DrawnOrFirstEmpty(codes, corner, kCornerFallback)) return cell;
  const int edge = kEdgeMap[draw(&ComputerState::edgeDraw, 4)];
  return DrawnOrFirstEmpty(codes, edge, kEdgeFallback);
}

int RandomCell(const int32_t codes[10], DrawFunction draw) {
  return DrawnOrFirstEmpty(codes, kCellMap[draw(&ComputerState::cellDraw, 8)], kCellFallback);
}

void StrategicMove() {
  PlayCell(StrategicCell(board.cellCodes, computer.computerCode, DrawAndKeep));
}

void RandomMove() {
  PlayCell(RandomCell(board.cellCodes, DrawAndKeep));
}

void ComputerMove() {
  const bool firstPlayer = flags.currentPlayer == 1;
  const std::string& mark = firstPlayer ? settings.player1Mark : settings.player2Mark;
  computer.computerCode = mark == kMarkX ? kXCode : kOCode;
  DrawAndKeep(&ComputerState::blunderDraw, 9);
  UpdateCellCodes();
  const int32_t level = firstPlayer ? settings.player1Level : settings.player2Level;
  if ((level == kComfy && computer.blunderDraw > 6) ||
      (level == kEazy && computer.blunderDraw > 8)) {
    RandomMove();
  } else {
    StrategicMove();
  }
}
