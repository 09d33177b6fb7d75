#include "e2e/game_window_test.h"

void GameWindowTest::SetUp() {
  ASSERT_FALSE(DisplayName().empty()) << "the X server did not start";
  x_ = std::make_unique<XClient>(DisplayName());
  ASSERT_TRUE(x_->Connected()) << "no connection to " << DisplayName();
}

void GameWindowTest::TearDown() {
  if (game_ == nullptr) return;
  const std::string error = game_->StandardError();
  EXPECT_EQ(error.find("Sanitizer"), std::string::npos) << error;
  EXPECT_EQ(error.find("runtime error"), std::string::npos) << error;
}

void GameWindowTest::StartGame(std::vector<EnvironmentChange> changes, const std::string& program) {
  changes.insert(changes.begin(), {{"DISPLAY", DisplayName()}, {"SDL_AUDIODRIVER", "dummy"}});
  game_ = std::make_unique<ProgramProcess>(program, changes);
  window_ = x_->WaitForWindow("Noughtcross", game_->Pid(), kStartTimeout);
  ASSERT_NE(window_, None) << "no window titled \"Noughtcross\"; stderr: "
                           << game_->StandardError();
  ASSERT_TRUE(WaitForScreen(FirstScreenShown, kStartTimeout)) << "the first screen never completed";
}

Screenshot GameWindowTest::Capture() {
  if (scaledWidth_ == kClientWidth && scaledHeight_ == kClientHeight) {
    return x_->Capture(window_, kClientWidth, kClientHeight);
  }
  const Screenshot scaled = x_->Capture(window_, scaledWidth_, scaledHeight_);
  if (scaled.pixels.empty()) return scaled;
  Screenshot shot{0, 0, kClientWidth, kClientHeight, {}};
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) shot.pixels.push_back(scaled.At(ScaledX(x), ScaledY(y)));
  }
  return shot;
}

bool GameWindowTest::WaitForScreen(const std::function<bool(const Screenshot&)>& shown,
                                   Milliseconds timeout) {
  return WaitUntil(
      [&] {
        lastShot_ = Capture();
        return !lastShot_.pixels.empty() && shown(lastShot_);
      },
      timeout);
}

bool GameWindowTest::ClickUntil(int x, int y, const std::function<bool(const Screenshot&)>& shown) {
  x_->MovePointer(window_, ScaledX(x), ScaledY(y));
  x_->SetButton(1, true);
  const bool seen = WaitForScreen(shown);
  x_->SetButton(1, false);
  return seen;
}

void GameWindowTest::QuickClick(int x, int y) {
  x_->MovePointer(window_, ScaledX(x), ScaledY(y));
  x_->Click(1);
}

bool FirstScreenShown(const Screenshot& shot) {
  int glyphPixels = 0, facePixels = 0;
  for (int y = 240; y <= 255; ++y) {
    for (int x = 520; x <= 559; ++x) {
      const Colour colour = shot.At(x, y);
      if (colour == kPalette[0]) {
        ++glyphPixels;
      } else if (colour == kPalette[15]) {
        ++facePixels;
      } else {
        return false;
      }
    }
  }
  // The window is black before its first frame.
  return glyphPixels >= 20 && facePixels >= 200;
}

namespace {

struct Point {
  int x, y;
};

}  // namespace

bool XInCentreCell(const Screenshot& shot) {
  for (const Point p :
       {Point{182, 221}, Point{228, 267}, Point{273, 312}, Point{273, 221}, Point{182, 312}}) {
    if (shot.At(p.x, p.y) != kPalette[15]) return false;
  }
  return true;
}

// An O is a circle of radius 50 about the cell's mark centre.
bool OInSomeOtherCell(const Screenshot& shot) {
  for (int cell = 1; cell <= 9; ++cell) {
    if (cell == 5) continue;
    const int cx = 98 + 130 * ((cell - 1) % 3), cy = 137 + 130 * ((cell - 1) / 3);
    bool circle = true;
    for (const Point p :
         {Point{cx - 50, cy}, Point{cx + 50, cy}, Point{cx, cy - 50}, Point{cx, cy + 50}}) {
      circle = circle && shot.At(p.x, p.y) == kPalette[15];
    }
    if (circle) return true;
  }
  return false;
}

bool BoardCleared(const Screenshot& shot) {
  return shot.At(182, 221) == kPalette[13] && shot.At(228, 267) == kPalette[13];
}
