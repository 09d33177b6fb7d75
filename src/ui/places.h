// Where everything stands on the screen: rectangles and strokes in pixels,
// both corners and both ends inclusive; text cells as (row, column) of the
// 80x30 grid of 8x16-pixel cells; and, beside each thing a click acts on,
// where that click counts.
#pragma once

#include <array>

#include "game/lines.h"
#include "game/roles_and_marks.h"

struct Rect {
  int x1, y1, x2, y2;
};

struct ScreenPoint {
  int x, y;
};

// A straight one-pixel line from (x1, y1) to (x2, y2).
struct Stroke {
  int x1, y1, x2, y2;
};

struct TextCell {
  int row, column;
};

// Where a click counts, bounds inclusive: pixels (y and x), or the text cell
// that the pointer maps to (rows and columns). It is not always the drawn
// rectangle: a text cell's area sticks out of a button's edges or falls short
// of them, and a pixel area may leave out the drawn edges.
struct ClickArea {
  bool inPixels;
  int top, bottom, left, right;
};

constexpr ClickArea PixelArea(int x1, int y1, int x2, int y2) {
  return {true, y1, y2, x1, x2};
}
constexpr ClickArea CellArea(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  return {false, firstRow, lastRow, firstColumn, lastColumn};
}

// A fixed text and the cell of its first character.
struct Label {
  const char* text;
  int row, column;
};

struct Button {
  Rect rect;
  const char* label;
  int labelRow, labelColumn;  // the label's first character
  ClickArea click;
};

// The window's border: three one-pixel frames from the outside in. The outer
// frame's right and bottom sides fall outside the screen.
inline constexpr Rect kBorderOuter{0, 0, 642, 482};
inline constexpr Rect kBorderMiddle{1, 1, 641, 481};
inline constexpr Rect kBorderInner{2, 2, 640, 480};

// The title, and the cell of the banner line (kBannerLine).
inline constexpr Label kTitle{"Noughtcross Ver. 3", 4, 59};
inline constexpr TextCell kBannerCell{2, 7};

// The footer row: blanked for its whole width from its first cell, then the
// footer text.
inline constexpr TextCell kFooterCell{30, 2};
inline constexpr int kFooterWidth = 77;

// "Mute", below the right panel; a click on any of its four cells.
inline constexpr Label kMuteLabel{"Mute", 29, 75};
inline constexpr ClickArea kMuteClickArea = CellArea(29, 29, 75, 78);

// The window-position picker: five squares at the window's top-left corner,
// each clicked in the six by six pixels inside its drawn edges. In the order
// they are drawn and clicks on them are tested.
struct PickerSquare {
  Rect rect;
  ClickArea click;
};
struct Picker {
  PickerSquare centre, bottomRight, topLeft, bottomLeft, topRight;
};
inline constexpr Picker kPicker{
    {{14, 13, 21, 20}, PixelArea(15, 14, 20, 19)},  // centre
    {{22, 21, 29, 28}, PixelArea(23, 22, 28, 27)},  // bottom right
    {{6, 5, 13, 12}, PixelArea(7, 6, 12, 11)},      // top left
    {{6, 21, 13, 28}, PixelArea(7, 22, 12, 27)},    // bottom left
    {{22, 5, 29, 12}, PixelArea(23, 6, 28, 11)},    // top right
};

// The board: the area that a new game repaints, the four grid bars that
// divide it into the nine cells (vertical bars first), and where a click
// plays each cell, indexed by cell number 1..9 (entry 0 is unused).
inline constexpr Rect kBoardArea{4, 80, 447, 455};
inline constexpr Rect kGridBars[] = {
    {161, 90, 163, 450},
    {291, 90, 293, 450},
    {40, 201, 420, 203},
    {40, 331, 420, 333},
};
inline constexpr ClickArea kCellClickAreas[10] = {
    {},
    CellArea(7, 12, 6, 20),
    CellArea(7, 12, 22, 36),
    CellArea(7, 12, 38, 52),
    CellArea(14, 20, 6, 20),
    CellArea(14, 20, 22, 36),
    CellArea(14, 20, 38, 52),
    CellArea(22, 28, 6, 20),
    CellArea(22, 28, 22, 36),
    CellArea(22, 28, 38, 52),
};

// The centre of each cell's mark (cells numbered 1..9 row by row from the top
// left), also the middle of a winning line through the cell: the centre
// cell's, and the others a cell pitch away from it in x and y.
inline constexpr ScreenPoint kCentreCellCentre{228, 267};
inline constexpr int kCellPitch = 130;
constexpr ScreenPoint CellCentre(int cell) {
  return {kCentreCellCentre.x + kCellPitch * ((cell - 1) % 3 - 1),
          kCentreCellCentre.y + kCellPitch * ((cell - 1) / 3 - 1)};
}

// An X: two strokes, from its top-left end to its bottom-right end and then
// from its top-right end to its bottom-left end, reaching one pixel further
// left and up of the centre than right and down. An O: a circle.
inline constexpr int kXReachLeftUp = 46, kXReachRightDown = 45;
inline constexpr int kORadius = 50;
constexpr std::array<Stroke, 2> XStrokes(int cell) {
  const auto [x, y] = CellCentre(cell);
  return {{{x - kXReachLeftUp, y - kXReachLeftUp, x + kXReachRightDown, y + kXReachRightDown},
           {x + kXReachRightDown, y - kXReachLeftUp, x - kXReachLeftUp, y + kXReachRightDown}}};
}

// A winning line: three parallel strokes a gap apart, the middle one first.
// That one is centred on the line's middle cell and reaches to either side of
// it: in x along a row, in y along a column, in both along a diagonal; every
// stroke runs from its left end (a column's from its top). The outer ones lie
// beside it in y for a row, in x otherwise: the first below a row, left of a
// column, right of a diagonal.
inline constexpr int kStrokeReach = 186, kStrokeGap = 2;
using LineStrokes = std::array<Stroke, 3>;
constexpr LineStrokes StrokesThrough(const LineCells& cells) {
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  // One step along the line from its first cell to its last, turned round
  // where needed to run from the left end (a column's from the top).
  int stepX = sign((cells[2] - 1) % 3 - (cells[0] - 1) % 3);
  int stepY = sign((cells[2] - 1) / 3 - (cells[0] - 1) / 3);
  if (stepX < 0 || (stepX == 0 && stepY < 0)) stepX = -stepX, stepY = -stepY;

  const auto [x, y] = CellCentre(cells[1]);
  const int reachX = kStrokeReach * stepX, reachY = kStrokeReach * stepY;
  const Stroke middle{x - reachX, y - reachY, x + reachX, y + reachY};
  const bool row = stepY == 0, column = stepX == 0;
  const int shiftX = row ? 0 : column ? -kStrokeGap : kStrokeGap;
  const int shiftY = row ? kStrokeGap : 0;
  const auto shifted = [&middle](int dx, int dy) {
    return Stroke{middle.x1 + dx, middle.y1 + dy, middle.x2 + dx, middle.y2 + dy};
  };
  return {middle, shifted(shiftX, shiftY), shifted(-shiftX, -shiftY)};
}
// Indexed by line 1..8, as kLines; entry 0 is unused.
inline constexpr std::array<LineStrokes, 9> kWinningLineStrokes = [] {
  std::array<LineStrokes, 9> strokes{};
  for (int line = 1; line <= 8; ++line) strokes[line] = StrokesThrough(kLines[line]);
  return strokes;
}();

// The right panel: a border two pixels wide around its face, and the boxes
// on it.
inline constexpr Rect kPanelBorder{450, 80, 627, 447};
inline constexpr Rect kPanelFace{452, 82, 625, 445};
inline constexpr Rect kHintBox{460, 90, 617, 135};
inline constexpr Rect kPlayer1Box{460, 160, 617, 260};
inline constexpr Rect kPlayer2Box{460, 288, 617, 388};
inline constexpr Rect kCommandBox{460, 400, 617, 440};

// The hint box's text: two rows, blanked from the first to the last column
// before each new text. The top line says whose turn it is or "Game Over",
// the bottom line the player or the result; a win puts the winner's mark,
// after a space, in the winner mark cell.
inline constexpr int kHintFirstRow = 7, kHintLastRow = 8;
inline constexpr int kHintFirstColumn = 59, kHintLastColumn = 77;
inline constexpr TextCell kHintTopLine{kHintFirstRow, 60};
inline constexpr TextCell kHintBottomLine{kHintLastRow, 60};
inline constexpr TextCell kWinnerMarkCell{kHintFirstRow, 72};
// The hint box's texts before the first move.
inline constexpr Label kSelectPlayersHint{"Select Players", kHintFirstRow, 61};
inline constexpr Label kStartHint{"Select GO = Start", kHintLastRow, 60};

// The titles above the player boxes, on the panel's face.
inline constexpr Label kPlayer1Title{"Player 1", 10, 59};
inline constexpr Label kPlayer2Title{"Player 2", 18, 59};

// The command box's buttons. GO counts clicks in pixels, without its drawn
// left and top edges; Quit in text cells.
inline constexpr Button kGoButton{
    {468, 412, 490, 432}, "GO", 27, 60, PixelArea(469, 413, 490, 432)};
inline constexpr Button kQuitButton{{501, 412, 537, 432}, "Quit", 27, 64, CellArea(27, 27, 63, 67)};

// The selection buttons of one player box.
struct PlayerButtons {
  Button me, you, computer;  // role row
  Button x, o;               // mark row
  Button eazy, comfy, hard;  // level row
};

// By player: index 0 Player 1, 1 Player 2. The x spans of every button are
// the same in both player boxes; the Player 2 role and mark buttons are one
// pixel taller than Player 1's.
inline constexpr PlayerButtons kPlayerButtons[2] = {
    {
        {{468, 174, 490, 192}, kRoleMe, 12, 60, CellArea(12, 12, 59, 61)},
        {{501, 174, 529, 192}, kRoleYou, 12, 64, CellArea(12, 12, 63, 66)},
        {{541, 174, 609, 192}, kRoleComputer, 12, 69, CellArea(12, 12, 69, 76)},
        {{501, 205, 529, 224}, kMarkX, 14, 65, CellArea(14, 14, 63, 66)},
        {{550, 205, 577, 224}, kMarkO, 14, 71, CellArea(14, 14, 69, 72)},
        {{468, 238, 506, 256}, "Eazy", 16, 60, CellArea(16, 16, 59, 63)},
        {{517, 238, 562, 256}, "Comfy", 16, 66, CellArea(16, 16, 65, 70)},
        {{572, 238, 609, 256}, "Hard", 16, 73, CellArea(16, 16, 72, 76)},
    },
    {
        {{468, 301, 490, 320}, kRoleMe, 20, 60, CellArea(20, 20, 59, 61)},
        {{501, 301, 529, 320}, kRoleYou, 20, 64, CellArea(20, 20, 63, 66)},
        {{541, 301, 609, 320}, kRoleComputer, 20, 69, CellArea(20, 20, 69, 76)},
        {{501, 332, 529, 352}, kMarkX, 22, 65, CellArea(22, 22, 63, 66)},
        {{550, 332, 577, 352}, kMarkO, 22, 71, CellArea(22, 22, 69, 72)},
        {{468, 366, 506, 384}, "Eazy", 24, 60, CellArea(24, 24, 59, 63)},
        {{517, 366, 562, 384}, "Comfy", 24, 66, CellArea(24, 24, 65, 70)},
        {{572, 366, 609, 384}, "Hard", 24, 73, CellArea(24, 24, 72, 76)},
    },
};
