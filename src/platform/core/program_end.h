#pragma once

#include <string>

// Thrown by EndProgram so that the game thread unwinds to its top, where the
// backend closes the window and returns the status from main.
struct ProgramEnded {
  int status;
};

// Thrown on the game thread for a problem the game cannot go on after: its
// top shows `reason` as the fatal error's line and ends with status 1.
struct ProgramFailed {
  std::string reason;
};
