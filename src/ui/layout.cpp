#include "ui/layout.h"

#include "game/game_state.h"
#include "platform/screen_services.h"
#include "ui/footer.h"

// The x spans of every button are the same in both player boxes; the Player 2
// role and mark buttons are one pixel taller than Player 1's.
const PlayerButtons kPlayerButtons[2] = {
    {
        {{468, 174, 490, 192}, "Me", 12, 60},
        {{501, 174, 529, 192}, "You", 12, 64},
        {{541, 174, 609, 192}, "Computer", 12, 69},
        {{501, 205, 529, 224}, "X", 14, 65},
        {{550, 205, 577, 224}, "O", 14, 71},
        {{468, 238, 506, 256}, "Eazy", 16, 60},
        {{517, 238, 562, 256}, "Comfy", 16, 66},
        {{572, 238, 609, 256}, "Hard", 16, 73},
    },
    {
        {{468, 301, 490, 320}, "Me", 20, 60},
        {{501, 301, 529, 320}, "You", 20, 64},
        {{541, 301, 609, 320}, "Computer", 20, 69},
        {{501, 332, 529, 352}, "X", 22, 65},
        {{550, 332, 577, 352}, "O", 22, 71},
        {{468, 366, 506, 384}, "Eazy", 24, 60},
        {{517, 366, 562, 384}, "Comfy", 24, 66},
        {{572, 366, 609, 384}, "Hard", 24, 73},
    },
};

namespace {

// A group of buttons in the normal look: all fills first, then all frames.
template <size_t N>
void DrawNormalBoxes(const Button* const (&buttons)[N]) {
  for (const Button* b : buttons) FillRect(b->rect, kButtonColour);
  for (const Button* b : buttons) FrameRect(b->rect, kFrameColour);
}

void DrawPicker() {
  static constexpr Rect kSquares[] = {
      {14, 13, 21, 20},  // centre
      {22, 21, 29, 28},  // bottom right
      {6, 5, 13, 12},    // top left
      {6, 21, 13, 28},   // bottom left
      {22, 5, 29, 12},   // top right
  };
  for (const Rect& square : kSquares) {
    FillRect(square, 11);
    FrameRect(square, 14);
  }
}

void DrawRightPanel() {
  FillBox(450, 80, 627, 447, 1);
  FillBox(452, 82, 625, 445, 12);
  static constexpr Rect kBoxes[] = {
      {460, 90, 617, 135},   // hint box
      {460, 160, 617, 260},  // Player 1 box
      {460, 288, 617, 388},  // Player 2 box
      {460, 400, 617, 440},  // command box
  };
  for (const Rect& box : kBoxes) {
    FillRect(box, 15);
    FrameRect(box, kFrameColour);
  }
  FillRect(kGoButton, kButtonColour);
  FillRect(kQuitButton, kButtonColour);
  FrameRect(kGoButton, kFrameColour);
  FrameRect(kQuitButton, kFrameColour);
}

void DrawFixedTexts() {
  SetTextColour(1, 14);
  PrintAt(27, 60, "GO");
  SetTextColour(1, 14);
  PrintAt(27, 64, "Quit");
  SetTextColour(settings.muted, 13);
  PrintAt(29, 75, "Mute");
  SetTextColour(0, 12);
  PrintAt(10, 59, "Player 1");
  SetTextColour(0, 12);
  PrintAt(18, 59, "Player 2");
  SetTextColour(13, 15);
  PrintAt(7, 61, "Select Players");
  SetTextColour(13, 15);
  PrintAt(8, 60, "Select GO = Start");
}

void SelectInitially(const Button& button) {
  SetTextColour(0, 15);
  DrawSelectedBox(button);
  PrintLabel(button);
}

}  // namespace

void PrintAt(int row, int column, const std::string& text, bool newline) {
  MoveCursor(row, column);
  PrintText(text, newline);
}

void ClearHintBox() {
  PrintAt(7, 59, std::string(19, ' '));
  PrintAt(8, 59, std::string(19, ' '));
}

void FillRect(const Rect& r, int colour) {
  FillBox(r.x1, r.y1, r.x2, r.y2, colour);
}
void FrameRect(const Rect& r, int colour) {
  DrawBox(r.x1, r.y1, r.x2, r.y2, colour);
}

void DrawSelectedBox(const Button& button) {
  FillRect(button.rect, 15);
  FrameRect(button.rect, kFrameColour);
}

void PrintLabel(const Button& button) {
  PrintAt(button.labelRow, button.labelColumn, button.label);
}

void DrawBoardGrid() {
  FillBox(161, 90, 163, 450, 1);
  FillBox(291, 90, 293, 450, 1);
  FillBox(40, 201, 420, 203, 1);
  FillBox(40, 331, 420, 333, 1);
}

void DrawRoleRow(int player) {
  const PlayerButtons& p = kPlayerButtons[player - 1];
  DrawNormalBoxes({&p.me, &p.you, &p.computer});
}

void DrawMarkRows() {
  const PlayerButtons& p1 = kPlayerButtons[0];
  const PlayerButtons& p2 = kPlayerButtons[1];
  DrawNormalBoxes({&p1.x, &p1.o, &p2.x, &p2.o});
}

void DrawLevelRows() {
  const PlayerButtons& p1 = kPlayerButtons[0];
  const PlayerButtons& p2 = kPlayerButtons[1];
  DrawNormalBoxes({&p1.eazy, &p1.comfy, &p1.hard, &p2.eazy, &p2.comfy, &p2.hard});
}

void PrintButtonLabels() {
  SetTextColour(1, 14);
  for (const PlayerButtons& p : kPlayerButtons) {
    for (const Button* b : {&p.me, &p.you, &p.computer, &p.x, &p.o, &p.eazy, &p.comfy, &p.hard}) {
      PrintLabel(*b);
    }
  }
}

void DrawInitialScreen() {
  DrawPicker();
  PickFooterIndex();
  ShowFooterText();

  SetTextColour(15, 13);
  PrintAt(4, 59, "Noughtcross Ver. 3");
  SetTextColour(15, 13);
  PrintAt(2, 7, kBannerLine);

  DrawBoardGrid();
  DrawRightPanel();
  DrawFixedTexts();

  DrawRoleRow(1);
  DrawRoleRow(2);
  DrawMarkRows();
  DrawLevelRows();
  PrintButtonLabels();

  const PlayerButtons& p1 = kPlayerButtons[0];
  const PlayerButtons& p2 = kPlayerButtons[1];
  settings.player1Role = "Me";
  SelectInitially(p1.me);
  settings.player2Role = "Computer";
  SelectInitially(p2.computer);
  settings.player1Mark = "X";
  SelectInitially(p1.x);
  settings.player2Mark = "O";
  SelectInitially(p2.o);

  settings.player1Level = settings.player2Level = kComfy;
  SetTextColour(0, 15);
  FillRect(p1.comfy.rect, 15);
  FillRect(p2.comfy.rect, 15);
  FrameRect(p1.comfy.rect, kFrameColour);
  FrameRect(p2.comfy.rect, kFrameColour);
  PrintLabel(p2.comfy);
  PrintLabel(p1.comfy);
}
