// The codes of keys in the key queue and the text ReadKey returns for them. A
// code below 256 is a character of code page 437 (Escape, Enter, Backspace and
// Tab their control characters); a key without a character has an extended
// code, 255 in the low byte and a second character in the high byte.
#pragma once

#include <string>

inline constexpr int ExtendedKey(int second) {
  return 255 | (second << 8);
}

inline constexpr int kEscapeCode = 27;
// The window's close button, and a request from the system to end, arrive as
// this key; the game decides what it means.
inline constexpr int kCloseCode = ExtendedKey(107);

// One character for a code below 256, else 255 and the second character.
std::string KeyText(int code);
