#include "platform/core/run_game.h"

#include "platform/core/program_end.h"

int RunGameToEnd(void (*game)(), void (*showError)(const char* line)) {
  try {
    game();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  } catch (...) {
    showError("the game stopped on an unexpected error");
    return 1;
  }
  return 0;
}
