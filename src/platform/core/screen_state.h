// The screen buffer, palette and text state behind screen_buffer.h, shared by
// the files of the platform core that draw. Nothing outside src/platform/core uses
// this header.
#pragma once

#include <cstdint>

#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"

struct ScreenState {
  uint8_t pixels[kScreenHeight][kScreenWidth];
  Palette palette;
  TextState text;
};

// THREADING: written only by the game thread, always under ScreenLock();
// a backend's presenter reads it under the same lock.
extern ScreenState gScreen;

// The text state of a freshly opened screen.
inline constexpr TextState kInitialTextState{
    .cursorRow = 1,
    .cursorColumn = 1,
    .foreground = 15,
    .background = 0,
    .viewTop = 1,
    .viewBottom = 60,
    .columns = 80,
    .rows = 60,
    .cellWidth = 8,
    .cellHeight = 8,
};
