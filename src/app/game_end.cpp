#include "app/game_end.h"

#include "game/game_state.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

namespace {

struct Stroke {
  int x1, y1, x2, y2;
};

// Each line is three strokes 2 pixels apart: the middle one in the winning
// line's colour, then the two outer ones in its edge colour. Indexed by
// winning line 1..8.
constexpr Stroke kStrokes[9][3] = {
    {},
    {{42, 137, 414, 137}, {42, 139, 414, 139}, {42, 135, 414, 135}},
    {{42, 267, 414, 267}, {42, 269, 414, 269}, {42, 265, 414, 265}},
    {{42, 397, 414, 397}, {42, 399, 414, 399}, {42, 395, 414, 395}},
    {{98, 81, 98, 453}, {96, 81, 96, 453}, {100, 81, 100, 453}},
    {{228, 81, 228, 453}, {226, 81, 226, 453}, {230, 81, 230, 453}},
    {{358, 81, 358, 453}, {356, 81, 356, 453}, {360, 81, 360, 453}},
    {{42, 81, 414, 453}, {44, 81, 416, 453}, {40, 81, 412, 453}},
    {{42, 453, 414, 81}, {44, 453, 416, 81}, {40, 453, 412, 81}},
};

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
      {settings.player1Mark, "X", 1, settings.player1Role, "Player1  X"},
      {settings.player1Mark, "O", 2, settings.player1Role, "Player1  O"},
      {settings.player2Mark, "X", 1, settings.player2Role, "Player2  X"},
      {settings.player2Mark, "O", 2, settings.player2Role, "Player2  O"},
  };
  for (const Case& c : cases) {
    if (c.mark != c.markText || flags.winnerMark != c.winnerMark) continue;
    gameEnd.resultText = PaddedTo(Trimmed(c.role).substr(0, 10), 12) + c.tag;
    if (settings.muted == kSoundOn)
      PlayCue(gameEnd.resultText.starts_with("Computer") ? kUnwinCue : kWinnerCue);
    Pause(200);
    return;
  }
}

}  // namespace

void DrawWinningLine() {
  if (flags.winningLine < 1 || flags.winningLine > 8) return;
  const Stroke(&strokes)[3] = kStrokes[flags.winningLine];
  DrawLine(strokes[0].x1, strokes[0].y1, strokes[0].x2, strokes[0].y2, kWinningLineColour);
  for (int i = 1; i < 3; ++i) {
    DrawLine(strokes[i].x1, strokes[i].y1, strokes[i].x2, strokes[i].y2, kWinningLineEdgeColour);
  }
}

void ShowGameEnd() {
  flags.gameOver = 0;
  DrawWinningLine();
  if (flags.winningLine == 0 && flags.winnerMark == 0) {
    gameEnd.resultText = "Cat's Game  ";
    if (settings.muted == kSoundOn) PlayCue(kCatsGameCue);
    Pause(200);
  }
  BuildWinText();

  gameEnd.finishedGames += 1;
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
    PrintAt(kWinnerMarkCell, result.size() >= 2 ? result.substr(result.size() - 2) : result, true);
  }
  flags.gameFinished = 1;
}
