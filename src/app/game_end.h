#pragma once

#include <cstdint>
#include <string>

struct GameEndState {
  std::string resultText;
  int32_t finishedGames = 0;
};
inline GameEndState gameEnd;

void ShowGameEnd();
void DrawWinningLine();
