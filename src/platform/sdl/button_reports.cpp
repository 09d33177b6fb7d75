// Merges the X server's and SDL's reports of the mouse buttons.
#include "platform/sdl/button_reports.h"

#include "platform/core/input_state.h"

namespace {

// The core protocol's three buttons, the only ones the server says are held.
constexpr int kCoreButtons = 3;

// THREADING: main thread only.
struct ButtonReports {
  // Buttons SDL reported pressed and has not reported released, as far as
  // the game knows: a release elsewhere clears them through the real state.
  int sdlHeld = 0;
  // Buttons the server reported pressed since SDL last reported them.
  int serverPressed = 0;
  // Buttons pressed for the desktop, whose release SDL has yet to report.
  int desktopHeld = 0;
  bool active = false;
  // The last press made while the window was inactive (-1: none), and where.
  int heldBackBit = -1;
  int heldBackX = 0, heldBackY = 0;
};
ButtonReports reports;

void Press(int bit) {
  if (!reports.active) {
    reports.heldBackBit = bit;
    ReadPointerPosition(reports.heldBackX, reports.heldBackY);
    return;
  }
  // A click on the active window: the desktop passed on no earlier one.
  reports.heldBackBit = -1;
  SetButton(bit, true);
}

// Each held button as the server's press.
void ReportHeldButtons(int held) {
  for (int bit = 0; bit < kCoreButtons; ++bit) {
    if ((held & 1 << bit) != 0) ReportServerButton(bit, true);
  }
}

}  // namespace

void ResetButtonReports() {
  reports = ButtonReports{};
}

void ReportServerButton(int bit, bool down) {
  if (!down) {
    SetButton(bit, false);
    return;
  }
  reports.serverPressed |= 1 << bit;
  Press(bit);
}

void ReportSdlButton(int bit, bool down) {
  const int mask = 1 << bit;
  if ((reports.desktopHeld & mask) != 0) {
    reports.desktopHeld &= ~mask;
    if (!down) return;
  }
  const bool pressUnreported = (reports.sdlHeld & mask) == 0 && (reports.serverPressed & mask) == 0;
  reports.serverPressed &= ~mask;
  if (down) {
    reports.sdlHeld |= mask;
    Press(bit);
    return;
  }
  reports.sdlHeld &= ~mask;
  // SDL dropped the press of this click: it happened all the same.
  if (pressUnreported) Press(bit);
  SetButton(bit, false);
}

void ReportDesktopPress(int bit) {
  const int mask = 1 << bit;
  reports.desktopHeld |= mask;
  reports.serverPressed &= ~mask;
}

void ReportRealButtons(int mask) {
  reports.sdlHeld &= mask;
  SetButtons(mask);
}

void ReportWindowActive(bool active) {
  reports.active = active;
  if (!active) reports.heldBackBit = -1;
  SetWindowActive(active);
}

void ReportXInputPress(int held, bool sdlReportsIt) {
  if (!sdlReportsIt && reports.active && reports.heldBackBit >= 0) {
    const int bit = reports.heldBackBit;
    int x, y;
    ReadPointerPosition(x, y);
    SetPointerPosition(reports.heldBackX, reports.heldBackY);
    ReportServerButton(bit, true);
    if ((held & 1 << bit) == 0) SetButton(bit, false);
    SetPointerPosition(x, y);
    reports.heldBackBit = -1;
  }
  ReportHeldButtons(held);
}

void ReportRawPress(int (*held)()) {
  if (reports.active) ReportHeldButtons(held());
}

void ReportRawRelease(int (*held)()) {
  if (!reports.active) return;
  const int stillHeld = held();
  for (int bit = 0; bit < kCoreButtons; ++bit) {
    if ((stillHeld & 1 << bit) == 0) ReportServerButton(bit, false);
  }
}
