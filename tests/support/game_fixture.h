// Puts the whole program back to its state before start, on the headless
// backend, and offers the few steps that the game's scenarios share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/headless/headless.h"
#include "ui/colours.h"

// Every module's state to its start values and the headless backend reset.
void ResetProgram();

// Runs the program from its start until the virtual clock reaches `until`
// (the program is then inside its main loop); returns the RunHeadless result.
int RunProgramUntil(int64_t until);

// Start-up's pauses (three of 20 ms placing the window, the footer's 100 ms)
// are over at this virtual time, and the first pass of the main loop begins.
inline constexpr int64_t kFirstPass = 160;

// The settings a game is started with; the defaults are the first screen's.
struct GameSetup {
  const char* player1Role = kRoleMe;
  const char* player2Role = kRoleComputer;
  const char* player1Mark = kMarkX;  // Player 2 has the other one
  int32_t player1Level = kComfy, player2Level = kComfy;
  int32_t muted = kSoundOn;
};

// The program reset and run from its start into the first pass of its main
// loop, with no stop time left and `setup` stored in the settings (the
// buttons keep showing the first screen's choices). No cue has played yet.
void StartGame(const GameSetup& setup = {});

// The names of the cues played so far ("click", "go", ...), in order.
std::vector<std::string> CueNames();

// The screen's pixels, row by row.
std::vector<uint8_t> ScreenPixels();

// The text shown in text row `row` from column `first` to `last`, read back
// from the screen's pixels by matching each cell against the font.
std::string TextAt(int row, int first, int last);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgram(); }
};
