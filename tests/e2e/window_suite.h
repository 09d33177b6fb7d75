// The suite of the game in its real window that every build runs: the Linux
// one by itself, the Windows one under Wine. Each test program instantiates
// it with the launcher its program needs.
#pragma once

#include <string>

#include "e2e/game_window_test.h"

class WindowSuiteTest : public GameWindowTest, public ::testing::WithParamInterface<Launcher> {
 protected:
  void SetUp() override {
    launcher_ = GetParam();
    GameWindowTest::SetUp();
  }
};

// Names each instance after its launcher.
inline std::string LauncherName(const ::testing::TestParamInfo<Launcher>& info) {
  return info.param.name;
}
