// The program on the desktops people use (the table in desktop_session.h), on
// X11 or in a Wayland compositor's Xwayland. Each desktop starts once for its
// whole table of tests.
#include <X11/keysym.h>
// Before Xlib, whose None and Bool would clash with GoogleTest's own names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/desktop_session.h"
#include "e2e/game_window_test.h"
#include "support/reference_screen.h"

namespace {

// The table's rows as types, one test suite each, so that each desktop starts
// once for all its tests.
template <size_t index>
struct TableRow {
  static const DesktopRow& Get() { return kDesktops[index]; }
};
template <size_t index>
struct ScaledRow {
  static const DesktopRow& Get() { return kDesktopsAt200Percent[index]; }
};
template <size_t... indices>
::testing::Types<TableRow<indices>...> RowTypes(std::index_sequence<indices...>);

struct DesktopNames {
  template <typename Row>
  static std::string GetName(int) {
    return Row::Get().name;
  }
};

struct Corner {
  int x, y;
  bool operator==(const Corner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Corner& corner) {
  return out << "(" << corner.x << ", " << corner.y << ")";
}

template <typename Row>
class DesktopTest : public GameWindowTest {
 protected:
  static void SetUpTestSuite() { desktop_ = new DesktopSession(Row::Get()); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  void SetUp() override {
    if (const std::string reason = desktop_->Unavailable(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    ASSERT_FALSE(desktop_->DisplayName().empty()) << "the desktop did not start:\n"
                                                  << desktop_->Log();
    GameWindowTest::SetUp();
  }
  std::string DisplayName() const override { return desktop_->DisplayName(); }

  void Start() { StartGame(desktop_->Environment()); }

  // The outer top-left corner of the window, frame included.
  Corner OuterCorner() {
    Corner corner{};
    x_->ClientOrigin(window_, corner.x, corner.y);
    const XClient::Frame frame = x_->FrameExtents(window_);
    return {corner.x - static_cast<int>(frame.left), corner.y - static_cast<int>(frame.top)};
  }

  std::string ClientSize() {
    int width = 0, height = 0;
    x_->ClientSize(window_, width, height);
    return std::to_string(width) + "x" + std::to_string(height);
  }

  // Holds the left button on (x, y) until `done` or the timeout.
  bool HoldUntil(int x, int y, const std::function<bool()>& done) {
    x_->MovePointer(window_, x, y);
    x_->SetButton(1, true);
    const bool seen = WaitUntil(done, kReactionTimeout);
    x_->SetButton(1, false);
    return seen;
  }

  static inline DesktopSession* desktop_ = nullptr;
};

using Desktops = decltype(RowTypes(std::make_index_sequence<std::size(kDesktops)>()));
TYPED_TEST_SUITE(DesktopTest, Desktops, DesktopNames);

TYPED_TEST(DesktopTest, WindowOpensActiveWithAFixedSizeThatNothingOffersToChange) {
  ASSERT_NO_FATAL_FAILURE(this->Start());
  XClient& x = *this->x_;
  const Window window = this->window_;
  int width = 0, height = 0;
  x.ClientSize(window, width, height);
  EXPECT_EQ(width, kClientWidth);
  EXPECT_EQ(height, kClientHeight);

  // WM_NORMAL_HINTS: flags, four unused values, the smallest and the largest size.
  constexpr unsigned long kMinAndMaxSize = 16 | 32;
  const auto size = x.Property(window, "WM_NORMAL_HINTS", 9);
  ASSERT_EQ(size.size(), 9u);
  EXPECT_EQ(size[0] & kMinAndMaxSize, kMinAndMaxSize);
  EXPECT_EQ((std::vector<unsigned long>(size.begin() + 5, size.end())),
            (std::vector<unsigned long>{kClientWidth, kClientHeight, kClientWidth, kClientHeight}));

  EXPECT_TRUE(WaitUntil([&] { return x.ActiveWindow() == window; }, kReactionTimeout))
      << "the active window is " << x.ActiveWindow() << ", not the game's " << window;

  if (const char* reason = this->desktop_->Row().actionsUnannounced) {
    GTEST_SKIP() << "the size and the focus hold; what the desktop offers is not known: " << reason;
  }
  std::vector<std::string> actions;
  for (const unsigned long atom : x.Property(window, "_NET_WM_ALLOWED_ACTIONS", 64)) {
    actions.push_back(x.AtomName(atom));
  }
  const auto offered = [&](const char* action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
  };
  EXPECT_TRUE(offered("_NET_WM_ACTION_MOVE"));
  EXPECT_TRUE(offered("_NET_WM_ACTION_CLOSE"));
  // Full screen is left out by all but KDE Plasma 6, which offers it for a
  // window of fixed size too; the next test shows what it does there.
  for (const char* action :
       {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_FALSE(offered(action)) << action;
  }
}

// A window of fixed size never goes full screen. Where the desktop takes the
// request (KDE Plasma 6), the window goes back at once to its size and place,
// still showing the game pixel for pixel and taking its clicks; elsewhere the
// request changes nothing.
TYPED_TEST(DesktopTest, AFullScreenRequestLeavesTheWindowAsItWas) {
  ASSERT_NO_FATAL_FAILURE(this->Start());
  XClient& x = *this->x_;
  const Window window = this->window_;
  const Corner opened = this->OuterCorner();
  const auto fullScreen = [&] {
    for (const unsigned long state : x.Property(window, "_NET_WM_STATE", 64)) {
      if (x.AtomName(state) == "_NET_WM_STATE_FULLSCREEN") return true;
    }
    return false;
  };
  const auto asOpened = [&] {
    int width = 0, height = 0;
    x.ClientSize(window, width, height);
    return !fullScreen() && width == kClientWidth && height == kClientHeight &&
           this->OuterCorner() == opened;
  };

  this->desktop_->MakeFullScreen(x, window);
  // Give the desktop the time to act on the request before looking.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(WaitUntil(asOpened, kReactionTimeout))
      << "full screen " << fullScreen() << ", " << this->ClientSize()
      << " with the outer corner at " << this->OuterCorner() << ", opened at " << opened;
  EXPECT_TRUE(this->WaitForScreen([](const Screenshot& shot) {
    return DifferenceFromFirstScreen(shot).count == 0;
  })) << "the first screen is not shown pixel for pixel";
  this->QuickClick(228, 267);
  EXPECT_TRUE(this->WaitForScreen(XInCentreCell)) << "a click left cell 5 empty";
}

TYPED_TEST(DesktopTest, FirstScreenIsTheGamesOwnDrawingPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(this->Start());
  const ScreenDifference difference = DifferenceFromFirstScreen(this->lastShot_);
  EXPECT_EQ(difference.count, 0) << "pixels differ, the first at (" << difference.firstX << ", "
                                 << difference.firstY << ")";
}

// The quick click comes first, while the game waits in its main loop: one
// made during the pauses after a move would rightly be dropped.
TYPED_TEST(DesktopTest, QuickAndHeldClicksOnACellPlayItAndTheComputerAnswers) {
  ASSERT_NO_FATAL_FAILURE(this->Start());
  this->QuickClick(228, 267);
  EXPECT_TRUE(this->WaitForScreen(XInCentreCell)) << "a quick click left cell 5 empty";
  EXPECT_TRUE(this->WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";

  ASSERT_TRUE(this->ClickUntil(469, 413, BoardCleared)) << "GO did not clear the board";
  EXPECT_TRUE(this->ClickUntil(228, 267, XInCentreCell)) << "a held click left cell 5 empty";
  EXPECT_TRUE(this->WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
}

// Where the test's click passes through the desktop (on X11, and through
// sway's and labwc's own input), the desktop activates a window that is
// clicked and lets the click through, however short. GNOME and KDE on Wayland
// activate windows from their own input, which the test's XTEST events
// bypass: Xwayland hands the click straight to the game's window while
// another is active, and the game ignores it, then and once the window is
// activated.
TYPED_TEST(DesktopTest, AClickOnTheInactiveWindowPlaysOnlyWhereTheDesktopActivatesIt) {
  DesktopSession& desktop = *this->desktop_;
  if (const char* reason = desktop.ClickThroughDesktopMissing()) GTEST_SKIP() << reason;
  ASSERT_NO_FATAL_FAILURE(this->Start());
  XClient& x = *this->x_;
  const Window other = x.OpenWindow(0, 0, 300, 200);
  desktop.Activate(x, other);
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == other; }, kReactionTimeout))
      << "another window never became active";

  if (desktop.ClickThroughDesktop(x, this->window_, 228, 267)) {
    EXPECT_TRUE(this->WaitForScreen(XInCentreCell)) << "no X in cell 5";
    EXPECT_EQ(x.ActiveWindow(), this->window_);
  } else {
    this->QuickClick(228, 267);
    // The game reads the pointer every 20 ms: a second is plenty to see a click.
    EXPECT_FALSE(this->WaitForScreen(XInCentreCell, Milliseconds(1000)))
        << "the inactive window played the click";
    desktop.Activate(x, this->window_);
    ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == this->window_; }, kReactionTimeout));
    EXPECT_FALSE(this->WaitForScreen(XInCentreCell, Milliseconds(1000)))
        << "the click played once the window was active";
    EXPECT_TRUE(this->ClickUntil(228, 267, XInCentreCell)) << "the active window took no click";
  }
  x.DestroyWindow(other);
}

// The window opens on the primary monitor and the picker's squares keep it
// there: the corners are that monitor's, wherever it lies on the X screen.
// Desktops keep windows on screen, so a corner other than the top left may
// come out a little differently than asked; the window's middle then still
// lies in that quarter of the monitor. The centre square returns exactly.
TYPED_TEST(DesktopTest, PickerSquaresPlaceTheWindowOnThePrimaryMonitor) {
  if (const char* reason = this->desktop_->Row().pickerCannot) GTEST_SKIP() << reason;
  ASSERT_NO_FATAL_FAILURE(this->Start());
  const MonitorArea monitor = this->desktop_->PrimaryMonitor();
  // Where the window's middle lies, as 0 or 1 for the left or right and the
  // top or bottom half of the primary monitor; -1 off the monitor.
  const auto quarter = [&] {
    const Corner corner = this->OuterCorner();
    const int middleX = corner.x + kClientWidth / 2 - monitor.x;
    const int middleY = corner.y + kClientHeight / 2 - monitor.y;
    if (middleX < 0 || middleX >= monitor.width || middleY < 0 || middleY >= monitor.height) {
      return Corner{-1, -1};
    }
    return Corner{middleX * 2 / monitor.width, middleY * 2 / monitor.height};
  };
  const Corner opened = this->OuterCorner();
  EXPECT_NE(quarter(), (Corner{-1, -1})) << "opened off the primary monitor, at " << opened;

  const Corner topLeft{monitor.x + 4, monitor.y + 4};
  EXPECT_TRUE(this->HoldUntil(9, 8, [&] { return this->OuterCorner() == topLeft; }))
      << "top left: outer corner at " << this->OuterCorner() << ", not " << topLeft;
  const struct {
    const char* square;
    int x, y;
    Corner quarter;
  } corners[] = {
      {"top right", 25, 8, {1, 0}},
      {"bottom right", 25, 24, {1, 1}},
      {"bottom left", 9, 24, {0, 1}},
  };
  for (const auto& corner : corners) {
    EXPECT_TRUE(this->HoldUntil(corner.x, corner.y, [&] { return quarter() == corner.quarter; }))
        << corner.square << ": outer corner at " << this->OuterCorner();
  }
  EXPECT_TRUE(this->HoldUntil(17, 16, [&] { return this->OuterCorner() == opened; }))
      << "centre: outer corner at " << this->OuterCorner() << ", opened at " << opened;
}

TYPED_TEST(DesktopTest, TheDesktopsCloseRequestAndEscapeEndTheGameWithinASecond) {
  const struct {
    const char* way;
    std::function<void()> end;
  } ways[] = {
      {"the desktop's close request", [this] { this->desktop_->Close(*this->x_, this->window_); }},
      {"Escape", [this] { this->x_->TapKey(XK_Escape); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_NO_FATAL_FAILURE(this->Start());
    way.end();
    EXPECT_EQ(this->game_->WaitForExit(Milliseconds(1000)), 0);
  }
}

// The desktop's scale reaches the game as Xft.dpi: the window opens at twice
// the size with the same fixed-size frame, the first screen in whole 2x2
// blocks of the game's own drawing, and it plays and ends as at 100 %. On
// Wayland the monitor is set to 200 % in GNOME's settings, and Xwayland's
// screen has the monitor's own 3840x2160 pixels.
template <typename Row>
class ScaledDesktopTest : public DesktopTest<Row> {};

using ScaledDesktops = ::testing::Types<ScaledRow<0>, ScaledRow<1>>;
TYPED_TEST_SUITE(ScaledDesktopTest, ScaledDesktops, DesktopNames);

TYPED_TEST(ScaledDesktopTest, WindowIsTwiceTheSizeSharpAndPlays) {
  this->scaledWidth_ = 1284;
  this->scaledHeight_ = 964;
  ASSERT_NO_FATAL_FAILURE(this->Start());
  int width = 0, height = 0;
  this->x_->ClientSize(this->window_, width, height);
  EXPECT_EQ(width, 1284);
  EXPECT_EQ(height, 964);
  const auto size = this->x_->Property(this->window_, "WM_NORMAL_HINTS", 9);
  ASSERT_EQ(size.size(), 9u);
  EXPECT_EQ((std::vector<unsigned long>(size.begin() + 5, size.end())),
            (std::vector<unsigned long>{1284, 964, 1284, 964}));

  const ScreenDifference difference = DifferenceFromFirstScreen(this->lastShot_);
  EXPECT_EQ(difference.count, 0) << "pixels differ, the first at (" << difference.firstX << ", "
                                 << difference.firstY << ")";
  const Screenshot whole = this->x_->Capture(this->window_, 1284, 964);
  ASSERT_EQ(whole.pixels.size(), 1284u * 964u);
  int split = 0;
  for (int y = 0; y < 964; y += 2) {
    for (int x = 0; x < 1284; x += 2) {
      const Colour colour = whole.At(x, y);
      split += whole.At(x + 1, y) != colour || whole.At(x, y + 1) != colour ||
               whole.At(x + 1, y + 1) != colour;
    }
  }
  EXPECT_EQ(split, 0) << "screen pixels not shown as 2x2 blocks";

  // On Wayland the compositor activates the new window a moment after it
  // maps, and a click that reaches the inactive window does not count. Now
  // and then mutter 48 and 50 at 200 % leave the new window inactive (5 runs
  // of 20 on Debian 13; the reason is not known yet, and the two-monitor row
  // checks that a new window opens active); this test is about the scale, so
  // there the desktop is asked to activate it, as a click through the
  // compositor would.
  const auto active = [&] { return this->x_->ActiveWindow() == this->window_; };
  if (!WaitUntil(active, Milliseconds(2000))) this->desktop_->Activate(*this->x_, this->window_);
  ASSERT_TRUE(WaitUntil(active, kReactionTimeout)) << "the window never became active";
  this->QuickClick(228, 267);
  EXPECT_TRUE(this->WaitForScreen(XInCentreCell)) << "a quick click left cell 5 empty";
  this->x_->TapKey(XK_Escape);
  EXPECT_EQ(this->game_->WaitForExit(Milliseconds(1000)), 0);
}

}  // namespace
