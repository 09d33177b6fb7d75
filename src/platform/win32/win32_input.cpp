// Pointer and keyboard messages of the game's window into the shared input
// state.
// <windowsx.h> needs <windows.h> before it.
#include <windows.h>

#include <windowsx.h>

#include "platform/core/cp437.h"
#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

struct ExtendedKeyCode {
  WPARAM key;
  int second;
};

// The second characters of the classic PC keyboard's extended codes.
constexpr ExtendedKeyCode kExtendedKeys[] = {
    {VK_F1, 59},   {VK_F2, 60},   {VK_F3, 61},     {VK_F4, 62},     {VK_F5, 63},    {VK_F6, 64},
    {VK_F7, 65},   {VK_F8, 66},   {VK_F9, 67},     {VK_F10, 68},    {VK_F11, 133},  {VK_F12, 134},
    {VK_HOME, 71}, {VK_UP, 72},   {VK_PRIOR, 73},  {VK_LEFT, 75},   {VK_RIGHT, 77}, {VK_END, 79},
    {VK_DOWN, 80}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83},
};

// THREADING: main thread only.
struct PointerTracking {
  bool leaveRequested = false;  // TrackMouseEvent will report the pointer leaving
  int wheelRest = 0;            // a part of a notch, from high-resolution wheels
};
PointerTracking tracking;

void MovePointer(HWND window, LPARAM lParam) {
  const POINT pixel = ClientToScreenPixel(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  SetPointerPosition(pixel.x, pixel.y);
  SetPointerInside(pixel.x >= 0 && pixel.x < kScreenWidth && pixel.y >= 0 &&
                   pixel.y < kScreenHeight);
  if (!tracking.leaveRequested) {
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, window, 0};
    tracking.leaveRequested = TrackMouseEvent(&request) != FALSE;
  }
}

// Presses and releases; while a button is held the window keeps the pointer,
// so that a release outside it still arrives.
void SetButtons(HWND window, WPARAM held) {
  SetButton(0, (held & MK_LBUTTON) != 0);
  SetButton(1, (held & MK_RBUTTON) != 0);
  SetButton(2, (held & MK_MBUTTON) != 0);
  SetButton(3, (held & MK_XBUTTON1) != 0);
  SetButton(4, (held & MK_XBUTTON2) != 0);
  constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
  if ((held & kAnyButton) != 0) {
    SetCapture(window);
  } else if (GetCapture() == window) {
    ReleaseCapture();
  }
}

void ReleaseButtons() {
  for (int bit = 0; bit < 5; ++bit) SetButton(bit, false);
}

// One UTF-16 unit of typed text. Escape, Enter, Backspace and Tab arrive as
// their control characters; other control characters (Ctrl with a letter)
// and characters outside the basic plane are not keys of the game's.
void QueueCharacter(WPARAM unit) {
  switch (unit) {
    case kEscapeCode:
    case 13:
    case 8:
    case 9:
      QueueKeyCode(static_cast<int>(unit));
      return;
    default:
      break;
  }
  if (unit < 32 || (unit >= 0xD800 && unit <= 0xDFFF)) return;
  const int code = UnicodeToCp437(static_cast<char32_t>(unit));
  if (code >= 0) QueueKeyCode(code);
}

void QueueExtendedKey(WPARAM key) {
  for (const ExtendedKeyCode& extended : kExtendedKeys) {
    if (extended.key == key) QueueKeyCode(ExtendedKey(extended.second));
  }
}

}  // namespace

bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      MovePointer(window, lParam);
      return true;
    case WM_MOUSELEAVE:
      tracking.leaveRequested = false;
      SetPointerInside(false);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      MovePointer(window, lParam);
      SetButtons(window, GET_KEYSTATE_WPARAM(wParam));
      return true;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      MovePointer(window, lParam);
      SetButtons(window, GET_KEYSTATE_WPARAM(wParam));
      return false;  // DefWindowProc turns extra buttons into back and forward commands
    case WM_MOUSEWHEEL: {
      tracking.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = tracking.wheelRest / WHEEL_DELTA;
      tracking.wheelRest -= notches * WHEEL_DELTA;
      if (notches != 0) AddWheel(notches);
      return true;
    }
    case WM_SETFOCUS:
      SetWindowActive(true);
      return false;
    case WM_KILLFOCUS:
      SetWindowActive(false);
      ReleaseButtons();
      return false;
    case WM_CHAR:
      QueueCharacter(wParam);
      return true;
    case WM_KEYDOWN:
      QueueExtendedKey(wParam);
      return false;
    // F10 comes as a system key though Alt is not held (the context bit says
    // whether it is); Alt with other keys stays the system's (Alt+F4 closes).
    case WM_SYSKEYDOWN:
      if ((lParam & (LPARAM{1} << 29)) == 0) QueueExtendedKey(wParam);
      return false;
    // A lone Alt or F10 would put the window into menu mode, where keys only
    // leave the mode, and Alt with a letter would beep for a missing menu:
    // only Alt+Space still opens the window menu.
    case WM_SYSCOMMAND:
      return (wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ';
    default:
      return false;
  }
}
