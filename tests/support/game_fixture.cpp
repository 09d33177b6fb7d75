/*
 * Drives the real program on the headless backend to a known moment and reads back what it showed
 * and played. A scenario resets everything, runs start-up until a stop time on the virtual clock,
 * then clears that stop time and writes its choices into the global settings. Text is not taken
 * from the program's own calls but recognised from the pixels on the screen, so it proves what was
 * really drawn.
 */
#include "support/game_fixture.h"

#include "app/game_state_reset.h"
#include "app/startup.h"
#include "platform/core/font.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"

void ResetProgram() {
  HeadlessReset();
  ResetGameState();
}

int RunProgramUntil(int64_t until) {
  StopAt(until);
  return RunHeadless(StartUp);
}

void StartGame(const GameSetup& setup) {
  ResetProgram();
  // A failed assertion leaves only this function: the calling test goes on, with the settings not
  // stored. The extra millisecond lets the pass that begins at kFirstPass start before the stop.
  ASSERT_EQ(RunProgramUntil(kFirstPass + 1), kStoppedAtTime);
  StopAt(0);
  settings.player1Role = setup.player1Role;
  settings.player2Role = setup.player2Role;
  settings.player1Mark = setup.player1Mark;
  // Derived from the mark stored just above, so the order of these two lines matters.
  settings.player2Mark = OpponentMark(settings.player1Mark);
  settings.player1Level = setup.player1Level;
  settings.player2Level = setup.player2Level;
  settings.muted = setup.muted;
}

std::vector<std::string> CueNames() {
  std::vector<std::string> names;
  for (const PlayedCue& cue : PlayedCues()) names.push_back(CueName(cue.path));
  return names;
}

std::vector<uint8_t> ScreenPixels() {
  std::vector<uint8_t> pixels(kScreenWidth * kScreenHeight);
  Palette palette;
  CopyScreen(pixels.data(), palette);
  return pixels;
}

namespace {

// The character whose glyph, in the cell's two colours, matches the cell.
char CharacterInCell(int row, int column) {
  // Rows and columns count from 1: row 30, column 2 starts at pixel (8, 464).
  const int x0 = 8 * (column - 1);
  const int y0 = 16 * (row - 1);
  // The bottom right pixel is taken for background, so a glyph that sets it can never match.
  const uint8_t background = PixelAt(x0 + 7, y0 + 15);
  for (int code = 32; code < 127; ++code) {
    bool matches = true;
    uint8_t foreground = background;
    for (int y = 0; y < 16 && matches; ++y) {
      for (int x = 0; x < 8 && matches; ++x) {
        const bool set = (kFont8x16[code][y] >> (7 - x)) & 1;
        const uint8_t pixel = PixelAt(x0 + x, y0 + y);
        if (!set) {
          matches = pixel == background;
        } else if (foreground == background) {
          // The first set pixel fixes the foreground, which until then equals the background to
          // mean "not seen yet".
          foreground = pixel;
          matches = pixel != background;
        } else {
          matches = pixel == foreground;
        }
      }
    }
    if (matches) return static_cast<char>(code);
  }
  // A real question mark gives the same result.
  return '?';
}

}  // namespace

std::string TextAt(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += CharacterInCell(row, column);
  return text;
}
