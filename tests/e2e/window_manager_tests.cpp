// The program on a desktop with a window manager that frames its window: it
// opens, plays and places the frame's outer corner where the picker says.
#include <X11/keysym.h>

#include "e2e/game_window_test.h"

namespace {

class WindowManagerTest : public GameWindowTest {
 protected:
  static void SetUpTestSuite() {
    GameWindowTest::SetUpTestSuite();
    manager_ = new WindowManager(server_->Name());
  }
  static void TearDownTestSuite() {
    delete manager_;
    manager_ = nullptr;
    GameWindowTest::TearDownTestSuite();
  }

  // The outer top-left corner of the framed window.
  std::pair<int, int> OuterCorner() {
    int x = 0, y = 0;
    x_->ClientOrigin(window_, x, y);
    const XClient::Frame frame = x_->FrameExtents(window_);
    return {x - static_cast<int>(frame.left), y - static_cast<int>(frame.top)};
  }

  static inline WindowManager* manager_ = nullptr;
};

TEST_F(WindowManagerTest, FramedWindowOpensAndThePickerPlacesItsOuterCorner) {
  ASSERT_TRUE(manager_->Running()) << "the window manager did not start";
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(WaitUntil([&] { return x_->FrameExtents(window_).top > 0; }, kReactionTimeout))
      << "the window was not framed";
  const auto [x0, y0] = OuterCorner();

  const struct {
    const char* square;
    int x, y;
    std::pair<int, int> outer;
  } clicks[] = {
      {"top left", 9, 8, {4, 4}},
      {"bottom right", 25, 24, {1920 - x0 - 5, 1080 - y0 - 213}},
      {"centre", 17, 16, {x0, y0}},
  };
  for (const auto& click : clicks) {
    x_->MovePointer(window_, click.x, click.y);
    x_->SetButton(1, true);
    EXPECT_TRUE(WaitUntil([&] { return OuterCorner() == click.outer; }, kReactionTimeout))
        << click.square << ": outer corner at " << OuterCorner().first << ", "
        << OuterCorner().second;
    x_->SetButton(1, false);
  }

  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

}  // namespace
