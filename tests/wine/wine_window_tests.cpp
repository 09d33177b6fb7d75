// The Windows build under Wine, in Xvfb: what its window shows, how it plays,
// how the picker moves it and how it ends.
#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "e2e/game_window_test.h"
#include "support/reference_screen.h"

namespace {

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// The program runs as the launcher's process, which carries its window.
class WineGameTest : public GameWindowTest {
 protected:
  void StartExe(const std::string& exe = NOUGHTCROSS_PATH) {
    game_ = std::make_unique<ProgramProcess>(
        exe, std::vector<EnvironmentChange>{{"DISPLAY", server_->Name()}}, WINE_PATH);
    window_ = x_->WaitForWindow("Noughtcross", game_->Pid(), kStartTimeout);
    ASSERT_NE(window_, None) << "no window titled \"Noughtcross\"; stderr: "
                             << game_->StandardError();
    ASSERT_TRUE(WaitForScreen(FirstScreenShown, kStartTimeout))
        << "the first screen never completed";
    // Wine leaves the keyboard focus of a framed window to the window
    // manager, and there is none here: give it as one would.
    Display* display = XOpenDisplay(server_->Name().c_str());
    ASSERT_NE(display, nullptr);
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    XCloseDisplay(display);
  }

  // Where the client area's top-left corner lies on the screen.
  Position ClientOrigin() {
    Position origin{};
    x_->ClientOrigin(window_, origin.x, origin.y);
    return origin;
  }

  bool MovesTo(const Position& target) {
    return WaitUntil([&] { return ClientOrigin() == target; }, kReactionTimeout);
  }
};

TEST_F(WineGameTest, FirstScreenIsTheGamesOwnDrawingPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  const ScreenDifference difference = DifferenceFromFirstScreen(lastShot_);
  EXPECT_EQ(difference.count, 0) << "pixels differ, the first at (" << difference.firstX << ", "
                                 << difference.firstY << ")";

  Display* display = XOpenDisplay(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  XWindowAttributes attributes;
  const bool read = XGetWindowAttributes(display, window_, &attributes);
  XCloseDisplay(display);
  ASSERT_TRUE(read);
  EXPECT_EQ(attributes.width, kClientWidth);
  EXPECT_EQ(attributes.height, kClientHeight);
  // Without a window manager the client area opens where the Linux build's does.
  EXPECT_EQ(ClientOrigin(), (Position{639, 299}));
  EXPECT_EQ(x_->Title(window_), "Noughtcross");
}

// The 32-bit values of a property of the window, as a window manager reads them.
std::vector<unsigned long> Property(const std::string& displayName, Window window, const char* name,
                                    long count) {
  std::vector<unsigned long> values;
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return values;
  Atom type;
  int format;
  unsigned long got, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False,
                         AnyPropertyType, &type, &format, &got, &remaining, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + got);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return values;
}

// Wine tells the window manager what the window's style allows: the same
// frame as the Linux build asks for, and a size that cannot change.
TEST_F(WineGameTest, WindowCanBeMovedMinimisedAndClosedButNotResized) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  constexpr unsigned long kFunctionsAndDecorations = 1 | 2;
  constexpr unsigned long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr unsigned long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  const auto motif = Property(server_->Name(), window_, "_MOTIF_WM_HINTS", 5);
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[0], kFunctionsAndDecorations);
  EXPECT_EQ(motif[1], kMoveMinimiseClose);
  EXPECT_EQ(motif[2], kBorderTitleMenuMinimise);

  // WM_NORMAL_HINTS: flags, four unused values, the smallest and the largest size.
  constexpr unsigned long kMinAndMaxSize = 16 | 32;
  const auto size = Property(server_->Name(), window_, "WM_NORMAL_HINTS", 9);
  ASSERT_EQ(size.size(), 9u);
  EXPECT_EQ(size[0] & kMinAndMaxSize, kMinAndMaxSize);
  EXPECT_EQ((std::vector<unsigned long>(size.begin() + 5, size.end())),
            (std::vector<unsigned long>{kClientWidth, kClientHeight, kClientWidth, kClientHeight}));
}

TEST_F(WineGameTest, ClickOnACellDrawsTheMarkAndTheComputerAnswers) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_F(WineGameTest, AZeroLengthClickOnACellPlaysIt) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  QuickClick(228, 267);
  EXPECT_TRUE(WaitForScreen(XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_F(WineGameTest, PickerSquaresPlaceTheOuterCorner) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  const Position start = ClientOrigin();
  const auto click = [&](int x, int y, const Position& target) {
    x_->MovePointer(window_, x, y);
    x_->SetButton(1, true);
    const bool moved = MovesTo(target);
    x_->SetButton(1, false);
    return moved;
  };
  // The top-left square puts the outer corner at (4, 4): the client area then
  // lies the frame's width and height further in.
  x_->MovePointer(window_, 9, 8);
  x_->SetButton(1, true);
  ASSERT_TRUE(WaitUntil([&] { return !(ClientOrigin() == start); }, kReactionTimeout));
  x_->SetButton(1, false);
  const Position frame{ClientOrigin().x - 4, ClientOrigin().y - 4};
  ASSERT_TRUE(frame.x >= 0 && frame.x < 32 && frame.y >= 0 && frame.y < 64) << "frame " << frame;

  // The other corners from the outer corner the window opened with.
  const Position outer{start.x - frame.x, start.y - frame.y};
  const struct {
    const char* square;
    int x, y;
    Position outer;
  } squares[] = {
      {"bottom right", 25, 24, {1920 - outer.x - 5, 1080 - outer.y - 213}},
      {"top right", 25, 8, {1920 - outer.x - 5, 4}},
      {"bottom left", 9, 24, {4, 1080 - outer.y - 216}},
      {"centre", 17, 16, outer},
  };
  for (const auto& square : squares) {
    const Position client{square.outer.x + frame.x, square.outer.y + frame.y};
    EXPECT_TRUE(click(square.x, square.y, client))
        << square.square << ": client area at " << ClientOrigin() << ", not " << client;
  }
}

// Typed characters reach the game: M mutes, and the "Mute" label turns colour 5.
TEST_F(WineGameTest, MKeyMutesAndUnmutes) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  const auto mutedLabelPixels = [](const Screenshot& shot) {
    int count = 0;
    for (int y = 448; y <= 463; ++y) {
      for (int x = 592; x <= 623; ++x) count += shot.At(x, y) == kPalette[5];
    }
    return count;
  };
  EXPECT_EQ(mutedLabelPixels(lastShot_), 0);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& shot) { return mutedLabelPixels(shot) > 20; }))
      << "not muted";
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& shot) { return mutedLabelPixels(shot) == 0; }))
      << "not unmuted";
}

TEST_F(WineGameTest, EscapeTheCloseButtonAndQuitEndWithStatusZero) {
  const struct {
    const char* way;
    std::function<void()> end;
  } ways[] = {
      {"Escape", [&] { x_->TapKey(XK_Escape); }},
      // Wine turns the window manager's request into WM_CLOSE.
      {"the close button", [&] { x_->SendDeleteWindow(window_); }},
      {"Quit",
       [&] {
         x_->MovePointer(window_, 518, 424);
         x_->SetButton(1, true);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_NO_FATAL_FAILURE(StartExe());
    way.end();
    EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
    x_->SetButton(1, false);
  }
}

// A folder whose name is not in any ANSI code page: the program finds its
// folder as UTF-8 and builds its cue paths from it, though no cue is there.
TEST_F(WineGameTest, TheExeAloneInAFolderPlaysAndEnds) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::path(testing::TempDir()) /
      fs::u8path("noughtcross-\xce\xa9\xe2\x80\x94\xe6\xbc\xa2-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(NOUGHTCROSS_PATH, folder / "noughtcross.exe");

  ASSERT_NO_FATAL_FAILURE(StartExe((folder / "noughtcross.exe").string()));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  fs::remove_all(folder);
}

}  // namespace
