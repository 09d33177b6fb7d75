// The colours the game sets at start-up, shared with the icon drawn at build
// time so that the icon looks like the game.
#pragma once

#include <cstdint>

struct PaletteValue {
  int index;
  uint32_t packed;  // 0xBBGGRR, 6 bits a component
};

// Entry 4 keeps the screen's default red: it is the colour of every frame.
inline constexpr PaletteValue kGamePalette[] = {
    {0, 0x000000},  {1, 0x240A00},  {2, 0x002100},  {3, 0x240A00},  {5, 0x020202},
    {6, 0x1B061A},  {7, 0x232323},  {8, 0x1B1A19},  {9, 0x001500},  {10, 0x150015},
    {11, 0x000F1A}, {12, 0x15232E}, {13, 0x001231}, {14, 0x002A32}, {15, 0x2D2D2D},
};
