// Lines, boxes and circles against worked examples: every case
// compares the whole screen with the pixels it should paint.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform_test.h"

namespace {

using DrawingTest = PlatformTest;
using PixelRule = std::function<bool(int x, int y)>;

constexpr int kInk = 9;

// Counts the pixels where the screen and the rule disagree about kInk.
int Mismatches(const PixelRule& painted) {
  // Missing ink and stray ink both count, so a result of 0 means the whole screen matches. A pixel
  // of another colour counts as unpainted.
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) wrong += (PixelAt(x, y) == kInk) != painted(x, y);
  }
  return wrong;
}

// Both edges belong to the box: Contains has to accept x == right and y == bottom, or those two
// sides would drop out of the rule. The box is captured by value because the returned rule
// outlives this call.
PixelRule Outline(PixelBox r) {
  return [r](int x, int y) {
    return r.Contains(x, y) && (x == r.left || x == r.right || y == r.top || y == r.bottom);
  };
}

PixelRule Filled(PixelBox r) {
  return [r](int x, int y) { return r.Contains(x, y); };
}

// The corners are handed to the drawing call as they stand, in whatever order and even off the
// screen; the rule describes the pixels left after ordering and clipping.
struct BoxCase {
  std::string name;
  int x1, y1, x2, y2;
  PixelRule painted;
};

TEST_F(DrawingTest, DrawBoxPaintsTheClippedEdges) {
  // An edge that lies off the screen is dropped, not moved to the border. For 0,0 to 642,482 the
  // right edge would be column 642 and the bottom edge row 482, each one past the last, so just
  // row 0 and column 0 are painted.
  const BoxCase cases[] = {
      {"whole screen box past the border: top row and left column only", 0, 0, 642, 482,
       [](int x, int y) { return x == 0 || y == 0; }},
      {"inset box: all four edges", 2, 2, 640, 480, Outline({2, 2, 640, 480})},
      {"corners bottom-right first", 640, 480, 2, 2, Outline({2, 2, 640, 480})},
      {"corners top-right and bottom-left", 640, 2, 2, 480, Outline({2, 2, 640, 480})},
      {"last row and column of the screen", 0, 0, 641, 481, Outline({0, 0, 641, 481})},
      {"off the top-left: bottom and right edges cut", -5, -5, 10, 10,
       [](int x, int y) { return (x == 10 && y <= 10) || (y == 10 && x <= 10); }},
      {"wholly off the screen", 700, 10, 800, 20, [](int, int) { return false; }},
      {"a single pixel", 5, 7, 5, 7, [](int x, int y) { return x == 5 && y == 7; }},
      {"a flat box is one run", 3, 9, 20, 9, Filled({3, 9, 20, 9})},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Mismatches looks at the whole screen, so ink left by the previous case would count as wrong.
    ResetScreen();
    DrawBox(c.x1, c.y1, c.x2, c.y2, kInk);
    EXPECT_EQ(Mismatches(c.painted), 0);
  }
}

TEST_F(DrawingTest, FillBoxPaintsTheSamePixelsWhateverTheCornerOrder) {
  // Here clipping cuts the area instead of dropping edges: 600,450 to 700,500 still fills up to
  // column 641 and row 481, and -10,-10 to 5,5 fills from 0,0.
  const BoxCase cases[] = {
      {"top-left first", 10, 20, 30, 40, Filled({10, 20, 30, 40})},
      {"bottom-right first", 30, 40, 10, 20, Filled({10, 20, 30, 40})},
      {"top-right first", 30, 20, 10, 40, Filled({10, 20, 30, 40})},
      {"past the top-left corner", -10, -10, 5, 5, Filled({0, 0, 5, 5})},
      {"past the bottom-right corner", 600, 450, 700, 500, Filled({600, 450, 641, 481})},
      {"the whole screen and more", -1, -1, 642, 482, Filled({0, 0, 641, 481})},
      {"wholly off the screen", -20, 5, -1, 9, [](int, int) { return false; }},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScreen();
    FillBox(c.x1, c.y1, c.x2, c.y2, kInk);
    EXPECT_EQ(Mismatches(c.painted), 0);
  }
}

TEST_F(DrawingTest, OnlyTheLowEightBitsOfAColourCount) {
  FillBox(0, 0, 3, 3, 0x100 + kInk);
  DrawLine(10, 10, 20, 10, 0x300 + kInk);
  // Both ends are included: the box covers 0 to 3 each way, 4 * 4 = 16 pixels, and the line covers
  // x 10 to 20, 11 pixels. They don't overlap, so the counts add up. 0x109 and 0x309 both have to
  // come out as 9.
  EXPECT_EQ(CountPixels(kInk), 16 + 11);
}

TEST_F(DrawingTest, DrawLineIncludesBothEndsAndStepsAlongTheLongerAxis) {
  struct LineCase {
    int x1, y1, x2, y2;
  };
  // Most lines appear in both directions, because stepping code can fail for just one sign of dx
  // or dy. The slopes cover horizontal, vertical, diagonal, shallow and steep.
  const LineCase cases[] = {
      {10, 10, 100, 10}, {100, 10, 10, 10}, {50, 5, 50, 300},  {50, 300, 50, 5},
      {0, 0, 100, 100},  {100, 100, 0, 0},  {10, 20, 200, 77}, {200, 77, 10, 20},
      {10, 20, 67, 400}, {67, 400, 10, 20}, {0, 481, 641, 0},  {320, 240, 321, 470},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
    ResetScreen();
    DrawLine(c.x1, c.y1, c.x2, c.y2, kInk);
    EXPECT_EQ(PixelAt(c.x1, c.y1), kInk);
    EXPECT_EQ(PixelAt(c.x2, c.y2), kInk);
    const int dx = std::abs(c.x2 - c.x1);
    const int dy = std::abs(c.y2 - c.y1);
    // One pixel for each step plus the starting one: (10,20)-(200,77) has dx 190 and dy 57, so 191
    // pixels.
    EXPECT_EQ(CountPixels(kInk), std::max(dx, dy) + 1);
    // Exactly one pixel on each step of the longer axis, inside the bounding box.
    const PixelBox box{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                       std::max(c.y1, c.y2)};
    // Each step must hold exactly one pixel within the bounding box. Together with the total
    // above, this leaves no ink over for anywhere outside the box.
    for (int step = 0; step <= std::max(dx, dy); ++step) {
      int found = 0;
      for (int other = 0; other <= std::min(dx, dy); ++other) {
        // `step` follows the longer axis and `other` searches across the shorter one. When dx
        // equals dy, x is taken as the longer axis.
        const int x = dx >= dy ? box.left + step : box.left + other;
        const int y = dx >= dy ? box.top + other : box.top + step;
        found += PixelAt(x, y) == kInk;
      }
      EXPECT_EQ(found, 1) << "step " << step;
    }
  }
}

// Clipping must not bend or shift a line: the diagonal from -100,-100 to 2000,2000 still has to
// hit exactly the pixels with x == y, down to 481,481 where it leaves the screen.
TEST_F(DrawingTest, DrawLineIsClippedToTheScreen) {
  DrawLine(-10, 5, 700, 5, kInk);
  DrawLine(7, -30, 7, 900, kInk);
  DrawLine(-100, -100, 2000, 2000, kInk);
  EXPECT_EQ(Mismatches([](int x, int y) { return y == 5 || x == 7 || x == y; }), 0);
}

TEST_F(DrawingTest, DrawCircleIsAClosedOutlineOfTheRadius) {
  constexpr int cx = 320, cy = 240, r = 50;
  DrawCircle(cx, cy, r, kInk);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (PixelAt(x, y) != kInk) continue;
      const double distance = std::hypot(x - cx, y - cy);
      // This bounds where ink may lie but would pass with gaps, or with no ink at all; the checks
      // below cover those.
      EXPECT_NEAR(distance, r, 1.0) << "pixel " << x << "," << y;
    }
  }
  // The four ends of the axes, and a pixel above and below every column it spans.
  for (auto [x, y] : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}}) {
    EXPECT_EQ(PixelAt(x, y), kInk) << x << "," << y;
  }
  // The centre row belongs to both halves, so in the outermost columns, x 270 and 370, the single
  // pixel on the axis is enough for both checks.
  for (int x = cx - r; x <= cx + r; ++x) {
    EXPECT_FALSE(ColoursIn({x, cy - r, x, cy}).count(kInk) == 0) << "upper half, x " << x;
    EXPECT_FALSE(ColoursIn({x, cy, x, cy + r}).count(kInk) == 0) << "lower half, x " << x;
  }
  // Symmetric about both axes.
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      ASSERT_EQ(PixelAt(cx + dx, cy + dy), PixelAt(cx - dx, cy + dy));
      ASSERT_EQ(PixelAt(cx + dx, cy + dy), PixelAt(cx + dx, cy - dy));
    }
  }
}

TEST_F(DrawingTest, DrawCircleSkipsPixelsOffTheScreen) {
  // With its centre in a screen corner, only a quarter of the circle is visible. The second one
  // meets the screen's edges at 641 - 50 = 591 and 481 - 50 = 431.
  DrawCircle(0, 0, 50, kInk);
  DrawCircle(641, 481, 50, kInk);
  EXPECT_GT(CountPixels(kInk), 0);
  EXPECT_EQ(PixelAt(50, 0), kInk);
  EXPECT_EQ(PixelAt(0, 50), kInk);
  EXPECT_EQ(PixelAt(591, 481), kInk);
  EXPECT_EQ(PixelAt(641, 431), kInk);
  // Radius 0 still paints the centre pixel. Pixel 3,3 lies about 4 pixels from the first circle's
  // centre, well inside its outline, so the ink found there comes from this call.
  DrawCircle(3, 3, 0, kInk);
  EXPECT_EQ(PixelAt(3, 3), kInk);
}

}  // namespace
