// The footer row: one of 62 short texts, a different one at every new game.
#pragma once

#include <cstdint>

inline constexpr int kFooterCount = 62;
// Numbered 1..62; entry 0 is unused. Each fits the footer row
// (kFooterWidth, ui/places.h).
extern const char* const kFooterTexts[kFooterCount + 1];

// The number of the footer on show; 0 until the first pick.
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline int32_t footerIndex = 0;

void PickFooterIndex();
void ShowFooterText();
