// The game's first screen as its own drawing code paints it, taken from the
// headless backend, for comparison with what a real window shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Screenshot;

// Red, green and blue of every pixel, row by row from the top left.
using RgbScreen = std::vector<std::array<uint8_t, 3>>;

// The first screen once for each footer text, since the game picks one at
// random: element i shows footer i + 1.
std::vector<RgbScreen> FirstScreens();

// How far a capture of the whole client area is from the closest of the
// first screens: the number of pixels that differ, and the first of them.
struct ScreenDifference {
  int count = 0;
  int firstX = -1, firstY = -1;
};
ScreenDifference DifferenceFromFirstScreen(const Screenshot& shot);
