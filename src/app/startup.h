#pragma once

#include <cstdint>

struct WindowPosition {
  int32_t x = 0, y = 0;
  bool operator==(const WindowPosition&) const = default;
};

struct StartupState {
  int32_t desktopWidth = 0, desktopHeight = 0;
  WindowPosition startPosition, topLeftPosition, topRightPosition, bottomRightPosition,
      bottomLeftPosition;
  bool operator==(const StartupState&) const = default;
};
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline StartupState startup;

// Opens and draws everything, then runs the main loop; never returns.
void StartUp();
