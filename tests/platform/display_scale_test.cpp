// The window's size on a scaled display and the pointer's way back to screen
// pixels, as both backends use them.
#include "platform/core/display_scale.h"

#include <gtest/gtest.h>

#include <ostream>

// googletest finds this printer by argument-dependent lookup, so it stays outside the unnamed
// namespace; without it a failed comparison would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PixelSize& size) {
  return out << size.width << "x" << size.height;
}

std::ostream& operator<<(std::ostream& out, const PixelPoint& point) {
  return out << "(" << point.x << ", " << point.y << ")";
}

namespace {

// Below 125 % the screen shows 1:1: a font DPI of 100 or 110 would otherwise
// smear every pixel by a step of 1.04 or 1.15.
TEST(DisplayScaleTest, ClientAreaIsTheScreenTimesDpiOver96RoundedFrom125Percent) {
  const struct {
    int dpi;
    PixelSize size;
  } cases[] = {
      {96, {642, 482}},  {100, {642, 482}}, {110, {642, 482}},  {119, {642, 482}},
      {120, {803, 603}}, {144, {963, 723}}, {192, {1284, 964}}, {288, {1926, 1446}},
      {72, {642, 482}},  {0, {642, 482}},   {-192, {642, 482}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledScreenSize(c.dpi), c.size) << c.dpi << " dpi";
  }
}

// The room is the display less a frame. 288 dpi on 1920x1080: 196 dpi is
// 1311x984, 197 would be 989 high. Where not even 125 % fits, a dpi below it
// does, which is 100 %.
TEST(DisplayScaleTest, AScaleTooLargeForTheDisplayGivesWayToTheLargestThatFits) {
  const struct {
    int dpi;
    PixelSize room;
    int fitting;
  } cases[] = {
      {192, {3808, 2064}, 192},    {144, {1888, 984}, 144}, {288, {1888, 984}, 196},
      {100000, {3808, 2064}, 411}, {192, {1284, 964}, 192}, {192, {1283, 964}, 191},
      {192, {600, 400}, 96},       {96, {0, 0}, 96},        {0, {3808, 2064}, 96},
      {144, {802, 602}, 119},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi in " << c.room);
    EXPECT_EQ(DpiThatFits(c.dpi, c.room), c.fitting);
  }
}

// Positions round down, not towards zero: at double size -1 is -0.5 of a screen pixel and becomes
// -1, and -3 becomes -2. Truncation would put -1 on pixel 0, inside the screen. Nothing is
// clamped, so 1284 gives 642, one past the last column.
TEST(DisplayScaleTest, PointerPositionsGoBackToTheScreenPixelUnderThem) {
  const struct {
    PixelSize client;
    int x, y;
    PixelPoint pixel;
  } cases[] = {
      {{642, 482}, 0, 0, {0, 0}},           {{642, 482}, 641, 481, {641, 481}},
      {{1284, 964}, 1, 1, {0, 0}},          {{1284, 964}, 2, 3, {1, 1}},
      {{1284, 964}, 1283, 963, {641, 481}}, {{1284, 964}, 1284, 964, {642, 482}},
      {{1284, 964}, -1, -2, {-1, -1}},      {{1284, 964}, -3, -3, {-2, -2}},
      {{963, 723}, 962, 722, {641, 481}},   {{963, 723}, 2, 2, {1, 1}},
      {{963, 723}, -1, -1, {-1, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientToScreenPixel(c.x, c.y, c.client), c.pixel)
        << "(" << c.x << ", " << c.y << ") in " << c.client;
  }
}

}  // namespace
