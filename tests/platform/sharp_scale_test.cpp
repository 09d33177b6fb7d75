// Enlarging the screen for a scaled display: exact at whole-number scales,
// at most one mixed pixel at each edge at fractional ones.
#include "platform/core/sharp_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

std::vector<uint32_t> Scale(const std::vector<uint32_t>& source, int width, int height,
                            int targetWidth, int targetHeight) {
  std::vector<uint32_t> target(static_cast<size_t>(targetWidth) * targetHeight);
  ScaleSharp(source.data(), width, height, target.data(), targetWidth, targetHeight);
  return target;
}

// A picture in which every pixel differs from its neighbours.
std::vector<uint32_t> Pattern(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.push_back((i * 2654435761u) & 0xFFFFFF);
  return pixels;
}

TEST(SharpScaleTest, WholeNumberScalesGiveSquareBlocks) {
  constexpr int kWidth = 7, kHeight = 5;
  const std::vector<uint32_t> source = Pattern(kWidth, kHeight);
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    const auto target = Scale(source, kWidth, kHeight, kWidth * scale, kHeight * scale);
    for (int y = 0; y < kHeight * scale; ++y) {
      for (int x = 0; x < kWidth * scale; ++x) {
        ASSERT_EQ(target[y * kWidth * scale + x], source[y / scale * kWidth + x / scale])
            << "at " << x << ", " << y;
      }
    }
  }
}

// A one-pixel white line on black, in every column and row of the source:
// each of its two edges may fall inside one target pixel (a mixed grey), never
// across more, and at 150 % the line keeps a pure white pixel.
TEST(SharpScaleTest, FractionalScalesBlurAnEdgeOverOnePixelAtMost) {
  constexpr int kSize = 8;
  const struct {
    int target;
    bool pureWhite;
  } scales[] = {{10, false}, {12, true}, {14, true}, {15, true}};
  for (const auto& scale : scales) {
    for (int line = 0; line < kSize; ++line) {
      for (const bool vertical : {true, false}) {
        SCOPED_TRACE(testing::Message() << "size " << scale.target << ", line " << line
                                        << (vertical ? " across" : " down"));
        std::vector<uint32_t> source(kSize * kSize, kBlack);
        for (int i = 0; i < kSize; ++i)
          source[vertical ? i * kSize + line : line * kSize + i] = kWhite;
        const auto target = Scale(source, kSize, kSize, scale.target, scale.target);
        // Along one row (or column) through the line.
        int mixed = 0, white = 0, first = -1, last = -1;
        for (int i = 0; i < scale.target; ++i) {
          const uint32_t pixel =
              vertical ? target[3 * scale.target + i] : target[i * scale.target + 3];
          if (pixel == kBlack) continue;
          if (first < 0) first = i;
          last = i;
          pixel == kWhite ? ++white : ++mixed;
          EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "a grey between black and white";
        }
        EXPECT_LE(mixed, 2);
        EXPECT_EQ(last - first + 1, mixed + white) << "one unbroken line";
        if (scale.pureWhite) {
          EXPECT_GE(white, 1);
        }
      }
    }
  }
}

// Palette indices take the same blocks as colours; where colours would mix
// two source pixels, the index is one of those two, the one that weighs more.
TEST(SharpScaleTest, IndicesFollowTheColoursBlocks) {
  constexpr int kWidth = 7, kHeight = 5;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> colours;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    indices.push_back(static_cast<uint8_t>(i));
    colours.push_back(i % 2 == 0 ? kBlack : kWhite);
  }
  for (const int targetWidth : {14, 10, 21}) {
    SCOPED_TRACE(targetWidth);
    const int targetHeight = targetWidth * kHeight / kWidth;
    std::vector<uint8_t> scaled(static_cast<size_t>(targetWidth) * targetHeight);
    ScaleSharp(indices.data(), kWidth, kHeight, scaled.data(), targetWidth, targetHeight);
    const auto mixed = Scale(colours, kWidth, kHeight, targetWidth, targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
      for (int x = 0; x < targetWidth; ++x) {
        const size_t at = static_cast<size_t>(y) * targetWidth + x;
        const int index = scaled[at], sourceX = index % kWidth, sourceY = index / kWidth;
        EXPECT_LE(std::abs(sourceX - x * kWidth / targetWidth), 1) << x << ", " << y;
        EXPECT_LE(std::abs(sourceY - y * kHeight / targetHeight), 1) << x << ", " << y;
        const uint32_t colour = mixed[at];
        if (colour == kBlack || colour == kWhite) {
          EXPECT_EQ(colours[static_cast<size_t>(index)], colour) << x << ", " << y;
        } else if (colour & 0x80) {
          EXPECT_EQ(colours[static_cast<size_t>(index)], kWhite) << x << ", " << y;
        } else {
          EXPECT_EQ(colours[static_cast<size_t>(index)], kBlack) << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
