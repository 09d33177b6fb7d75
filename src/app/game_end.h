#pragma once

#include <cstdint>
#include <string>

struct GameEndState {
  std::string resultText;
  int32_t finishedGames = 0;
  bool operator==(const GameEndState&) const = default;
};
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline GameEndState gameEnd;

void ShowGameEnd();
void DrawWinningLine();
