// EndProgram: unwinds the game thread to its top, where the backend closes the
// window and ends the process with the status.
#include "platform/core/program_end.h"

#include "platform/screen_services.h"

void EndProgram(int status) {
  throw ProgramEnded{status};
}
