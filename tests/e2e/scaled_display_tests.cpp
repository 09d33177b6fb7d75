// The real program on a 3840x2160 display whose desktop publishes its scale
// as Xft.dpi in the resource database, as the settings daemons do.
#include <X11/keysym.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/game_window_test.h"
#include "support/reference_screen.h"

namespace {

constexpr int kDisplayWidth = 3840, kDisplayHeight = 2160;

class ScaledDisplayTest : public GameWindowTest {
 protected:
  static void SetUpTestSuite() { server_ = new XvfbServer(24, kDisplayWidth, kDisplayHeight); }
  void TearDown() override {
    x_->SetResources(std::nullopt);
    GameWindowTest::TearDown();
  }
  // The client area's size as the server has it.
  std::pair<int, int> ClientSize() {
    int width = 0, height = 0;
    x_->ClientSize(window_, width, height);
    return {width, height};
  }
  // The smallest and the largest size the window asks the window manager for.
  std::pair<std::pair<long, long>, std::pair<long, long>> SizeHints() {
    const std::vector<unsigned long> hints = x_->Property(window_, "WM_NORMAL_HINTS", 9);
    if (hints.size() < 9) return {};
    return {{static_cast<long>(hints[5]), static_cast<long>(hints[6])},
            {static_cast<long>(hints[7]), static_cast<long>(hints[8])}};
  }
  void Expect(int width, int height) {
    scaledWidth_ = width;
    scaledHeight_ = height;
  }
};

// An XSETTINGS manager that publishes Xft/DPI alone, for as long as it lives.
class XSettingsManager {
 public:
  XSettingsManager(const std::string& displayName, int dpi)
      : display_(XOpenDisplay(displayName.c_str())) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    SetDpi(dpi);
    const Atom selection = XInternAtom(display_, "_XSETTINGS_S0", False);
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    // A new manager tells the clients that listen on the root window.
    XEvent announcement{};
    announcement.xclient.type = ClientMessage;
    announcement.xclient.window = DefaultRootWindow(display_);
    announcement.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    announcement.xclient.format = 32;
    announcement.xclient.data.l[0] = CurrentTime;
    announcement.xclient.data.l[1] = static_cast<long>(selection);
    announcement.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, DefaultRootWindow(display_), False, StructureNotifyMask, &announcement);
    XSync(display_, False);
  }
  ~XSettingsManager() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XSettingsManager(const XSettingsManager&) = delete;
  XSettingsManager& operator=(const XSettingsManager&) = delete;

  // Little-endian: serial, one setting: an integer named Xft/DPI, dpi x 1024.
  void SetDpi(int dpi) {
    std::vector<unsigned char> data = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 7, 0};
    for (const char c : std::string("Xft/DPI")) data.push_back(static_cast<unsigned char>(c));
    data.push_back(0);
    data.insert(data.end(), {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(dpi * 1024 >> 8 * i));
    const Atom settings = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
    XChangeProperty(display_, window_, settings, settings, 8, PropModeReplace, data.data(),
                    static_cast<int>(data.size()));
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_ = None;
};

// Each game pixel a 2x2 block of the window's at 200 %.
bool WholeBlocks(const Screenshot& shot) {
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = 0; x < shot.width; x += 2) {
      const Colour colour = shot.At(x, y);
      if (shot.At(x + 1, y) != colour || shot.At(x, y + 1) != colour ||
          shot.At(x + 1, y + 1) != colour) {
        return false;
      }
    }
  }
  return true;
}

// The window opens at the scale the desktop publishes, centred, whole on the
// display; values that make no sense give 100 %, a scale too large for the
// display the largest that fits. Below 125 % (a font DPI raised a little) the
// window shows the game's pixels as they are.
TEST_F(ScaledDisplayTest, WindowOpensAtTheDesktopsScale) {
  const struct {
    std::optional<std::string> resources;
    int width, height;
  } cases[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t192\n", 1284, 964},
      {"Xft.dpi:\t144\n", 963, 723},
      {"Xft.dpi:\t110\n", 642, 482},
      {"Xft.dpi:\t100\n", 642, 482},
      {std::nullopt, 642, 482},
      {"Xcursor.size:\t48\n", 642, 482},
      {"Xft.dpi:\tabc\n", 642, 482},
      {"Xft.dpi:\t-192\n", 642, 482},
      {"Xft.dpi:\t100000\n", 2749, 2064},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resources.value_or("no resources"));
    x_->SetResources(c.resources);
    Expect(c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(ClientSize(), std::make_pair(c.width, c.height));
    const std::pair<long, long> size{c.width, c.height};
    EXPECT_EQ(SizeHints(), std::make_pair(size, size)) << "the window can be resized";
    int x = 0, y = 0;
    x_->ClientOrigin(window_, x, y);
    EXPECT_EQ(x, (kDisplayWidth - c.width) / 2);
    EXPECT_EQ(y, (kDisplayHeight - c.height) / 2);
    if (c.width == kClientWidth) {
      const ScreenDifference difference =
          DifferenceFromFirstScreen(x_->Capture(window_, kClientWidth, kClientHeight));
      EXPECT_EQ(difference.count, 0)
          << "first at (" << difference.firstX << ", " << difference.firstY << ")";
    }
    x_->TapKey(XK_Escape);
    EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  }
}

// At 200 % the first screen shows in whole 2x2 blocks; a zero-length click
// plays a cell, the picker's squares move the window by the positions worked
// out for its real size, and Escape ends the game.
TEST_F(ScaledDisplayTest, At200PercentTheGameIsSharpAndPlays) {
  x_->SetResources("Xft.dpi:\t192\n");
  Expect(1284, 964);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const Screenshot whole = x_->Capture(window_, 1284, 964);
  ASSERT_EQ(whole.pixels.size(), 1284u * 964u);
  EXPECT_TRUE(WholeBlocks(whole));
  EXPECT_EQ(Capture().At(100, 120), kPalette[13]) << "background in cell 1";
  EXPECT_EQ(Capture().At(162, 100), kPalette[1]) << "grid bar";

  QuickClick(228, 267);
  EXPECT_TRUE(WaitForScreen(XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";

  // Opened at (1278, 598): the corners are worked out from the 3840x2160
  // display and that position.
  const struct {
    const char* square;
    int x, y;
    int targetX, targetY;
  } clicks[] = {
      {"top left", 9, 8, 4, 4},      {"bottom right", 25, 24, 2557, 1349},
      {"top right", 25, 8, 2557, 4}, {"bottom left", 9, 24, 4, 1346},
      {"centre", 17, 16, 1278, 598},
  };
  for (const auto& click : clicks) {
    x_->MovePointer(window_, ScaledX(click.x), ScaledY(click.y));
    x_->SetButton(1, true);
    int x = 0, y = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          x_->ClientOrigin(window_, x, y);
          return x == click.targetX && y == click.targetY;
        },
        kReactionTimeout))
        << click.square << ": window at (" << x << ", " << y << ")";
    x_->SetButton(1, false);
  }
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

// The desktop's scale changed while the game runs: the window takes the new
// size and shows the screen sharp in it, and goes back when the scale does.
TEST_F(ScaledDisplayTest, AChangedScaleResizesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_EQ(ClientSize(), std::make_pair(642, 482));

  x_->SetResources("Xft.dpi:\t192\n");
  EXPECT_TRUE(
      WaitUntil([&] { return ClientSize() == std::make_pair(1284, 964); }, kReactionTimeout));
  const std::pair<long, long> size{1284, 964};
  EXPECT_EQ(SizeHints(), std::make_pair(size, size)) << "the window can be resized";
  Expect(1284, 964);
  EXPECT_TRUE(WaitForScreen(FirstScreenShown));
  EXPECT_TRUE(WholeBlocks(x_->Capture(window_, 1284, 964)));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";

  x_->SetResources(std::nullopt);
  EXPECT_TRUE(
      WaitUntil([&] { return ClientSize() == std::make_pair(642, 482); }, kReactionTimeout));
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

// Without Xft.dpi in the resource database the XSETTINGS manager's Xft/DPI
// counts: from a manager that starts while the game runs, with its new values,
// until it ends; Xft.dpi, while there, wins.
TEST_F(ScaledDisplayTest, XSettingsGivesTheScaleWhereTheResourceDatabaseDoesNot) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(ClientSize(), std::make_pair(642, 482));
  auto manager = std::make_unique<XSettingsManager>(DisplayName(), 192);
  const auto resized = [&](int width, int height) {
    return WaitUntil([&] { return ClientSize() == std::make_pair(width, height); },
                     kReactionTimeout);
  };
  EXPECT_TRUE(resized(1284, 964)) << "a new manager";
  manager->SetDpi(144);
  EXPECT_TRUE(resized(963, 723)) << "a new value";
  x_->SetResources("Xft.dpi:\t96\n");
  EXPECT_TRUE(resized(642, 482)) << "Xft.dpi in the resource database";
  x_->SetResources(std::nullopt);
  EXPECT_TRUE(resized(963, 723)) << "no more Xft.dpi";
  manager.reset();
  EXPECT_TRUE(resized(642, 482)) << "the manager ended";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

}  // namespace
