/*
 * Plays a cell for the player whose turn it is: stores and draws the mark, passes the turn, then
 * lets CheckAfterMove judge the board. That check can start the computer's move, which enters
 * PlayCell again before the first call has ended.
 */
#include "game/moves.h"

#include "game/game_state.h"
#include "game/outcome.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

void DrawMark(int cell, const std::string& mark) {
  if (mark == kMarkX) {
    for (const Stroke& stroke : XStrokes(cell)) DrawStroke(stroke, kMarkColour);
  } else if (mark == kMarkO) {
    const auto [x, y] = CellCentre(cell);
    DrawCircle(x, y, kORadius, kMarkColour);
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

  // A taken cell changes neither board nor turn, but the click and the check still follow.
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
