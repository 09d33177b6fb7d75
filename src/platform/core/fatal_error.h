// The one line that a problem the game cannot go on after leaves on
// standard error, the same in every backend.
#pragma once

#include <string>

// Writes `reason` as one line on standard error, after the program's name.
void PrintFatalError(const std::string& reason);
