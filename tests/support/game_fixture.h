// Puts the whole program back to its state before start, on the headless
// backend, and offers the few steps that the game's scenarios share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

// Every module's state to its start values and the headless backend reset.
void ResetProgram();

// Runs the program from its start until the virtual clock reaches `until`
// (the program is then inside its main loop); returns the RunHeadless result.
int RunProgramUntil(int64_t until);

// The names of the cues played so far ("click", "go", ...), in order.
std::vector<std::string> CueNames();

// The text shown in text row `row` from column `first` to `last`, read back
// from the screen's pixels by matching each cell against the font.
std::string TextAt(int row, int first, int last);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgram(); }
};
