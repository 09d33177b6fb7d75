/*
 * Draws the complete opening screen and provides the helpers for text, boxes and button looks that
 * it is built from. DrawInitialScreen drives the rest: it paints the picker, texts, board and
 * panel, then all player buttons in the normal look, and last repaints the chosen ones as selected
 * while storing the same choices in settings. Later fills cover earlier drawing, so boxes come
 * before their labels. The text colours are shared state: the print helpers use whatever was set
 * last, so callers set them first.
 */
#include "ui/layout.h"

#include "game/game_state.h"
#include "platform/screen_services.h"
#include "ui/footer.h"

namespace {

// A button's fill erases its label, so every label lies wholly inside its
// button.
consteval bool LabelInside(const Button& b) {
  int length = 0;
  while (b.label[length] != '\0') ++length;
  // Text cells are 8 by 16 pixels and counted from 1. A two-letter label at row 2, column 11 has
  // left = 80 and top = 16, so it covers x 80 to 95 and y 16 to 31; the - 1 and + 15 below give
  // those inclusive ends.
  const int left = 8 * (b.labelColumn - 1), top = 16 * (b.labelRow - 1);
  return left >= b.rect.x1 && left + 8 * length - 1 <= b.rect.x2 && top >= b.rect.y1 &&
         top + 15 <= b.rect.y2;
}
// The buttons are listed by hand, so a new one is checked only once it is added here.
consteval bool LabelsInside() {
  for (const PlayerButtons& p : kPlayerButtons) {
    for (const Button* b : {&p.me, &p.you, &p.computer, &p.x, &p.o, &p.eazy, &p.comfy, &p.hard}) {
      if (!LabelInside(*b)) return false;
    }
  }
  return LabelInside(kGoButton) && LabelInside(kQuitButton);
}
static_assert(LabelsInside());

// A group of buttons in the normal look: all fills first, then all frames.
template <size_t N>
void DrawNormalBoxes(const Button* const (&buttons)[N]) {
  // With two separate passes, no fill can paint over the frame of a neighbour in the same group.
  // Labels are erased and must be printed afterwards.
  for (const Button* b : buttons) FillRect(b->rect, kButtonColour);
  for (const Button* b : buttons) FrameRect(b->rect, kFrameColour);
}

void DrawPicker() {
  for (const PickerSquare* square : {&kPicker.centre, &kPicker.bottomRight, &kPicker.topLeft,
                                     &kPicker.bottomLeft, &kPicker.topRight}) {
    FillRect(square->rect, kPickerColour);
    FrameRect(square->rect, kPickerFrameColour);
  }
}

void DrawRightPanel() {
  FillRect(kPanelBorder, kPanelBorderColour);
  FillRect(kPanelFace, kPanelColour);
  for (const Rect& box : {kHintBox, kPlayer1Box, kPlayer2Box, kCommandBox}) {
    FillRect(box, kBoxColour);
    FrameRect(box, kFrameColour);
  }
  DrawNormalBoxes({&kGoButton, &kQuitButton});
}

void DrawFixedTexts() {
  NormalColours();
  PrintLabel(kGoButton);
  NormalColours();
  PrintLabel(kQuitButton);
  // The mute state is itself the palette index: 0 with sound on, 5 after the M key, 14 after a
  // click.
  SetTextColour(settings.muted, kBackgroundColour);
  PrintLabel(kMuteLabel);
  SetTextColour(kPlayerTitleColour, kPanelColour);
  PrintLabel(kPlayer1Title);
  SetTextColour(kPlayerTitleColour, kPanelColour);
  PrintLabel(kPlayer2Title);
  SetTextColour(kHintTextColour, kBoxColour);
  PrintLabel(kSelectPlayersHint);
  SetTextColour(kHintTextColour, kBoxColour);
  PrintLabel(kStartHint);
}

// Changes only the look; the caller stores the matching setting. The label comes last because the
// fill erases it.
void SelectInitially(const Button& button) {
  SelectedColours();
  DrawSelectedBox(button);
  PrintLabel(button);
}

}  // namespace

void PrintAt(int row, int column, const std::string& text, bool newline) {
  MoveCursor(row, column);
  PrintText(text, newline);
}

void PrintAt(const TextCell& cell, const std::string& text, bool newline) {
  PrintAt(cell.row, cell.column, text, newline);
}

void PrintLabel(const Label& label) {
  PrintAt(label.row, label.column, label.text);
}

void ClearHintBox() {
  for (int row = kHintFirstRow; row <= kHintLastRow; ++row) {
    // Both end columns are included, hence the + 1: columns 60 to 79 would need 20 spaces. The
    // caller chooses the colours beforehand.
    PrintAt(row, kHintFirstColumn, std::string(kHintLastColumn - kHintFirstColumn + 1, ' '));
  }
}

void FillRect(const Rect& r, int colour) {
  FillBox(r.x1, r.y1, r.x2, r.y2, colour);
}
void FrameRect(const Rect& r, int colour) {
  DrawBox(r.x1, r.y1, r.x2, r.y2, colour);
}
void DrawStroke(const Stroke& s, int colour) {
  DrawLine(s.x1, s.y1, s.x2, s.y2, colour);
}

void NormalColours() {
  SetTextColour(kButtonLabelColour, kButtonColour);
}
void SelectedColours() {
  SetTextColour(kSelectedLabelColour, kSelectedButtonColour);
}

void DrawSelectedBox(const Button& button) {
  FillRect(button.rect, kSelectedButtonColour);
  FrameRect(button.rect, kFrameColour);
}

void PrintLabel(const Button& button) {
  PrintAt(button.labelRow, button.labelColumn, button.label);
}

void DrawBoardGrid() {
  for (const Rect& bar : kGridBars) FillRect(bar, kGridColour);
}

void DrawRoleRow(int player) {
  // player must be 1 or 2, which selects entry 0 or 1.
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

// Labels all 16 player buttons in the normal look, so it has to run after the row functions and
// before any button is shown as selected.
void PrintButtonLabels() {
  NormalColours();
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

  SetTextColour(kScreenTextColour, kBackgroundColour);
  PrintLabel(kTitle);
  SetTextColour(kScreenTextColour, kBackgroundColour);
  PrintAt(kBannerCell, kBannerLine);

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
  // Each setting is stored next to the drawing of its button, so that screen and state agree. Two
  // of the footer texts describe these starting choices and the Comfy level, and need rewording if
  // the defaults change.
  settings.player1Role = kRoleMe;
  SelectInitially(p1.me);
  settings.player2Role = kRoleComputer;
  SelectInitially(p2.computer);
  settings.player1Mark = kMarkX;
  SelectInitially(p1.x);
  settings.player2Mark = kMarkO;
  SelectInitially(p2.o);

  // One level serves both players, so both fields and both boxes change together.
  settings.player1Level = settings.player2Level = kComfy;
  SelectedColours();
  FillRect(p1.comfy.rect, kSelectedButtonColour);
  FillRect(p2.comfy.rect, kSelectedButtonColour);
  FrameRect(p1.comfy.rect, kFrameColour);
  FrameRect(p2.comfy.rect, kFrameColour);
  PrintLabel(p2.comfy);
  PrintLabel(p1.comfy);
}
