// The game in its real window, whichever system it is built for: what the
// window shows and asks of the window manager, how the picker moves it, how
// the pointer and the keyboard play, and every way out.
#include <X11/keysym.h>

#include <functional>
#include <vector>

#include "e2e/window_suite.h"
#include "support/reference_screen.h"

namespace {

// Where the window opens on the 1920x1080 screen without a window manager.
constexpr Position kOpening{639, 299};

// StartGame waits for the Comfy label, the first screen's last drawing; on a
// slow machine (the game under qemu-user) the window may show it before the
// rest of the screen.
bool FirstScreenComplete(const Screenshot& shot) {
  return DifferenceFromFirstScreen(shot).count == 0;
}

TEST_P(WindowSuiteTest, FirstScreenIsTheGamesOwnDrawingInItsPalette) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  WaitForScreen(FirstScreenComplete);
  const Screenshot shot = lastShot_;
  const ScreenDifference difference = DifferenceFromFirstScreen(shot);
  EXPECT_EQ(difference.count, 0) << "pixels differ, the first at (" << difference.firstX << ", "
                                 << difference.firstY << ")";

  // The headless drawing is the game's own: the layout's colours at their places.
  for (const Sample& sample : kFirstScreenSamples) {
    EXPECT_EQ(shot.At(sample.x, sample.y), kPalette[sample.colour])
        << sample.what << " at (" << sample.x << ", " << sample.y << ")";
  }

  int width = 0, height = 0;
  x_->ClientSize(window_, width, height);
  EXPECT_EQ(width, kClientWidth);
  EXPECT_EQ(height, kClientHeight);
  EXPECT_EQ(ClientOrigin(), kOpening);
  EXPECT_EQ(x_->Title(window_), "Noughtcross");
}

// Both builds tell the window manager the same: a frame that allows moving,
// minimising and closing, and a size that cannot change.
TEST_P(WindowSuiteTest, WindowCanBeMovedMinimisedAndClosedButNotResized) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  constexpr unsigned long kFunctionsAndDecorations = 1 | 2;
  constexpr unsigned long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr unsigned long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  const auto motif = x_->Property(window_, "_MOTIF_WM_HINTS", 5);
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[0], kFunctionsAndDecorations);
  EXPECT_EQ(motif[1], kMoveMinimiseClose);
  EXPECT_EQ(motif[2], kBorderTitleMenuMinimise);

  // WM_NORMAL_HINTS: flags, four unused values, the smallest and the largest size.
  constexpr unsigned long kMinAndMaxSize = 16 | 32;
  const auto size = x_->Property(window_, "WM_NORMAL_HINTS", 9);
  ASSERT_EQ(size.size(), 9u);
  EXPECT_EQ(size[0] & kMinAndMaxSize, kMinAndMaxSize);
  EXPECT_EQ((std::vector<unsigned long>(size.begin() + 5, size.end())),
            (std::vector<unsigned long>{kClientWidth, kClientHeight, kClientWidth, kClientHeight}));
}

TEST_P(WindowSuiteTest, PickerSquaresPlaceTheOuterCorner) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const Position start = ClientOrigin();
  const auto movesTo = [&](int x, int y, const std::function<bool(const Position&)>& arrived) {
    x_->MovePointer(window_, x, y);
    x_->SetButton(1, true);
    const bool moved = WaitUntil([&] { return arrived(ClientOrigin()); }, kReactionTimeout);
    x_->SetButton(1, false);
    return moved;
  };
  // The top-left square puts the outer corner at (4, 4): the client area then
  // lies the frame's width and height further in.
  ASSERT_TRUE(movesTo(9, 8, [&](const Position& client) { return !(client == start); }));
  const Position frame{ClientOrigin().x - 4, ClientOrigin().y - 4};
  if (launcher_.framed) {
    ASSERT_TRUE(frame.x >= 0 && frame.x < 32 && frame.y >= 0 && frame.y < 64) << "frame " << frame;
  } else {
    ASSERT_EQ(frame, (Position{0, 0})) << "the outer corner is not at (4, 4)";
  }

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
    EXPECT_TRUE(movesTo(square.x, square.y, [&](const Position& at) { return at == client; }))
        << square.square << ": client area at " << ClientOrigin() << ", not " << client;
  }
}

TEST_P(WindowSuiteTest, ClickOnTheCentreCellDrawsAnXAndTheComputerAnswers) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_P(WindowSuiteTest, AZeroLengthClickOnACellPlaysIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  QuickClick(228, 267);
  EXPECT_TRUE(WaitForScreen(XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_P(WindowSuiteTest, ClickOnARoleButtonSelectsIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const bool selected = ClickUntil(515, 183, [](const Screenshot& shot) {
    return shot.At(502, 175) == kPalette[15] && shot.At(469, 175) == kPalette[14];
  });
  EXPECT_TRUE(selected) << "Player 1 You face " << lastShot_.At(502, 175) << ", Me face "
                        << lastShot_.At(469, 175);
}

// Typed characters reach the game: M mutes, and the "Mute" label turns colour 5.
TEST_P(WindowSuiteTest, MKeyTogglesTheMuteLabelColour) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(WaitForScreen(FirstScreenComplete)) << "the first screen is not shown whole";
  const std::vector<Position> glyph = MuteLabelGlyph(lastShot_);
  ASSERT_GT(glyph.size(), 20u);
  EXPECT_TRUE(GlyphIn(glyph, 0)(lastShot_)) << "sound on: black label";

  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(GlyphIn(glyph, 5))) << "muted with M: label in colour 5";
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(GlyphIn(glyph, 0))) << "sound on again: black label";
}

TEST_P(WindowSuiteTest, EscapeTheCloseButtonAndQuitEndWithStatusZeroAndNothingOnStandardError) {
  const struct {
    const char* way;
    std::function<void()> end;
  } ways[] = {
      {"Escape", [&] { x_->TapKey(XK_Escape); }},
      // What a window manager sends; Wine turns it into WM_CLOSE.
      {"the close button", [&] { x_->SendDeleteWindow(window_); }},
      {"Quit",
       [&] {
         x_->MovePointer(window_, 518, 424);
         x_->SetButton(1, true);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    way.end();
    EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
    x_->SetButton(1, false);
    EXPECT_EQ(game_->StandardError(), "");
  }
}

}  // namespace
