// GoogleTest before Xlib, whose macros (None, Bool) break its templates.
#include "e2e/game_window_test.h"

#include "e2e/play_screens.h"

namespace {

struct Point {
  int x, y;
};

}  // namespace

bool XInCentreCell(const Screenshot& shot) {
  for (const Point p :
       {Point{182, 221}, Point{228, 267}, Point{273, 312}, Point{273, 221}, Point{182, 312}}) {
    if (shot.At(p.x, p.y) != kPalette[15]) return false;
  }
  return true;
}

// An O is a circle of radius 50 about the cell's mark centre.
bool OInSomeOtherCell(const Screenshot& shot) {
  for (int cell = 1; cell <= 9; ++cell) {
    if (cell == 5) continue;
    const int cx = 98 + 130 * ((cell - 1) % 3), cy = 137 + 130 * ((cell - 1) / 3);
    bool circle = true;
    for (const Point p :
         {Point{cx - 50, cy}, Point{cx + 50, cy}, Point{cx, cy - 50}, Point{cx, cy + 50}}) {
      circle = circle && shot.At(p.x, p.y) == kPalette[15];
    }
    if (circle) return true;
  }
  return false;
}

bool BoardCleared(const Screenshot& shot) {
  return shot.At(182, 221) == kPalette[13] && shot.At(228, 267) == kPalette[13];
}
