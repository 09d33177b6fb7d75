#pragma once

#include <cstdint>
#include <string>

struct LoopState {
  std::string keyText;
  int32_t mouseX = 0, mouseY = 0, mouseButtons = 0;
  int32_t clickColumn = 0, clickRow = 0;
  bool operator==(const LoopState&) const = default;
};
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline LoopState loop;

[[noreturn]] void MainLoop();
// One pass of the loop; MainLoop repeats it.
void MainLoopPass();
