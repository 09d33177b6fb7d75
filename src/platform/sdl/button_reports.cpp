// Merges the X server's and SDL's reports of the mouse buttons.
#include "platform/sdl/button_reports.h"

#include "platform/core/input_state.h"

namespace {

// THREADING: main thread only.
struct ButtonReports {
  // Buttons SDL reported pressed and has not reported released, as far as
  // the game knows: a release elsewhere clears them through the real state.
  int sdlHeld = 0;
  // Buttons the server reported pressed since SDL last reported them.
  int serverPressed = 0;
};
ButtonReports reports;

}  // namespace

void ResetButtonReports() {
  reports = ButtonReports{};
}

void ReportServerButton(int bit, bool down) {
  if (down) reports.serverPressed |= 1 << bit;
  SetButton(bit, down);
}

void ReportSdlButton(int bit, bool down) {
  const int mask = 1 << bit;
  const bool pressUnreported = (reports.sdlHeld & mask) == 0 && (reports.serverPressed & mask) == 0;
  reports.serverPressed &= ~mask;
  if (down) {
    reports.sdlHeld |= mask;
    SetButton(bit, true);
    return;
  }
  reports.sdlHeld &= ~mask;
  // SDL dropped the press of this click: it happened all the same.
  if (pressUnreported) SetButton(bit, true);
  SetButton(bit, false);
}

void ReportRealButtons(int mask) {
  reports.sdlHeld &= mask;
  SetButtons(mask);
}
