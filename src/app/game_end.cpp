/*
 * Closes a finished game: strikes the winning line, composes the result text, plays a cue unless
 * muted and fills the hint box. gameEnd.resultText has fixed columns that ShowGameEnd cuts apart
 * by position, so building and printing must agree on the widths. A draw writes its own text,
 * which stays when no winner matches.
 */
#include "app/game_end.h"

#include "game/game_state.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

namespace {

constexpr int32_t kMaxFinishedGames = 32000;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PaddedTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The win of the player whose mark is the winner's, as "role" padded to 12
// characters and the 10-character player tag.
void BuildWinText() {
  struct Case {
    const std::string& mark;
    const char* markText;
    int32_t winnerMark;
    const std::string& role;
    const char* tag;
  };
  const Case cases[] = {
      {settings.player1Mark, kMarkX, kXCode, settings.player1Role, "Player1  X"},
      {settings.player1Mark, kMarkO, kOCode, settings.player1Role, "Player1  O"},
      {settings.player2Mark, kMarkX, kXCode, settings.player2Role, "Player2  X"},
      {settings.player2Mark, kMarkO, kOCode, settings.player2Role, "Player2  O"},
  };
  for (const Case& c : cases) {
    if (c.mark != c.markText || flags.winnerMark != c.winnerMark) continue;
    // A role of "Me" gives "Me", ten spaces and "Player1  X": 22 characters, with the mark last.
    gameEnd.resultText = PaddedTo(Trimmed(c.role).substr(0, 10), 12) + c.tag;
    if (settings.muted == kSoundOn)
      PlayCue(gameEnd.resultText.starts_with(kRoleComputer) ? kUnwinCue : kWinnerCue);
    Pause(200);
    return;
  }
}

}  // namespace

void DrawWinningLine() {
  // The number indexes the stroke table directly, so anything outside 1 to 8 must leave here; a
  // draw's 0 draws nothing.
  if (flags.winningLine < 1 || flags.winningLine > 8) return;
  const LineStrokes& strokes = kWinningLineStrokes[flags.winningLine];
  DrawStroke(strokes[0], kWinningLineColour);
  DrawStroke(strokes[1], kWinningLineEdgeColour);
  DrawStroke(strokes[2], kWinningLineEdgeColour);
}

void ShowGameEnd() {
  // Cleared first, as MainLoopPass comes back here on every pass while it is 1.
  flags.gameOver = 0;
  DrawWinningLine();
  if (flags.winningLine == 0 && flags.winnerMark == kNoMark) {
    gameEnd.resultText = "Cat's Game  ";
    if (settings.muted == kSoundOn) PlayCue(kCatsGameCue);
    Pause(200);
  }
  BuildWinText();

  gameEnd.finishedGames += 1;
  // The 32001st finished game ends the program before its result is printed.
  if (gameEnd.finishedGames > kMaxFinishedGames) EndProgram(0);

  SetTextColour(kHintTextColour, kBoxColour);
  ClearHintBox();
  PrintAt(kHintTopLine, "Game Over", true);
  const std::string& result = gameEnd.resultText;
  if (result.substr(0, 10) == "Cat's Game") {
    PrintAt(kHintBottomLine, result.substr(0, 10), true);
  } else {
    PrintAt(kHintBottomLine, result.substr(0, 10));
    PrintText(" WINNER", true);
    // The last two characters are the mark and the space before it; the size test keeps the
    // subtraction from wrapping below zero.
    PrintAt(kWinnerMarkCell, result.size() >= 2 ? result.substr(result.size() - 2) : result, true);
  }
  flags.gameFinished = 1;
}
