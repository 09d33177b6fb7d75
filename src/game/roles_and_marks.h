// The players' roles and marks as the settings and the board hold them: texts,
// shown as they are on the buttons and in the hint box. The numeric copy of
// the board and the outcome record hold the marks as codes.
#pragma once

#include <cstdint>
#include <string_view>

// Roles: "Me" and "You" are both people at the mouse.
inline constexpr char kRoleMe[] = "Me";
inline constexpr char kRoleYou[] = "You";
inline constexpr char kRoleComputer[] = "Computer";

inline constexpr char kMarkX[] = "X";
inline constexpr char kMarkO[] = "O";

// Mark codes; no mark is an empty cell, or no winner.
inline constexpr int32_t kNoMark = 0;
inline constexpr int32_t kXCode = 1;
inline constexpr int32_t kOCode = 2;

// The other player's mark, and its code (of X or O): the two players' marks
// always differ.
constexpr const char* OpponentMark(std::string_view mark) {
  return mark == kMarkX ? kMarkO : kMarkX;
}
constexpr int32_t OpponentCode(int32_t code) {
  return kXCode + kOCode - code;
}
