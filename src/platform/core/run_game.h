// The top of a real backend's game thread.
#pragma once

// Runs `game` and returns the status it passed to EndProgram, 0 when it
// returned. An exception that nobody caught ends the game with status 1 and
// one line for the player, which `showError` shows: standard error, or a
// message box where nobody sees that. The line is a constant that may be kept.
int RunGameToEnd(void (*game)(), void (*showError)(const char* line));
