// The top of a real backend's game thread: the status a game ends with, and
// the one line shown for an exception that nobody caught.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/program_end.h"
#include "platform/core/run_game.h"
#include "platform/screen_services.h"

namespace {

std::vector<std::string> shown;

void Show(const std::string& line) {
  shown.push_back(line);
}

TEST(RunGameTest, EndsWithTheGamesStatusOrOneLineAndStatusOne) {
  const struct {
    const char* what;
    void (*game)();
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {"EndProgram(0)", [] { EndProgram(0); }, 0, {}},
      {"EndProgram(3)", [] { EndProgram(3); }, 3, {}},
      {"a game that returns", [] {}, 0, {}},
      {"a problem the game cannot go on after",
       [] { throw ProgramFailed{"cannot create the window: no room"}; },
       1,
       {"cannot create the window: no room"}},
      {"an exception",
       [] { throw std::runtime_error("lost"); },
       1,
       {"the game stopped on an unexpected error"}},
      {"something thrown that is no exception",
       [] { throw 7; },
       1,
       {"the game stopped on an unexpected error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    EXPECT_EQ(RunGameToEnd(c.game, Show), c.status);
    EXPECT_EQ(shown, c.lines);
  }
}

}  // namespace
