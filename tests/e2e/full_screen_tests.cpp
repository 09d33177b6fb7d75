// The program where the desktop keeps its window full screen, whatever the
// window asks: the test plays that desktop on an X server without a window
// manager. The picture stays at its own size, centred on black, and a click
// plays the cell under the pointer.
#include "e2e/game_window_test.h"
#include "support/reference_screen.h"

namespace {

class KeptFullScreenTest : public GameWindowTest {};

TEST_F(KeptFullScreenTest, PictureIsCentredOnBlackAtItsOwnSizeAndClicksLandOnIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  x_->ForceFullScreen(window_);
  // The picture's place in the 1920x1080 window.
  constexpr int kLeft = (1920 - kClientWidth) / 2, kTop = (1080 - kClientHeight) / 2;
  // The picture, in its own coordinates.
  const auto picture = [&] {
    Screenshot shot = x_->Capture(window_, kLeft, kTop, kClientWidth, kClientHeight);
    shot.left = shot.top = 0;
    return shot;
  };
  const auto pictureShows = [&](const std::function<bool(const Screenshot&)>& shown,
                                Milliseconds timeout) {
    return WaitUntil(
        [&] {
          lastShot_ = picture();
          return !lastShot_.pixels.empty() && shown(lastShot_);
        },
        timeout);
  };
  EXPECT_TRUE(pictureShows(
      [](const Screenshot& shot) { return DifferenceFromFirstScreen(shot).count == 0; },
      kReactionTimeout))
      << "the first screen is not shown pixel for pixel in the middle";
  // Black all round it: the corners of the window and the pixels next to
  // each edge of the picture.
  const Screenshot whole = x_->Capture(window_, 1920, 1080);
  ASSERT_EQ(whole.pixels.size(), 1920u * 1080u);
  for (const Position p : {Position{0, 0}, Position{1919, 1079}, Position{kLeft - 1, 540},
                           Position{kLeft + kClientWidth, 540}, Position{960, kTop - 1},
                           Position{960, kTop + kClientHeight}}) {
    EXPECT_EQ(whole.At(p.x, p.y), kPalette[0]) << "at " << p;
  }

  // Where cell 5 would be had the picture been left in the corner: nothing.
  x_->MovePointer(window_, 228, 267);
  x_->Click(1);
  EXPECT_FALSE(pictureShows(XInCentreCell, Milliseconds(1000))) << "a click off the picture played";
  x_->MovePointer(window_, kLeft + 228, kTop + 267);
  x_->Click(1);
  EXPECT_TRUE(pictureShows(XInCentreCell, kReactionTimeout)) << "a click left cell 5 empty";
}

}  // namespace
