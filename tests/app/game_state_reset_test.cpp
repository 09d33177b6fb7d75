// The reset between runs: a played game moves every state object of the game
// away from its start, and ResetGameState brings each one back, every field,
// to what the program found when it started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_end.h"
#include "app/game_state_reset.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "game/computer.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/sound_cues.h"
#include "support/game_fixture.h"
#include "ui/footer.h"

namespace {

struct GameStateCopy {
  Board board;
  TurnFlags flags;
  GameSettings settings;
  ComputerState computer;
  std::string exeDirectory;
  int32_t footerIndex;
  StartupState startup;
  LoopState loop;
  GameEndState gameEnd;
};

GameStateCopy CopyGameState() {
  return {board, flags, settings, computer, exeDirectory, footerIndex, startup, loop, gameEnd};
}

// Taken as the program starts, before any test runs: the state objects are
// defined before this copy, so they are initialised before it too. Every
// object that game_state_objects.cmake finds in the game's libraries must
// be named here and in the table below.
const GameStateCopy kAtStart = CopyGameState();

// Each object compared, all its fields, with its copy.
struct StateObject {
  const char* name;
  bool (*same)(const GameStateCopy& copy);
};
const StateObject kStateObjects[] = {
    {"board", [](const GameStateCopy& c) { return board == c.board; }},
    {"flags", [](const GameStateCopy& c) { return flags == c.flags; }},
    {"settings", [](const GameStateCopy& c) { return settings == c.settings; }},
    {"computer", [](const GameStateCopy& c) { return computer == c.computer; }},
    {"exeDirectory", [](const GameStateCopy& c) { return exeDirectory == c.exeDirectory; }},
    {"footerIndex", [](const GameStateCopy& c) { return footerIndex == c.footerIndex; }},
    {"startup", [](const GameStateCopy& c) { return startup == c.startup; }},
    {"loop", [](const GameStateCopy& c) { return loop == c.loop; }},
    {"gameEnd", [](const GameStateCopy& c) { return gameEnd == c.gameEnd; }},
};

std::vector<std::string> ChangedSince(const GameStateCopy& copy) {
  std::vector<std::string> changed;
  for (const StateObject& object : kStateObjects) {
    if (!object.same(copy)) changed.push_back(object.name);
  }
  return changed;
}

// Me against the computer, clicking the first free cell until the end of
// the game has been shown.
void PlayAGame() {
  StartGame();
  SetMouseNow(300, 300, 0);
  while (flags.gameFinished == 0) {
    if (flags.gameOver == 0) {
      int cell = 1;
      while (!board.cells[cell].empty()) ++cell;
      PlayCell(cell);
    }
    MainLoopPass();
  }
}

TEST(GameStateResetTest, BringsEveryObjectThatAPlayedGameChangedBackToItsStart) {
  PlayAGame();
  std::vector<std::string> all;
  for (const StateObject& object : kStateObjects) all.push_back(object.name);
  // Without this the check after the reset would prove nothing for an object.
  ASSERT_EQ(ChangedSince(kAtStart), all);

  ResetGameState();
  EXPECT_EQ(ChangedSince(kAtStart), std::vector<std::string>{});
}

}  // namespace
