/*
 * Turns the shared screen buffer into pixels a presenter can show at its client size. TakeScreen
 * must run first: it fills the indices and colours that the other functions scale, and the
 * enlarged copies last until it runs again.
 */
#include "platform/core/screen_picture.h"

#include "platform/core/sharp_scale.h"
#include "platform/screen_services.h"

namespace {

constexpr PixelSize kScreenSize{kScreenWidth, kScreenHeight};
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

// The screen's pixels at the screen's size; else `enlarged`, made again
// unless it was made for `size`.
template <typename Pixel>
const Pixel* Enlarged(const std::vector<Pixel>& screen, std::vector<Pixel>& enlarged,
                      PixelSize& enlargedSize, PixelSize size) {
  // At the screen's own size nothing is copied, and the enlarged copy and its recorded size stay
  // as they were.
  if (size == kScreenSize) return screen.data();
  if (enlargedSize != size) {
    enlarged.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    ScaleSharp(screen.data(), kScreenWidth, kScreenHeight, enlarged.data(), size.width,
               size.height);
    enlargedSize = size;
  }
  return enlarged.data();
}

}  // namespace

void TakeScreen(ScreenPicture& picture) {
  // CopyScreen writes through a bare pointer, so the room must exist beforehand.
  picture.indices.resize(kScreenPixels);
  picture.colours.resize(kScreenPixels);
  CopyScreen(picture.indices.data(), picture.palette);
  uint32_t colours[256];
  for (size_t i = 0; i < 256; ++i) {
    const Rgb& rgb = picture.palette[i];
    // Default entry 6, (170, 85, 0), packs to 0x00AA5500.
    colours[i] = uint32_t{rgb.red} << 16 | uint32_t{rgb.green} << 8 | rgb.blue;
  }
  for (size_t i = 0; i < kScreenPixels; ++i) picture.colours[i] = colours[picture.indices[i]];
  // Without this, a request at an unchanged size would return the previous picture.
  picture.enlargedSize = picture.enlargedIndicesSize = {};
}

const uint32_t* PictureColours(ScreenPicture& picture, PixelSize size) {
  return Enlarged(picture.colours, picture.enlarged, picture.enlargedSize, size);
}

void DrawPictureColours(const ScreenPicture& picture, PixelSize size, uint32_t* target) {
  ScaleSharp(picture.colours.data(), kScreenWidth, kScreenHeight, target, size.width, size.height);
}

const uint8_t* PictureIndices(ScreenPicture& picture, PixelSize size) {
  return Enlarged(picture.indices, picture.enlargedIndices, picture.enlargedIndicesSize, size);
}

PixelPoint PictureOrigin(PixelSize window, PixelSize client) {
  // A 1284x964 client in a 1920x1080 window starts at (318, 58).
  return {(window.width - client.width) / 2, (window.height - client.height) / 2};
}
