// Lines, boxes and circles on the screen buffer, clipped to the screen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/backend_hooks.h"
#include "platform/core/screen_state.h"
#include "platform/screen_services.h"

namespace {

// All helpers expect ScreenLock() to be held.

inline void Plot(int x, int y, uint8_t colour) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) gScreen.pixels[y][x] = colour;
}

// Pixels x1..x2 (x1 <= x2) of row y, cut at the screen's border.
void HorizontalRun(int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return;
  std::memset(&gScreen.pixels[y][x1], colour, static_cast<std::size_t>(x2 - x1 + 1));
}

// Pixels y1..y2 (y1 <= y2) of column x, cut at the screen's border.
void VerticalRun(int x, int y1, int y2, uint8_t colour) {
  if (x < 0 || x >= kScreenWidth) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  for (int y = y1; y <= y2; ++y) gScreen.pixels[y][x] = colour;
}

void Bresenham(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = -std::llabs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int64_t error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    Plot(x, y, colour);
    if (x == x2 && y == y2) break;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

inline void Plot4(int cx, int cy, int x, int y, uint8_t colour) {
  Plot(cx + x, cy + y, colour);
  Plot(cx - x, cy + y, colour);
  Plot(cx + x, cy - y, colour);
  Plot(cx - x, cy - y, colour);
}

// The midpoint ellipse method with semi-axes rx and ry, in integers (the
// decision values are scaled by 4 to keep the quarters exact).
void MidpointEllipse(int cx, int cy, int64_t rx, int64_t ry, uint8_t colour) {
  const int64_t rx2 = rx * rx;
  const int64_t ry2 = ry * ry;
  int64_t x = 0;
  int64_t y = ry;
  int64_t px = 0;            // 2 * ry2 * x
  int64_t py = 2 * rx2 * y;  // 2 * rx2 * y

  // Region 1: the slope is shallower than -1.
  int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (px < py) {
    Plot4(cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += 4 * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      p += 4 * (ry2 + px - py);
    }
  }

  // Region 2: the slope is steeper.
  p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    Plot4(cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += 4 * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      p += 4 * (rx2 - py + px);
    }
  }
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  const auto index = static_cast<uint8_t>(colour & 0xFF);
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    if (y1 == y2) {
      HorizontalRun(std::min(x1, x2), std::max(x1, x2), y1, index);
    } else if (x1 == x2) {
      VerticalRun(x1, std::min(y1, y2), std::max(y1, y2), index);
    } else {
      Bresenham(x1, y1, x2, y2, index);
    }
  }
  BackendScreenChanged();
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
  const auto index = static_cast<uint8_t>(colour & 0xFF);
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    // Each run skips an edge that lies wholly off the screen and cuts the rest.
    HorizontalRun(left, right, top, index);
    if (bottom != top) HorizontalRun(left, right, bottom, index);
    VerticalRun(left, top, bottom, index);
    if (right != left) VerticalRun(right, top, bottom, index);
  }
  BackendScreenChanged();
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  const auto index = static_cast<uint8_t>(colour & 0xFF);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    for (int y = top; y <= bottom; ++y) {
      HorizontalRun(std::min(x1, x2), std::max(x1, x2), y, index);
    }
  }
  BackendScreenChanged();
}

void DrawCircle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return;
  const auto index = static_cast<uint8_t>(colour & 0xFF);
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    MidpointEllipse(cx, cy, radius, radius, index);
  }
  BackendScreenChanged();
}
