// The text grid: colours, clearing, grid and view, cursor and printing.
//
// Text the game never prints (past the last column, or below the bottom row of
// the text view) is clipped: those characters are not drawn, nothing wraps and
// nothing scrolls.
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/backend_hooks.h"
#include "platform/core/font.h"
#include "platform/core/screen_state.h"
#include "platform/screen_services.h"

namespace {

// Paints the cell at the cursor with the glyph of `code`. ScreenLock() held.
void DrawCell(const TextState& text, uint8_t code) {
  const int x0 = text.cellWidth * (text.cursorColumn - 1);
  const int y0 = text.cellHeight * (text.cursorRow - 1);
  if (x0 < 0 || y0 < 0 || x0 + 8 > kScreenWidth || y0 + text.cellHeight > kScreenHeight) return;
  const auto fg = static_cast<uint8_t>(text.foreground);
  const auto bg = static_cast<uint8_t>(text.background);
  const uint8_t* glyph = kFont8x16[code];
  for (int row = 0; row < text.cellHeight; ++row) {
    const uint8_t bits = row < 16 ? glyph[row] : 0;
    uint8_t* out = &gScreen.pixels[y0 + row][x0];
    for (int bit = 0; bit < 8; ++bit) out[bit] = (bits & (0x80 >> bit)) ? fg : bg;
  }
}

// ClearScreen's work. ScreenLock() held.
void Clear() {
  std::memset(gScreen.pixels, gScreen.text.background, sizeof gScreen.pixels);
  gScreen.text.cursorRow = gScreen.text.viewTop;
  gScreen.text.cursorColumn = 1;
}

}  // namespace

int SetTextColour(int foreground, int background) {
  std::lock_guard<std::mutex> guard(ScreenLock());
  gScreen.text.foreground = foreground & 0xFF;
  gScreen.text.background = background & 0xFF;
  return 0;
}

void ClearScreen() {
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    Clear();
  }
  BackendScreenChanged();
}

int SetTextGrid(int columns, int rows) {
  if (columns <= 0 || rows <= 0) return -1;
  const int cellWidth = kScreenWidth / columns;
  const int cellHeight = kScreenHeight / rows;
  if (cellWidth != 8 || (cellHeight != 8 && cellHeight != 14 && cellHeight != 16)) return -1;
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    TextState& text = gScreen.text;
    text.columns = columns;
    text.rows = rows;
    text.cellWidth = cellWidth;
    text.cellHeight = cellHeight;
    text.viewTop = 1;
    text.viewBottom = rows;
    Clear();
  }
  BackendScreenChanged();
  return 0;
}

int SetTextView(int top, int bottom) {
  std::lock_guard<std::mutex> guard(ScreenLock());
  TextState& text = gScreen.text;
  if (top < 1 || bottom < top || bottom > text.rows) return -1;
  text.viewTop = top;
  text.viewBottom = bottom;
  text.cursorRow = top;
  text.cursorColumn = 1;
  return 0;
}

void MoveCursor(int row, int column) {
  std::lock_guard<std::mutex> guard(ScreenLock());
  TextState& text = gScreen.text;
  if (row < text.viewTop || row > text.viewBottom || column < 1 || column > text.columns) return;
  text.cursorRow = row;
  text.cursorColumn = column;
}

void PrintText(const std::string& content, bool newline) {
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    TextState& text = gScreen.text;
    const bool rowShown = text.cursorRow >= text.viewTop && text.cursorRow <= text.viewBottom;
    for (const char c : content) {
      if (text.cursorColumn > text.columns) break;  // clipped at the last column
      if (rowShown) DrawCell(text, static_cast<uint8_t>(c));
      ++text.cursorColumn;
    }
    if (newline) {
      text.cursorColumn = 1;
      if (text.cursorRow <= text.viewBottom) ++text.cursorRow;
    }
  }
  BackendScreenChanged();
}
