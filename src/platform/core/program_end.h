#pragma once

// Thrown by EndProgram so that the game thread unwinds to its top, where the
// backend closes the window and returns the status from main.
struct ProgramEnded {
  int status;
};
