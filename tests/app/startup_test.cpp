// The program from its start to its first idle pass: titles, palette, border,
// window positions, the timing of the start and the whole first screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/startup.h"
#include "game/game_state.h"
#include "platform/core/font.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/footer.h"
#include "ui/layout.h"

namespace {

// The program run into the first pass of its main loop, with the settings
// that start-up itself stored.
class StartUpTest : public GameTest {
 protected:
  // Stops one millisecond into the first pass, before its 20 ms poll ends and the mouse is read,
  // so the tests see what start-up alone left behind. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(RunProgramUntil(kFirstPass + 1), kStoppedAtTime);
  }
};

TEST_F(StartUpTest, TitlesPaletteAndStateAfterStart) {
  // Both titles are expected in the order they were set: first the one with the project version,
  // then the plain name.
  EXPECT_EQ(WindowTitles(),
            (std::vector<std::string>{"Noughtcross " NC_PROJECT_VERSION, "Noughtcross"}));
  EXPECT_EQ(PaletteEntry(1), (Rgb{0, 40, 145}));
  EXPECT_EQ(PaletteEntry(3), (Rgb{0, 40, 145}));
  EXPECT_EQ(PaletteEntry(4), (Rgb{170, 0, 0}));
  EXPECT_EQ(PaletteEntry(6), (Rgb{105, 24, 109}));
  EXPECT_EQ(PaletteEntry(11), (Rgb{105, 60, 0}));
  EXPECT_EQ(PaletteEntry(13), (Rgb{198, 72, 0}));
  EXPECT_EQ(PaletteEntry(15), (Rgb{182, 182, 182}));

  EXPECT_EQ(flags.currentPlayer, 1);
  EXPECT_EQ(settings.player1Role, kRoleMe);
  EXPECT_EQ(settings.player2Role, kRoleComputer);
  EXPECT_EQ(settings.player1Mark, kMarkX);
  EXPECT_EQ(settings.player2Mark, kMarkO);
  EXPECT_EQ(settings.player1Level, kComfy);
  EXPECT_EQ(settings.player2Level, kComfy);
  EXPECT_EQ(settings.muted, kSoundOn);
  // The test does not expect a particular footer, only an index from 1 to kFooterCount.
  EXPECT_GE(footerIndex, 1);
  EXPECT_LE(footerIndex, kFooterCount);
  EXPECT_TRUE(PlayedCues().empty());
}

TEST_F(StartUpTest, BorderReadsTwoElevenZeroFromTheOutsideIn) {
  EXPECT_EQ(PixelAt(0, 0), 2);
  EXPECT_EQ(PixelAt(1, 1), 11);
  EXPECT_EQ(PixelAt(2, 2), 0);
  // At the bottom right the middle frame is the outermost one to be seen, because the outer
  // frame's sides at x 642 and y 482 fall off the screen.
  EXPECT_EQ(PixelAt(641, 481), 11);
  EXPECT_EQ(PixelAt(640, 480), 0);
  // These two corners still show the outer frame: its top side runs through the last column and
  // its left side through the last row, where the middle frame, starting at 1, does not reach.
  EXPECT_EQ(PixelAt(641, 0), 2);
  EXPECT_EQ(PixelAt(0, 481), 2);
}

TEST_F(StartUpTest, PickerPositionsAreComputedFromWhereTheWindowOpened) {
  // Both arrays run start, top left, top right, bottom right, bottom left, and the number in a
  // failure message counts in that order. By the sums in the next test these values fit a 1920 by
  // 1080 desktop: 1920 - 636 - 5 = 1279, 1080 - 284 - 213 = 583 and 1080 - 284 - 216 = 580.
  const WindowPosition expected[] = {{636, 284}, {4, 4}, {1279, 4}, {1279, 583}, {4, 580}};
  const WindowPosition actual[] = {startup.startPosition, startup.topLeftPosition,
                                   startup.topRightPosition, startup.bottomRightPosition,
                                   startup.bottomLeftPosition};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(actual[i].x, expected[i].x) << "position " << i;
    EXPECT_EQ(actual[i].y, expected[i].y) << "position " << i;
  }
  // Computing the positions must leave the window where it opened.
  int x, y;
  CurrentWindowPosition(x, y);
  EXPECT_EQ(x, 636);
  EXPECT_EQ(y, 284);
}

// Stands outside the fixture because the desktop and window must be set before the program starts,
// and the fixture has already run it by then.
TEST(StartUpPositions, AreNotClampedToTheDesktop) {
  ResetProgram();
  SetDesktopSize(800, 600);
  SetInitialWindowPosition(900, 700);
  ASSERT_EQ(RunProgramUntil(kFirstPass + 1), kStoppedAtTime);
  // The window opens beyond the desktop's edge, so the sums go negative: -105 here, then -313 and
  // -316. Any clamping would raise them to the desktop's edge.
  EXPECT_EQ(startup.topRightPosition.x, 800 - 900 - 5);
  EXPECT_EQ(startup.bottomRightPosition.y, 600 - 700 - 213);
  EXPECT_EQ(startup.bottomLeftPosition.y, 600 - 700 - 216);
}

TEST(StartUpTiming, FirstPassReadsTheMouseAfterTheStartPauses) {
  ResetProgram();
  // A mouse button never cuts a pause short: the button held on Quit from the
  // start is read by the first pass, 20 ms after it begins.
  ScheduleMouse(0, 510, 420, 1);
  EXPECT_EQ(RunHeadless(StartUp), 0);
  // The clock stands where the program ended, so this pins both the length of the start and the
  // poll of the first pass.
  EXPECT_EQ(VirtualNow(), kFirstPass + 20);
}

// A reference screen built from the layout's coordinates alone.
class ReferenceScreen {
 public:
  // Colour 13 is the screen's background; whatever is not painted afterwards must still show it.
  ReferenceScreen() { pixels_.fill(13); }

  // Both corners belong to the rectangle, as in places.h, hence the <= in the loops.
  void Fill(const Rect& r, int colour) {
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) Set(x, y, colour);
    }
  }
  void Frame(const Rect& r, int colour) {
    for (int x = r.x1; x <= r.x2; ++x) Set(x, r.y1, colour), Set(x, r.y2, colour);
    for (int y = r.y1; y <= r.y2; ++y) Set(r.x1, y, colour), Set(r.x2, y, colour);
  }
  // Rows and columns count from 1: row 27, column 60 starts at x 472, y 416. Every pixel of a
  // character's 8x16 cell is painted, so bg has to match the colour already beneath the text.
  void Text(int row, int column, const std::string& text, int fg, int bg) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int x0 = 8 * (column - 1 + static_cast<int>(i));
      const int y0 = 16 * (row - 1);
      // The cast keeps character codes above 127 from becoming negative indexes where char is
      // signed.
      const uint8_t code = static_cast<uint8_t>(text[i]);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Bit 7 of a font row is its leftmost pixel.
          Set(x0 + x, y0 + y, ((kFont8x16[code][y] >> (7 - x)) & 1) ? fg : bg);
        }
      }
    }
  }
  // Unlike Set, this does no bounds check; x and y must lie on the screen.
  uint8_t At(int x, int y) const { return pixels_[y * kScreenWidth + x]; }

 private:
  // Clipping is needed because the outer border is given with sides at 642 and 482, past the last
  // column and row.
  void Set(int x, int y, int colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
      pixels_[y * kScreenWidth + x] = static_cast<uint8_t>(colour);
    }
  }
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_;
};

TEST_F(StartUpTest, FirstScreenMatchesTheLayoutPixelForPixel) {
  // Later calls paint over earlier ones, so boxes come before the text on them. Coordinates and
  // colours are written out as numbers instead of taken from places.h, so that a changed constant
  // there shows up as a mismatch.
  ReferenceScreen ref;
  ref.Frame({0, 0, 642, 482}, 2);
  ref.Frame({1, 1, 641, 481}, 11);
  ref.Frame({2, 2, 640, 480}, 0);
  for (const Rect& square :
       {Rect{14, 13, 21, 20}, {22, 21, 29, 28}, {6, 5, 13, 12}, {6, 21, 13, 28}, {22, 5, 29, 12}}) {
    ref.Fill(square, 11);
    ref.Frame(square, 14);
  }
  // The footer and banner wording comes from the program's own tables, so only their place and
  // colours are checked. The footer must be looked up by the index this run chose.
  ref.Text(30, 2, kFooterTexts[footerIndex], 15, 13);
  ref.Text(4, 59, "Noughtcross Ver. 3", 15, 13);
  ref.Text(2, 7, kBannerLine, 15, 13);
  for (const Rect& bar :
       {Rect{161, 90, 163, 450}, {291, 90, 293, 450}, {40, 201, 420, 203}, {40, 331, 420, 333}}) {
    ref.Fill(bar, 1);
  }
  ref.Fill({450, 80, 627, 447}, 1);
  // The face is inset by two pixels on each side, which leaves the fill before it as the panel's
  // border.
  ref.Fill({452, 82, 625, 445}, 12);
  for (const Rect& box : {Rect{460, 90, 617, 135},
                          {460, 160, 617, 260},
                          {460, 288, 617, 388},
                          {460, 400, 617, 440}}) {
    ref.Fill(box, 15);
    ref.Frame(box, 4);
  }
  for (const Rect& button : {Rect{468, 412, 490, 432}, Rect{501, 412, 537, 432}}) {
    ref.Fill(button, 14);
    ref.Frame(button, 4);
  }
  ref.Text(27, 60, "GO", 1, 14);
  ref.Text(27, 64, "Quit", 1, 14);
  ref.Text(29, 75, "Mute", 0, 13);
  ref.Text(10, 59, "Player 1", 0, 12);
  ref.Text(18, 59, "Player 2", 0, 12);
  ref.Text(7, 61, "Select Players", 13, 15);
  ref.Text(8, 60, "Select GO = Start", 13, 15);

  struct RefButton {
    Rect rect;
    int row, column;
    const char* label;
    // True for the initial choices: Me, X and Comfy for Player 1, Computer, O and Comfy for Player
    // 2.
    bool selected;
  };
  const RefButton buttons[] = {
      {{468, 174, 490, 192}, 12, 60, "Me", true},
      {{501, 174, 529, 192}, 12, 64, "You", false},
      {{541, 174, 609, 192}, 12, 69, "Computer", false},
      {{501, 205, 529, 224}, 14, 65, "X", true},
      {{550, 205, 577, 224}, 14, 71, "O", false},
      {{468, 238, 506, 256}, 16, 60, "Eazy", false},
      {{517, 238, 562, 256}, 16, 66, "Comfy", true},
      {{572, 238, 609, 256}, 16, 73, "Hard", false},
      {{468, 301, 490, 320}, 20, 60, "Me", false},
      {{501, 301, 529, 320}, 20, 64, "You", false},
      {{541, 301, 609, 320}, 20, 69, "Computer", true},
      {{501, 332, 529, 352}, 22, 65, "X", false},
      {{550, 332, 577, 352}, 22, 71, "O", true},
      {{468, 366, 506, 384}, 24, 60, "Eazy", false},
      {{517, 366, 562, 384}, 24, 66, "Comfy", true},
      {{572, 366, 609, 384}, 24, 73, "Hard", false},
  };
  for (const RefButton& b : buttons) {
    ref.Fill(b.rect, b.selected ? 15 : 14);
    ref.Frame(b.rect, 4);
    // The text background repeats the button's fill, as the character cells would otherwise show
    // as a block of another colour.
    ref.Text(b.row, b.column, b.label, b.selected ? 0 : 1, b.selected ? 15 : 14);
  }

  int mismatches = 0;
  std::string first;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (PixelAt(x, y) == ref.At(x, y)) continue;
      // Counts every difference but describes only the first in reading order, so a shifted
      // element gives one failure with a place to look, not one for each pixel.
      if (mismatches++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(PixelAt(x, y)) + ", expected " + std::to_string(ref.At(x, y));
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first difference at " << first;
}

}  // namespace
