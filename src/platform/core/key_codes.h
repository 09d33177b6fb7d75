// The codes of keys in the key queue and the text ReadKey returns for them. A
// code below 256 is a character of code page 437 (Escape, Enter, Backspace and
// Tab their control characters); a key without a character has an extended
// code, 255 in the low byte and a second character in the high byte.
#pragma once

#include <string>

inline constexpr int ExtendedKey(int second) {
  return 255 | (second << 8);
}

inline constexpr int kBackspaceCode = 8;
inline constexpr int kTabCode = 9;
inline constexpr int kEnterCode = 13;
inline constexpr int kEscapeCode = 27;

// The extended codes of the classic PC keyboard; every backend maps its own
// keys to these.
inline constexpr int kF1Code = ExtendedKey(59);
inline constexpr int kF2Code = ExtendedKey(60);
inline constexpr int kF3Code = ExtendedKey(61);
inline constexpr int kF4Code = ExtendedKey(62);
inline constexpr int kF5Code = ExtendedKey(63);
inline constexpr int kF6Code = ExtendedKey(64);
inline constexpr int kF7Code = ExtendedKey(65);
inline constexpr int kF8Code = ExtendedKey(66);
inline constexpr int kF9Code = ExtendedKey(67);
inline constexpr int kF10Code = ExtendedKey(68);
inline constexpr int kF11Code = ExtendedKey(133);
inline constexpr int kF12Code = ExtendedKey(134);
inline constexpr int kHomeCode = ExtendedKey(71);
inline constexpr int kUpCode = ExtendedKey(72);
inline constexpr int kPageUpCode = ExtendedKey(73);
inline constexpr int kLeftCode = ExtendedKey(75);
inline constexpr int kRightCode = ExtendedKey(77);
inline constexpr int kEndCode = ExtendedKey(79);
inline constexpr int kDownCode = ExtendedKey(80);
inline constexpr int kPageDownCode = ExtendedKey(81);
inline constexpr int kInsertCode = ExtendedKey(82);
inline constexpr int kDeleteCode = ExtendedKey(83);

// The window's close button, and a request from the system to end, arrive as
// this key; the game decides what it means.
inline constexpr int kCloseCode = ExtendedKey(107);

// One character for a code below 256, else 255 and the second character.
std::string KeyText(int code);
