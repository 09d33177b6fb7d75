// The program's icon as the window shows it, drawn at build time by
// tools/make_icon: RGBA bytes, row by row from the top.
#pragma once

#include <cstdint>

inline constexpr int kWindowIconSize = 64;
extern const uint8_t kWindowIcon[kWindowIconSize * kWindowIconSize * 4];
