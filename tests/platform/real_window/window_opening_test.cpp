// OpenScreen and SetWindowTitle as the backends with a real window share
// them, on a backend whose hooks record what they are asked to do. The
// window opens once per process, so the one test follows it from before its
// opening on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/input_state.h"
#include "platform/core/program_end.h"
#include "platform/core/window_opening.h"
#include "platform/screen_services.h"

namespace {

struct Backend {
  std::vector<std::string> calls;
  bool canCreate = false;
  bool onMainThread = false;
};
Backend backend;

}  // namespace

void RunOnMainThread(const std::function<void()>& work) {
  backend.onMainThread = true;
  work();
  backend.onMainThread = false;
}

bool CreateGameWindow(const std::string& title, std::string& error) {
  EXPECT_TRUE(backend.onMainThread);
  backend.calls.push_back("create " + title);
  error = "no room";
  return backend.canCreate;
}

void RetitleGameWindow(const std::string& title) {
  EXPECT_TRUE(backend.onMainThread);
  backend.calls.push_back("retitle " + title);
}

// The shared screen code's own hooks: no time passes, nothing is shown.
int64_t BackendMicroseconds() {
  return 0;
}
void BackendSleepUntil(int64_t) {}
uint32_t BackendClockSeed() {
  return 0;
}
void BackendScreenChanged() {}

namespace {

TEST(WindowOpeningTest, MadeOnceWithTheLastTitleThenRetitledAtOnce) {
  SetWindowTitle("first");
  SetWindowTitle("second " + std::string(200, 'x'));
  EXPECT_EQ(backend.calls, std::vector<std::string>{}) << "no window to title yet";

  try {
    OpenScreen(642, 482, 8, 3, 4, 0);
    FAIL() << "a window that cannot be made ends the game";
  } catch (const ProgramFailed& failed) {
    EXPECT_EQ(failed.reason, "cannot create the window: no room");
  }

  backend.canCreate = true;
  backend.calls.clear();
  QueueKeyCode('x');
  OpenScreen(642, 482, 8, 3, 4, 0);
  EXPECT_EQ(ReadKey(), "") << "the input state starts afresh";
  OpenScreen(642, 482, 8, 3, 4, 0);
  SetWindowTitle("third");
  // Titles are cut to 127 characters.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{
                               "create second " + std::string(120, 'x'),
                               "retitle third",
                           }));
}

}  // namespace
