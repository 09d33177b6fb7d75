// The static screen: picker squares, title, banner, board grid, right panel
// with its boxes and buttons, and the initial selections.
#pragma once

#include <string>

struct Rect {
  int x1, y1, x2, y2;
};

struct Button {
  Rect rect;
  const char* label;
  int labelRow, labelColumn;
};

// Buttons by player (index 0 Player 1, 1 Player 2).
struct PlayerButtons {
  Button me, you, computer;  // role row
  Button x, o;               // mark row
  Button eazy, comfy, hard;  // level row
};
extern const PlayerButtons kPlayerButtons[2];

inline constexpr Rect kGoButton{468, 412, 490, 432};
inline constexpr Rect kQuitButton{501, 412, 537, 432};

inline constexpr int kButtonColour = 14;
inline constexpr int kFrameColour = 4;

// The 69-character banner line on row 2.
extern const char* const kBannerLine;

void DrawInitialScreen();
void DrawRoleRow(int player);
void DrawMarkRows();
void DrawLevelRows();
void PrintButtonLabels();
// Repaints the four grid bars of the board.
void DrawBoardGrid();

// Prints `text` from the text cell at row, column in the current colours.
void PrintAt(int row, int column, const std::string& text, bool newline = false);
// Blanks the two rows of the hint box (columns 59 to 77) in the current colours.
void ClearHintBox();

// A rectangle filled, or its one-pixel frame, in one colour.
void FillRect(const Rect& r, int colour);
void FrameRect(const Rect& r, int colour);

// Looks of one button: fill and frame, then the label.
void DrawSelectedBox(const Button& button);
void PrintLabel(const Button& button);
