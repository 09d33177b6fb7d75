// The game's state, listed once: every state object of src/app, src/game and
// src/ui. Each lives for the whole run and starts at its start values; a new
// one must be added to ResetGameState too, or it would carry over from one
// test to the next (the unit test game_state_objects finds one that is not).
#pragma once

// Puts every state object back to its start values, as the program finds
// them when it starts.
void ResetGameState();
