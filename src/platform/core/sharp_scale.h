// Enlarges a picture for a display that is scaled up, keeping it sharp: each
// source pixel first becomes a square block of the next whole multiple of the
// scale, then that is smoothed down to the target size. At a whole-number
// scale the result is exact blocks, at 1 an exact copy, and at a fractional
// scale no edge is blurred across more than one target pixel.
#pragma once

#include <cstdint>

// Pixels are 0x00RRGGBB, row by row from the top left. The target is at
// least as large as the source in both directions.
void ScaleSharp(const uint32_t* source, int sourceWidth, int sourceHeight, uint32_t* target,
                int targetWidth, int targetHeight);
// The same for palette indices, which cannot be mixed: a target pixel that
// would mix two takes the one that weighs more. At a whole-number scale the
// blocks are the same.
void ScaleSharp(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* target,
                int targetWidth, int targetHeight);
