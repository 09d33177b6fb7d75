// The 8x16 glyphs of the 256 code page 437 characters, generated at build time
// by tools/make_font from unifont. Row 0 is the top row; bit 7 of a row is its
// leftmost pixel.
#pragma once

#include <cstdint>

extern const uint8_t kFont8x16[256][16];
