// The window of a real backend as the game thread sees it, through hooks
// that record what the backend was asked to do. The window opens once per
// process, so the one test follows it from before its opening on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/program_end.h"
#include "platform/core/window_opening.h"

namespace {

struct Backend {
  std::vector<std::string> calls;
  bool canCreate = false;
  bool onWindowThread = false;
};
Backend backend;

const WindowMaking kRecordingMaking{
    [](const std::function<void()>& work) {
      backend.onWindowThread = true;
      work();
      backend.onWindowThread = false;
    },
    [](const std::string& title, std::string& error) {
      EXPECT_TRUE(backend.onWindowThread);
      backend.calls.push_back("create " + title);
      error = "no room";
      return backend.canCreate;
    },
    [](const std::string& title) {
      EXPECT_TRUE(backend.onWindowThread);
      backend.calls.push_back("retitle " + title);
    },
};

TEST(WindowOpeningTest, MadeOnceWithTheLastTitleThenRetitledAtOnce) {
  TitleWindow(kRecordingMaking, "first");
  TitleWindow(kRecordingMaking, "second " + std::string(200, 'x'));
  EXPECT_EQ(backend.calls, std::vector<std::string>{}) << "no window to title yet";

  try {
    OpenWindowOnce(kRecordingMaking);
    FAIL() << "a window that cannot be made ends the game";
  } catch (const ProgramFailed& failed) {
    EXPECT_EQ(failed.reason, "cannot create the window: no room");
  }

  backend.canCreate = true;
  backend.calls.clear();
  OpenWindowOnce(kRecordingMaking);
  OpenWindowOnce(kRecordingMaking);
  TitleWindow(kRecordingMaking, "third");
  // Titles are cut to 127 characters.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{
                               "create second " + std::string(120, 'x'),
                               "retitle third",
                           }));
}

}  // namespace
