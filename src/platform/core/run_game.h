// The top of a real backend's game thread.
#pragma once

#include <string>

// Runs `game` and returns the status it passed to EndProgram, 0 when it
// returned. A ProgramFailed, or an exception that nobody caught, ends the game
// with status 1 and one line for the player, which `showError` shows: on
// standard error, or in a message box where nobody sees that.
int RunGameToEnd(void (*game)(), void (*showError)(const std::string& line));
