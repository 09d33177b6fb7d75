// The computer opponent: a fixed rule list, and at the easier levels now and
// then a random cell instead.
#pragma once

#include <cstdint>

// The code of the mark the computer moves for (kXCode or kOCode), and the last
// draw of each kind.
struct ComputerState {
  int32_t computerCode = 0;
  int32_t blunderDraw = 0, edgeOrderDraw = 0, cornerDraw = 0, edgeDraw = 0, cellDraw = 0;
  bool operator==(const ComputerState&) const = default;
};
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline ComputerState computer;

void ComputerMove();
void StrategicMove();
void RandomMove();

// The choices on their own. `codes` is indexed 1..9 (kNoMark, kXCode or kOCode).
// `draw(kind, n)` supplies a draw in 1..n for the draw that `kind` names (one
// of the draw fields above); it is called only when a rule needs that draw.
// Both return 0 only for a full board.
using DrawKind = int32_t ComputerState::*;
using DrawFunction = int32_t (*)(DrawKind kind, int32_t n);
int StrategicCell(const int32_t codes[10], int32_t computerCode, DrawFunction draw);
int RandomCell(const int32_t codes[10], DrawFunction draw);
