#include "platform/core/display_scale.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen_services.h"

namespace {

// `size` * dpi / 96, rounded half away from zero as Windows' MulDiv does.
int Scaled(int size, int dpi) {
  return static_cast<int>((int64_t{size} * dpi + kUnscaledDpi / 2) / kUnscaledDpi);
}

// Rounded down, also for negative positions.
int ToScreenPixels(int position, int screenSize, int clientSize) {
  const int64_t scaled = int64_t{position} * screenSize;
  return static_cast<int>(scaled >= 0 ? scaled / clientSize
                                      : (scaled - clientSize + 1) / clientSize);
}

bool Fits(int dpi, PixelSize room) {
  const PixelSize size = ScaledScreenSize(dpi);
  return size.width <= room.width && size.height <= room.height;
}

}  // namespace

PixelSize ScaledScreenSize(int dpi) {
  if (dpi < kSmallestScaledDpi) return {kScreenWidth, kScreenHeight};
  return {Scaled(kScreenWidth, dpi), Scaled(kScreenHeight, dpi)};
}

int DpiThatFits(int dpi, PixelSize room) {
  // No dpi above these fits, so the search below takes a few steps at most,
  // however absurd the dpi asked for.
  const int widest = static_cast<int>((int64_t{room.width} + 1) * kUnscaledDpi / kScreenWidth);
  const int tallest = static_cast<int>((int64_t{room.height} + 1) * kUnscaledDpi / kScreenHeight);
  int fitting = std::min({dpi, widest, tallest});
  while (fitting > kUnscaledDpi && !Fits(fitting, room)) --fitting;
  return std::max(fitting, kUnscaledDpi);
}

PixelPoint ClientToScreenPixel(int x, int y, PixelSize client) {
  return {ToScreenPixels(x, kScreenWidth, client.width),
          ToScreenPixels(y, kScreenHeight, client.height)};
}
