#include "game/moves.h"

#include "game/game_state.h"
#include "game/outcome.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/colours.h"

void DrawMark(int cell, const std::string& mark) {
  // Marks are centred 130 pixels apart, the centre cell's at (228, 267).
  const int cx = 98 + 130 * ((cell - 1) % 3);
  const int cy = 137 + 130 * ((cell - 1) / 3);
  if (mark == "X") {
    DrawLine(cx - 46, cy - 46, cx + 45, cy + 45, kMarkColour);
    DrawLine(cx + 45, cy - 46, cx - 46, cy + 45, kMarkColour);
  } else if (mark == "O") {
    DrawCircle(cx, cy, 50, kMarkColour);
  }
}

void PlayCell(int cell) {
  if (flags.gameFinished == 1) {
    if (settings.muted == kSoundOn) {
      PlayCue(kOupsCue);
      Pause(200);
    }
    Pause(50);
    return;
  }

  if (board.cells[cell].empty()) {
    if (flags.currentPlayer == 1) {
      board.cells[cell] = settings.player1Mark;
      DrawMark(cell, settings.player1Mark);
      flags.currentPlayer = 2;
    } else if (flags.currentPlayer == 2) {
      board.cells[cell] = settings.player2Mark;
      DrawMark(cell, settings.player2Mark);
      flags.currentPlayer = 1;
    }
  }

  if (settings.muted == kSoundOn) {
    PlayCue(kClickCue);
    Pause(200);
  }
  CheckAfterMove();
  Pause(50);
}
