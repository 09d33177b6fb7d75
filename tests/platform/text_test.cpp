// The text grid: cells, colours, grid and view, cursor moves.
#include <string>

#include "platform/core/font.h"
#include "platform_test.h"

namespace {

class TextTest : public PlatformTest {
 protected:
  void SetUp() override {
    // The base goes first because it resets the backend and opens the screen; the text grid is
    // then set on that screen.
    PlatformTest::SetUp();
    SetTextGrid(80, 30);
  }
};

void ExpectCursorAt(int row, int column) {
  const TextState text = CurrentTextState();
  EXPECT_EQ(text.cursorRow, row);
  EXPECT_EQ(text.cursorColumn, column);
}

TEST_F(TextTest, TwoCharactersPaintExactlyTheirTwoCells) {
  SetTextColour(1, 14);
  MoveCursor(27, 60);
  PrintText("XO", false);

  // Rows and columns count from 1 and cells are 8 by 16 pixels, so column 60 starts at 59 * 8 =
  // 472 and row 27 at 26 * 16 = 416. Two cells reach to 487 and 431.
  const PixelBox cells{472, 416, 487, 431};
  EXPECT_EQ(ColoursIn(cells), (std::set<int>{1, 14}));
  EXPECT_EQ(CountPixels(1) + CountPixels(14), 16 * 16);  // nothing outside the cells
  ExpectCursorAt(27, 62);

  // Each pixel is the glyph's bit: foreground where set, background elsewhere.
  const std::string text = "XO";
  for (int i = 0; i < 2; ++i) {
    for (int row = 0; row < 16; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit of a glyph row is its leftmost pixel. The cast keeps characters above
        // 127 from becoming negative indices.
        const bool set = kFont8x16[static_cast<uint8_t>(text[i])][row] & (0x80 >> bit);
        ASSERT_EQ(PixelAt(472 + 8 * i + bit, 416 + row), set ? 1 : 14)
            << "char " << i << " row " << row << " bit " << bit;
      }
    }
  }
}

TEST_F(TextTest, CellsAreOpaque) {
  FillBox(0, 0, 641, 481, 4);
  SetTextColour(0x100 + 2, 0x200 + 3);  // only the low 8 bits count
  MoveCursor(1, 1);
  // The NUL is built with a count because a literal would end at it. It has to paint a full cell
  // of background, not end the text or leave the old pixels.
  PrintText(std::string(1, '\0') + "\xDB", false);  // blank, then the full block
  EXPECT_EQ(ColoursIn({0, 0, 7, 15}), (std::set<int>{3}));
  EXPECT_EQ(ColoursIn({8, 0, 15, 15}), (std::set<int>{2}));
  // The first pixels to the right of the two cells and below them keep the old fill.
  EXPECT_EQ(PixelAt(16, 0), 4);
  EXPECT_EQ(PixelAt(0, 16), 4);
}

TEST_F(TextTest, NewlineGoesToColumnOneOfTheNextRow) {
  MoveCursor(5, 10);
  PrintText("abc", true);
  ExpectCursorAt(6, 1);
  // Even an empty text moves the cursor when the newline is asked for.
  PrintText("", true);
  ExpectCursorAt(7, 1);
}

TEST_F(TextTest, SetTextGridSelectsSixteenPixelCellsAndClears) {
  // Starts from the 60-row grid with 8-pixel cells, so that the switch to 30 rows is visible.
  ResetScreen();
  TextState text = CurrentTextState();
  EXPECT_EQ(text.columns, 80);
  EXPECT_EQ(text.rows, 60);
  EXPECT_EQ(text.cellHeight, 8);
  EXPECT_EQ(text.foreground, 15);
  EXPECT_EQ(text.background, 0);

  SetTextColour(15, 3);
  SetTextView(5, 20);
  MoveCursor(9, 9);
  DrawLine(0, 0, 641, 481, 7);
  SetTextGrid(80, 30);

  // The grid covers only 640 by 480 of the 642 by 482 pixels, yet the clearing reaches the two
  // columns and two rows beyond it.
  EXPECT_EQ(CountPixels(3), kScreenWidth * kScreenHeight);  // the border pixels too
  text = CurrentTextState();
  EXPECT_EQ(text.columns, 80);
  EXPECT_EQ(text.rows, 30);
  EXPECT_EQ(text.cellWidth, 8);
  EXPECT_EQ(text.cellHeight, 16);
  EXPECT_EQ(text.viewTop, 1);
  EXPECT_EQ(text.viewBottom, 30);
  ExpectCursorAt(1, 1);
}

TEST_F(TextTest, ClearScreenPaintsTheBackgroundAndHomesToTheViewTop) {
  SetTextView(4, 30);
  MoveCursor(12, 40);
  SetTextColour(2, 6);
  ClearScreen();
  // The view limits where the cursor goes home to, not what is painted: rows 1 to 3 above it are
  // cleared as well.
  EXPECT_EQ(CountPixels(6), kScreenWidth * kScreenHeight);
  ExpectCursorAt(4, 1);
}

TEST_F(TextTest, SetTextViewMovesTheCursorToItsTop) {
  MoveCursor(10, 10);
  SetTextView(1, 30);
  ExpectCursorAt(1, 1);
  SetTextView(6, 12);
  ExpectCursorAt(6, 1);
}

TEST_F(TextTest, MoveCursorIgnoresPositionsOutOfRange) {
  SetTextView(5, 20);
  struct Case {
    int row, column;
    bool moves;
  };
  // The limits are the view's rows 5 to 20 and the grid's columns 1 to 80. Rows 4 and 21 exist in
  // the grid but are still refused.
  const Case cases[] = {
      {5, 1, true},   {20, 80, true}, {12, 40, true}, {31, 10, false}, {10, 81, false},
      {0, 10, false}, {10, 0, false}, {4, 1, false},  {21, 1, false},  {-1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    // Puts the cursor at a known place inside the view, so that an ignored move can be told from
    // one that was carried out.
    MoveCursor(7, 7);
    MoveCursor(c.row, c.column);
    if (c.moves) {
      ExpectCursorAt(c.row, c.column);
    } else {
      ExpectCursorAt(7, 7);
    }
  }
}

TEST_F(TextTest, TextPastTheGridIsClippedSafely) {
  SetTextColour(1, 2);
  MoveCursor(30, 79);
  PrintText("ABCDEFG", true);  // two cells fit; the newline is past the bottom row
  PrintText("HIJ", true);
  // Only columns 79 and 80 of row 30 may be painted, 2 * 8 * 16 = 256 pixels, whatever the second
  // text does. Their area starts at x = 78 * 8 = 624 and y = 29 * 16 = 464.
  EXPECT_EQ(CountPixels(1) + CountPixels(2), 2 * 8 * 16);
  EXPECT_EQ(ColoursIn({624, 464, 639, 479}), (std::set<int>{1, 2}));
  // The border right of and below the grid keeps colour 0, so nothing spills past column 80 or row
  // 30.
  EXPECT_EQ(ColoursIn({640, 0, 641, 481}), (std::set<int>{0}));
  EXPECT_EQ(ColoursIn({0, 480, 641, 481}), (std::set<int>{0}));
}

}  // namespace
