// The standard VGA default 256-colour palette (the DAC values of mode 13h).
#include <cstdint>

#include "platform/core/screen_buffer.h"

namespace {

// The DAC holds 6-bit components; the usual 8-bit form repeats the top bits.
constexpr uint8_t Widen(int c) {
  return static_cast<uint8_t>((c << 2) | (c >> 4));
}

constexpr Rgb FromDac(int red, int green, int blue) {
  return Rgb{Widen(red), Widen(green), Widen(blue)};
}

constexpr Palette MakeVgaPalette() {
  Palette palette{};
  // 0-15: the sixteen CGA colours.
  constexpr int kCga[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  };
  for (int i = 0; i < 16; ++i) palette[i] = FromDac(kCga[i][0], kCga[i][1], kCga[i][2]);

  // 16-31: a grey ramp.
  constexpr int kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) palette[16 + i] = FromDac(kGrey[i], kGrey[i], kGrey[i]);

  // 32-247: three intensities, each in three saturations, each a wheel of 24
  // hues from blue through magenta, red, yellow, green and cyan back to blue.
  // A wheel is built from five levels: levels[0] is the weakest component,
  // levels[4] the strongest.
  constexpr int kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  };
  int index = 32;
  for (const auto& v : kLevels) {
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[step], v[0], v[4]);
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[4], v[0], v[4 - step]);
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[4], v[step], v[0]);
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[4 - step], v[4], v[0]);
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[0], v[4], v[step]);
    for (int step = 0; step < 4; ++step) palette[index++] = FromDac(v[0], v[4 - step], v[4]);
  }
  // 248-255 stay black.
  return palette;
}

constexpr Palette kVgaPalette = MakeVgaPalette();

}  // namespace

const Palette& DefaultVgaPalette() {
  return kVgaPalette;
}
