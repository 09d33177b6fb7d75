// The state the whole game shares: the board, the turn and game flags with
// the outcome record, and the settings. All of it lives for the whole run and
// starts zero or empty; start-up and the initial screen set the first values.
#pragma once

#include <cstdint>
#include <string>

#include "game/roles_and_marks.h"

// Level codes.
inline constexpr int32_t kHard = 0;
inline constexpr int32_t kComfy = 1;
inline constexpr int32_t kEazy = 2;

// Cells are numbered 1..9 row by row from the top left; index 0 is unused.
struct Board {
  std::string cells[10];    // "", kMarkX or kMarkO
  int32_t cellCodes[10]{};  // kNoMark, kXCode or kOCode
  bool operator==(const Board&) const = default;
};

struct TurnFlags {
  int32_t currentPlayer = 0;  // 1 or 2: who moves next
  int32_t outcomeFound = 0;
  int32_t winningLine = 0;   // 0 none, 1..8
  int32_t winnerMark = 0;    // kNoMark (nobody), kXCode or kOCode
  int32_t gameOver = 0;      // decided, the end not shown yet
  int32_t gameFinished = 0;  // end shown; moves are refused
  bool operator==(const TurnFlags&) const = default;
};

struct GameSettings {
  std::string player1Role, player2Role;        // kRoleMe, kRoleYou or kRoleComputer
  std::string player1Mark, player2Mark;        // kMarkX or kMarkO, always different
  int32_t player1Level = 0, player2Level = 0;  // always equal
  int32_t muted = 0;  // kSoundOn, kMutedByKey or kMutedByLabel (ui/colours.h)
  bool operator==(const GameSettings&) const = default;
};

// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline Board board;
// THREADING: written only by the game thread.
inline TurnFlags flags;
// THREADING: written only by the game thread.
inline GameSettings settings;
