// Shared by the platform tests: a fixture that starts every test from a
// freshly reset headless backend with the screen open, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/core/screen_buffer.h"
#include "platform/headless/headless.h"
#include "platform/screen_services.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    OpenScreen(kScreenWidth, kScreenHeight, 8, 3, 4, 0);
  }
};

// A box of screen pixels, both corners inclusive.
struct PixelBox {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The number of pixels of the whole screen that hold `colour`.
inline int CountPixels(int colour) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) count += PixelAt(x, y) == colour;
  }
  return count;
}

// The set of colours found inside `area`.
inline std::set<int> ColoursIn(const PixelBox& area) {
  std::set<int> colours;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) colours.insert(PixelAt(x, y));
  }
  return colours;
}
