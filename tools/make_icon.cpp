// Build-time generator: make_icon <output directory> <size>...
// Draws the program's icon with the game's own screen code and colours: a
// board with an X and an O. Writes icon-<size>.png for every size given (the
// installed sizes, which the build lists), noughtcross.ico (the same PNG
// images in one icon file) and window_icon.cpp, which defines kWindowIcon
// (platform/core/window_icon.h) from the image of kWindowIconSize.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/screen_buffer.h"
#include "platform/core/window_icon.h"
#include "platform/screen_services.h"
#include "png_encoder.h"
#include "ui/colours.h"

namespace {

// Not a colour the game sets: pixels left in it are transparent.
constexpr int kTransparent = 255;

// A line `weight` pixels thick: the same line drawn again, moved by a pixel
// each time.
void ThickLine(int x1, int y1, int x2, int y2, int weight) {
  for (int dx = 0; dx < weight; ++dx) {
    for (int dy = 0; dy < weight; ++dy) DrawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, kMarkColour);
  }
}

// A ring `weight` pixels wide, drawn row by row: one-pixel circles of
// consecutive radii would leave gaps on the diagonals.
void Ring(int cx, int cy, int radius, int weight) {
  const double outer = radius + 0.5, inner = radius - weight + 0.5;
  for (int y = -radius; y <= radius; ++y) {
    const int out = static_cast<int>(std::sqrt(outer * outer - y * y));
    // At least the outermost pixel of each side.
    const int in =
        std::abs(y) < inner
            ? std::min(out, static_cast<int>(std::ceil(std::sqrt(inner * inner - y * y))))
            : 0;
    if (in == 0) {
      DrawLine(cx - out, cy + y, cx + out, cy + y, kMarkColour);
      continue;
    }
    DrawLine(cx - out, cy + y, cx - in, cy + y, kMarkColour);
    DrawLine(cx + in, cy + y, cx + out, cy + y, kMarkColour);
  }
}

// The icon of `size` pixels in the top-left corner of the screen: a framed
// board with an X in the top-left cell and an O in the centre.
void DrawIcon(int size) {
  FillBox(0, 0, size - 1, size - 1, kTransparent);
  const int margin = size / 32;
  const int frame = std::max(1, size / 48);
  const int bar = std::max(1, size / 40);

  const int left = margin, right = size - 1 - margin;
  FillBox(left, left, right, right, kBackgroundColour);
  for (int i = 0; i < frame; ++i) DrawBox(left + i, left + i, right - i, right - i, kFrameColour);

  const int inner = right - left + 1 - 2 * frame;
  const int cell = (inner - 2 * bar) / 3;
  const int origin = left + frame + (inner - 3 * cell - 2 * bar) / 2;
  for (int i = 1; i <= 2; ++i) {
    const int at = origin + i * cell + (i - 1) * bar;
    FillBox(at, left + frame, at + bar - 1, right - frame, kGridColour);
    FillBox(left + frame, at, right - frame, at + bar - 1, kGridColour);
  }

  const int inset = cell / 10;
  const int weight = std::max(1, cell / 7);
  const int x1 = origin + inset, x2 = origin + cell - 1 - inset - (weight - 1);
  ThickLine(x1, x1, x2, x2, weight);
  ThickLine(x2, x1, x1, x2, weight);

  const int centre = origin + cell + bar + (cell - 1) / 2;
  const int radius = (cell - 1) / 2 - inset;
  Ring(centre, centre, radius, weight);
}

// The largest icon an icon file holds, and the largest drawn: larger ones,
// which a web page's manifest asks for, are the icon of half the size with
// every pixel doubled, as the screen is smaller than they are.
constexpr int kLargestIconFileImage = 256;
constexpr int kLargestDrawnIcon = 256;
constexpr int kLargestIcon = 2 * kLargestDrawnIcon;

// The icon's pixels from the screen, RGBA, each `scale` x `scale` times.
Bytes ReadIcon(int size, int scale) {
  Bytes rgba;
  rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t index = PixelAt(x / scale, y / scale);
      const Rgb colour = PaletteEntry(index);
      rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue,
                               static_cast<uint8_t>(index == kTransparent ? 0 : 255)});
    }
  }
  return rgba;
}

void PutLittleEndian(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct Image {
  int size;
  Bytes png;
};

// An icon file: a directory of the images, each stored as PNG.
Bytes IcoFile(const std::vector<Image>& images) {
  Bytes out;
  PutLittleEndian(out, 0, 2);  // reserved
  PutLittleEndian(out, 1, 2);  // an icon, not a cursor
  PutLittleEndian(out, static_cast<uint32_t>(images.size()), 2);
  auto offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Image& image : images) {
    const auto side = static_cast<uint32_t>(image.size >= 256 ? 0 : image.size);  // 0 means 256
    PutLittleEndian(out, side, 1);
    PutLittleEndian(out, side, 1);
    PutLittleEndian(out, 0, 1);   // no colour table
    PutLittleEndian(out, 0, 1);   // reserved
    PutLittleEndian(out, 1, 2);   // planes
    PutLittleEndian(out, 32, 2);  // bits per pixel
    PutLittleEndian(out, static_cast<uint32_t>(image.png.size()), 4);
    PutLittleEndian(out, offset, 4);
    offset += static_cast<uint32_t>(image.png.size());
  }
  for (const Image& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  return out;
}

std::string WindowIconSource(const Bytes& rgba) {
  std::string source =
      "// Generated by tools/make_icon: the program's icon, RGBA. Do not edit.\n"
      "#include \"platform/core/window_icon.h\"\n\n"
      "const uint8_t kWindowIcon[kWindowIconSize * kWindowIconSize * 4] = {";
  for (size_t i = 0; i < rgba.size(); ++i) {
    source += i % 16 == 0 ? "\n   " : "";
    source += " " + std::to_string(rgba[i]) + ",";
  }
  return source + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size < 1 ||
        size > kLargestIcon || (size > kLargestDrawnIcon && size % 2 != 0)) {
      sizes.clear();
      break;
    }
    sizes.push_back(size);
  }
  if (sizes.empty() || std::ranges::find(sizes, kWindowIconSize) == sizes.end()) {
    std::cerr << "usage: make_icon <output directory> <size>... (1 to " << kLargestDrawnIcon
              << ", even sizes to " << kLargestIcon << ", " << kWindowIconSize
              << " among them)\n";
    return 2;
  }
  const std::string dir = argv[1];
  ResetScreen();
  for (const PaletteValue& entry : kGamePalette) SetPaletteEntry(entry.index, entry.packed);

  std::vector<Image> images;
  for (const int size : sizes) {
    const int scale = size > kLargestDrawnIcon ? 2 : 1;
    DrawIcon(size / scale);
    const Bytes rgba = ReadIcon(size, scale);
    Image image{size, EncodePng(rgba, size, size)};
    const std::string path = dir + "/icon-" + std::to_string(size) + ".png";
    if (image.png.empty() || !WriteFile(path, image.png)) {
      std::cerr << "make_icon: cannot write " << path << "\n";
      return 1;
    }
    if (size == kWindowIconSize) {
      const std::string source = WindowIconSource(rgba);
      if (!WriteFile(dir + "/window_icon.cpp", Bytes(source.begin(), source.end()))) {
        std::cerr << "make_icon: cannot write " << dir << "/window_icon.cpp\n";
        return 1;
      }
    }
    if (size <= kLargestIconFileImage) images.push_back(std::move(image));
  }
  if (!WriteFile(dir + "/noughtcross.ico", IcoFile(images))) {
    std::cerr << "make_icon: cannot write " << dir << "/noughtcross.ico\n";
    return 1;
  }
  return 0;
}
