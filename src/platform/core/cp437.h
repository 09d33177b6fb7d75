// Code page 437: the character set of the screen's font and of typed keys.
#pragma once

#include <cstdint>

// The Unicode character that each of the 256 codes shows.
extern const char32_t kCp437ToUnicode[256];

// The code whose character is `c`, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t c);
