/*
 * Judges the board after a move and either records the end of the game or announces the next turn.
 * The mark texts are first turned into codes, which the line search then compares. Announcing a
 * computer's turn also plays it, so two computer players run a whole game in nested calls until an
 * outcome is found.
 */
#include "game/outcome.h"

#include <string>

#include "game/computer.h"
#include "game/game_state.h"
#include "game/lines.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/footer.h"
#include "ui/layout.h"

void UpdateCellCodes() {
  for (int cell = 1; cell <= 9; ++cell) {
    const std::string& text = board.cells[cell];
    if (text.empty()) {
      board.cellCodes[cell] = kNoMark;
    } else if (text == kMarkX) {
      board.cellCodes[cell] = kXCode;
    } else if (text == kMarkO) {
      board.cellCodes[cell] = kOCode;
    }
  }
}

void DetectOutcome() {
  flags.outcomeFound = 0;

  bool full = true;
  for (int cell = 1; cell <= 9; ++cell) full = full && board.cellCodes[cell] != kNoMark;
  // A full board counts as a draw only until the line search below: a last mark that completes a
  // line replaces these values.
  if (full) {
    flags.outcomeFound = 1;
    flags.winningLine = 0;
    flags.winnerMark = kNoMark;
  }

  // X lines first, then O lines; a later finding overwrites an earlier one.
  for (int32_t code : {kXCode, kOCode}) {
    for (int line = 1; line <= 8; ++line) {
      const LineCells& c = kLines[line];
      if (board.cellCodes[c[0]] == code && board.cellCodes[c[1]] == code &&
          board.cellCodes[c[2]] == code) {
        flags.outcomeFound = 1;
        flags.winningLine = line;
        flags.winnerMark = code;
      }
    }
  }
}

void ShowTurnStatus() {
  SetTextColour(kHintTextColour, kBoxColour);
  ClearHintBox();

  const bool first = flags.currentPlayer == 1;
  const std::string& mark = first ? settings.player1Mark : settings.player2Mark;
  const std::string& role = first ? settings.player1Role : settings.player2Role;
  PrintAt(kHintTopLine, "Your turn " + mark, true);
  PrintAt(kHintBottomLine, (first ? "Player 1 " : "Player 2 ") + role, true);
  if (role == kRoleComputer) ComputerMove();
}

void CheckAfterMove() {
  // DetectOutcome reads only the codes, so they must be refreshed from the texts first.
  UpdateCellCodes();
  DetectOutcome();
  if (flags.outcomeFound == 0) {
    ShowTurnStatus();
  } else {
    flags.gameOver = 1;
  }
}

void NewGame() {
  flags.gameFinished = 0;
  flags.currentPlayer = 1;
  if (settings.muted == kSoundOn) {
    PlayCue(kGoCue);
    Pause(200);
  }

  FillRect(kBoardArea, kBackgroundColour);
  DrawBoardGrid();

  for (int cell = 1; cell <= 9; ++cell) board.cellCodes[cell] = kNoMark;
  flags.outcomeFound = 0;
  flags.winningLine = 0;
  flags.winnerMark = kNoMark;
  flags.gameOver = 0;
  for (int cell = 1; cell <= 9; ++cell) board.cells[cell].clear();

  PickFooterIndex();
  ShowFooterText();
  Pause(100);
  // This comes last because it may play the computer's opening move, which needs the emptied board
  // and the cleared flags.
  ShowTurnStatus();
}
