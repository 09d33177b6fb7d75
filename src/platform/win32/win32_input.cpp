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
  int code;
};

constexpr ExtendedKeyCode kExtendedKeys[] = {
    {VK_F1, kF1Code},         {VK_F2, kF2Code},         {VK_F3, kF3Code},
    {VK_F4, kF4Code},         {VK_F5, kF5Code},         {VK_F6, kF6Code},
    {VK_F7, kF7Code},         {VK_F8, kF8Code},         {VK_F9, kF9Code},
    {VK_F10, kF10Code},       {VK_F11, kF11Code},       {VK_F12, kF12Code},
    {VK_HOME, kHomeCode},     {VK_UP, kUpCode},         {VK_PRIOR, kPageUpCode},
    {VK_LEFT, kLeftCode},     {VK_RIGHT, kRightCode},   {VK_END, kEndCode},
    {VK_DOWN, kDownCode},     {VK_NEXT, kPageDownCode}, {VK_INSERT, kInsertCode},
    {VK_DELETE, kDeleteCode},
};

// THREADING: main thread only.
struct PointerTracking {
  bool leaveRequested = false;  // TrackMouseEvent will report the pointer leaving
  int wheelRest = 0;            // a part of a notch, from high-resolution wheels
};
PointerTracking tracking;

void MovePointer(HWND window, LPARAM lParam) {
  const POINT pixel = ClientToScreenPixel(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  MovePointerToPixel(pixel.x, pixel.y);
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
    case kEnterCode:
    case kBackspaceCode:
    case kTabCode:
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
    if (extended.key == key) QueueKeyCode(extended.code);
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
    default:
      return false;
  }
}
