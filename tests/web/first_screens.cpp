// Writes the game's first screen once for each footer text, as the headless
// backend draws them, for the browser tests to compare the page's canvas
// with: raw RGB, 642x482 pixels a screen, row by row, in footer order.
#include <cstdio>
#include <fstream>

#include "support/reference_screen.h"

// Written as they are held: three bytes a pixel, nothing between.
static_assert(sizeof(RgbScreen::value_type) == 3);

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  for (const RgbScreen& screen : FirstScreens()) {
    out.write(reinterpret_cast<const char*>(screen.data()),
              static_cast<std::streamsize>(screen.size() * sizeof screen[0]));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
}
