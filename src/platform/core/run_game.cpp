/*
 * Runs the game inside one try block, so its stack has unwound before a handler reports an error
 * or returns a status.
 */
#include "platform/core/run_game.h"

#include "platform/core/program_end.h"

int RunGameToEnd(void (*game)(), void (*showError)(const std::string& line)) {
  try {
    game();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  } catch (const ProgramFailed& failed) {
    showError(failed.reason);
    return 1;
  } catch (...) {
    showError("the game stopped on an unexpected error");
    return 1;
  }
  return 0;
}
