// RunPlatform: the game on the page's one thread; when it ends, the page
// says so and offers a new game.
#include <string>

#include "platform/core/fatal_error.h"
#include "platform/core/run_game.h"
#include "platform/run_platform.h"

extern "C" {
// Page (web_page.js): the game has ended with `status`; `failure` is the
// reason when it could not go on, else empty.
void nc_page_ended(int status, const char* failure, int length);
}

namespace {

std::string failure;

void KeepError(const std::string& line) {
  PrintFatalError(line);
  failure = line;
}

}  // namespace

int RunPlatform(void (*game)()) {
  const int status = RunGameToEnd(game, KeepError);
  nc_page_ended(status, failure.data(), static_cast<int>(failure.size()));
  return status;
}
