#include "platform/core/screen_picture.h"

#include "platform/core/sharp_scale.h"
#include "platform/screen_services.h"

namespace {

constexpr PixelSize kScreenSize{kScreenWidth, kScreenHeight};
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

size_t PixelCount(PixelSize size) {
  return static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
}

}  // namespace

void TakeScreen(ScreenPicture& picture) {
  picture.indices.resize(kScreenPixels);
  picture.colours.resize(kScreenPixels);
  CopyScreen(picture.indices.data(), picture.palette);
  uint32_t colours[256];
  for (size_t i = 0; i < 256; ++i) {
    const Rgb& rgb = picture.palette[i];
    colours[i] = uint32_t{rgb.red} << 16 | uint32_t{rgb.green} << 8 | rgb.blue;
  }
  for (size_t i = 0; i < kScreenPixels; ++i) picture.colours[i] = colours[picture.indices[i]];
  picture.enlargedSize = picture.enlargedIndicesSize = {};
}

const uint32_t* PictureColours(ScreenPicture& picture, PixelSize size) {
  if (size == kScreenSize) return picture.colours.data();
  if (picture.enlargedSize != size) {
    picture.enlarged.resize(PixelCount(size));
    ScaleSharp(picture.colours.data(), kScreenWidth, kScreenHeight, picture.enlarged.data(),
               size.width, size.height);
    picture.enlargedSize = size;
  }
  return picture.enlarged.data();
}

const uint8_t* PictureIndices(ScreenPicture& picture, PixelSize size) {
  if (size == kScreenSize) return picture.indices.data();
  if (picture.enlargedIndicesSize != size) {
    picture.enlargedIndices.resize(PixelCount(size));
    ScaleSharp(picture.indices.data(), kScreenWidth, kScreenHeight, picture.enlargedIndices.data(),
               size.width, size.height);
    picture.enlargedIndicesSize = size;
  }
  return picture.enlargedIndices.data();
}
