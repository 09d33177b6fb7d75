// The 642x482 buffer of palette indices, the 256-entry palette and the text
// state, shared by both backends. The game writes it through the operations
// of screen_services.h; a backend reads it to show it.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

// The standard VGA 256-colour palette that the screen opens with.
const Palette& DefaultVgaPalette();

// THREADING: the game thread is the only writer; a backend's presenter reads
// under ScreenLock(). Every drawing operation takes the lock itself.
std::mutex& ScreenLock();

// Back to the state of a freshly opened screen: every pixel 0, the default
// palette, text colours 15 on 0, an 80x60 grid of 8x8 cells, cursor at 1,1.
void ResetScreen();

// Reads without the lock: for the game thread and for tests.
uint8_t PixelAt(int x, int y);
Rgb PaletteEntry(int index);

// Copies pixels (row by row, kScreenWidth a row) and palette under the lock.
void CopyScreen(uint8_t* pixels, Palette& palette);

struct TextState {
  int cursorRow, cursorColumn;
  int foreground, background;
  int viewTop, viewBottom;
  int columns, rows, cellWidth, cellHeight;
};
TextState CurrentTextState();
