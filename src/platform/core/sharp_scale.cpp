#include "platform/core/sharp_scale.h"

#include <algorithm>
#include <vector>

namespace {

// Where one target pixel takes its colour from along one direction: source
// pixel `first`, mixed with the next one by weight/256.
struct Tap {
  int first;
  int weight;
};

// The target pixel's centre, mapped into the enlarged picture (a whole
// `multiple` of the source), falls between two of its pixels; they are the
// blocks of one source pixel except at a block's edge. Integer arithmetic in
// half pixels: centre (2t + 1) / 2 maps to (2t + 1) * enlarged / (2 * target).
std::vector<Tap> Taps(int source, int target, int multiple) {
  std::vector<Tap> taps(static_cast<size_t>(target));
  const int64_t enlarged = int64_t{source} * multiple;
  for (int t = 0; t < target; ++t) {
    // 2 * target times the position among the enlarged pixels' centres; never
    // negative, as the enlarged picture is at least the target's size.
    const int64_t position = (2 * t + 1) * enlarged - target;
    const int64_t pixel = position / (2 * target);
    const int64_t fraction = position % (2 * target);
    const int first = static_cast<int>(pixel / multiple);
    const int second = static_cast<int>(std::min<int64_t>(pixel + 1, enlarged - 1) / multiple);
    taps[static_cast<size_t>(t)] = {
        first, second == first ? 0 : static_cast<int>(fraction * 256 / (2 * target))};
  }
  return taps;
}

// Red and blue are mixed together, each in 16 bits of its own, then green.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  if (weight == 0) return a;
  const auto keep = static_cast<uint32_t>(256 - weight), take = static_cast<uint32_t>(weight);
  const uint32_t redBlue =
      ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take + 0x800080) >> 8 & 0xFF00FF;
  const uint32_t green = ((a & 0xFF00) * keep + (b & 0xFF00) * take + 0x8000) >> 8 & 0xFF00;
  return redBlue | green;
}

uint8_t Mix(uint8_t a, uint8_t b, int weight) {
  return weight < 128 ? a : b;
}

// A whole-number scale: each source row widened into blocks once, then
// copied for the block's other rows.
template <typename Pixel>
void ScaleWhole(const Pixel* source, int sourceWidth, int sourceHeight, Pixel* target, int scale) {
  const size_t targetWidth = static_cast<size_t>(sourceWidth) * static_cast<size_t>(scale);
  for (int y = 0; y < sourceHeight; ++y) {
    const Pixel* row = source + static_cast<size_t>(y) * static_cast<size_t>(sourceWidth);
    Pixel* out = target + static_cast<size_t>(y) * static_cast<size_t>(scale) * targetWidth;
    for (int x = 0; x < sourceWidth; ++x) {
      std::fill_n(out + static_cast<size_t>(x) * static_cast<size_t>(scale), scale, row[x]);
    }
    for (int copy = 1; copy < scale; ++copy) {
      std::copy(out, out + targetWidth, out + static_cast<size_t>(copy) * targetWidth);
    }
  }
}

template <typename Pixel>
void Scale(const Pixel* source, int sourceWidth, int sourceHeight, Pixel* target, int targetWidth,
           int targetHeight) {
  if (targetWidth % sourceWidth == 0 && targetHeight == targetWidth / sourceWidth * sourceHeight) {
    ScaleWhole(source, sourceWidth, sourceHeight, target, targetWidth / sourceWidth);
    return;
  }
  // The next whole multiple of the larger of the two scales (equal but for rounding).
  const int multiple = std::max((targetWidth + sourceWidth - 1) / sourceWidth,
                                (targetHeight + sourceHeight - 1) / sourceHeight);
  const std::vector<Tap> across = Taps(sourceWidth, targetWidth, multiple);
  const std::vector<Tap> down = Taps(sourceHeight, targetHeight, multiple);
  // Every source row widened once, then the target rows mixed from them.
  std::vector<Pixel> wide(static_cast<size_t>(targetWidth) * sourceHeight);
  for (int y = 0; y < sourceHeight; ++y) {
    const Pixel* row = source + static_cast<size_t>(y) * sourceWidth;
    Pixel* out = &wide[static_cast<size_t>(y) * targetWidth];
    for (int x = 0; x < targetWidth; ++x) {
      const Tap& tap = across[static_cast<size_t>(x)];
      out[x] = Mix(row[tap.first], row[std::min(tap.first + 1, sourceWidth - 1)], tap.weight);
    }
  }
  for (int y = 0; y < targetHeight; ++y) {
    const Tap& tap = down[static_cast<size_t>(y)];
    const Pixel* upper = &wide[static_cast<size_t>(tap.first) * targetWidth];
    const Pixel* lower =
        &wide[static_cast<size_t>(std::min(tap.first + 1, sourceHeight - 1)) * targetWidth];
    Pixel* out = target + static_cast<size_t>(y) * targetWidth;
    if (tap.weight == 0) {
      std::copy(upper, upper + targetWidth, out);
    } else {
      for (int x = 0; x < targetWidth; ++x) out[x] = Mix(upper[x], lower[x], tap.weight);
    }
  }
}

}  // namespace

void ScaleSharp(const uint32_t* source, int sourceWidth, int sourceHeight, uint32_t* target,
                int targetWidth, int targetHeight) {
  Scale(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight);
}

void ScaleSharp(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* target,
                int targetWidth, int targetHeight) {
  Scale(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight);
}
