// The static screen: picker squares, title, banner, board grid, right panel
// with its boxes and buttons, and the initial selections.
#pragma once

#include <string>

#include "ui/colours.h"
#include "ui/places.h"

// The 69-character banner line, printed from kBannerCell.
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
void PrintAt(const TextCell& cell, const std::string& text, bool newline = false);
void PrintLabel(const Label& label);
// Blanks the two rows of the hint box in the current colours.
void ClearHintBox();

// A rectangle filled, or its one-pixel frame, in one colour.
void FillRect(const Rect& r, int colour);
void FrameRect(const Rect& r, int colour);
void DrawStroke(const Stroke& s, int colour);

// Text colours for button labels in the normal and in the selected look.
void NormalColours();
void SelectedColours();
// Looks of one button: fill and frame, then the label.
void DrawSelectedBox(const Button& button);
void PrintLabel(const Button& button);
