// The game's window: creation, title, position and the desktop size. The game
// thread calls these; the work that touches the window runs on the main
// thread.
// <imm.h> needs <windows.h> before it.
#include <windows.h>

#include <imm.h>

#include <string>

#include "platform/core/cp437.h"
#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform/core/window_opening.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"Noughtcross";
// The resource number of the game's icon (noughtcross.rc).
constexpr int kIconResource = 1;
// A caption with the system menu, the close and the minimise button; no
// maximise button and no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// THREADING: main thread only.
struct WindowState {
  HWND window = nullptr;
};
WindowState gameWindow;

// Titles are bytes of code page 437, like every text of the game.
std::wstring TitleInUtf16(const std::string& text) {
  std::wstring utf16;
  for (const char code : text) {
    const char32_t c = kCp437ToUnicode[static_cast<unsigned char>(code)];
    if (c != 0) utf16 += static_cast<wchar_t>(c);  // all of code page 437 lies in the BMP
  }
  return utf16;
}

// The window's outer size for a client area of the screen's size at `dpi`.
SIZE OuterSize(UINT dpi) {
  const RECT rect = WindowRectAt(kWindowStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Windows 11 rounds a window's corners, cutting into the frame's corner
// pixels, unless it is asked not to; older systems have no such attribute
// and refuse it. The library is looked up at run time, like the attribute.
void AskForSquareCorners(HWND window) {
  constexpr DWORD kCornerPreference = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE
  constexpr int kDoNotRound = 1;           // DWMWCP_DONOTROUND
  const HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (dwm == nullptr) return;
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  const auto set = SystemFunction<SetAttribute>(dwm, "DwmSetWindowAttribute");
  if (set != nullptr) set(window, kCornerPreference, &kDoNotRound, sizeof kDoNotRound);
  FreeLibrary(dwm);
}

// Sized for `dpi`, its client area centred on the primary display, where the
// Linux build puts it.
void PlaceForDpi(HWND window, UINT dpi) {
  SetWindowDpi(dpi);
  const RECT frame = WindowRectAt(kWindowStyle, dpi);
  const SIZE client = ClientSize();
  const int x = (GetSystemMetrics(SM_CXSCREEN) - client.cx) / 2 + frame.left;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - client.cy) / 2 + frame.top;
  SetWindowPos(window, nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleInputMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_PAINT:
      PaintWindow(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_TIMER:
      HandlePresentTimer();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const SIZE size = OuterSize(WindowDpi());
      info->ptMinTrackSize = info->ptMaxTrackSize = {size.cx, size.cy};
      return 0;
    }
    // Moved to a display of another scale: first the size Windows should
    // give the window there, then the new DPI and the rectangle it suggests.
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(LOWORD(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      SetWindowDpi(LOWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_SYSCOMMAND:
      if (RefusesSystemCommand(wParam, lParam)) return 0;
      break;
    // The close button only tells the game, which decides what to do.
    case WM_CLOSE:
      QueueKeyCode(kCloseCode);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool MakeWindow(const std::wstring& title) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
  windowClass.lpszClassName = kWindowClassName;
  if (RegisterClassExW(&windowClass) == 0) return false;
  // Made hidden at the size for 100 %, then sized for the display it is on.
  const SIZE size = OuterSize(USER_DEFAULT_SCREEN_DPI);
  gameWindow.window = CreateWindowExW(0, kWindowClassName, title.c_str(), kWindowStyle, 0, 0,
                                      size.cx, size.cy, nullptr, nullptr, instance, nullptr);
  if (gameWindow.window == nullptr) return false;
  PlaceForDpi(gameWindow.window, DpiOfWindow(gameWindow.window));
  AskForSquareCorners(gameWindow.window);
  // The game reads single keys: an input method would hold back M and Escape
  // for its composition window.
  ImmAssociateContext(gameWindow.window, nullptr);
  // A process's first ShowWindow takes the show state its starter asked for
  // instead (minimised for a shortcut set to run minimised, or start /min);
  // the window opens normally anyway, as its position rules need it on screen.
  ShowWindow(gameWindow.window, SW_SHOWNORMAL);
  if (IsIconic(gameWindow.window)) ShowWindow(gameWindow.window, SW_RESTORE);
  SetForegroundWindow(gameWindow.window);
  return true;
}

}  // namespace

bool RefusesSystemCommand(WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    // The window has one size (a double click on the caption, or Win+Up,
    // would maximise it).
    case SC_MAXIMIZE:
      return true;
    // A lone Alt or F10 would put the window into menu mode, where keys only
    // leave the mode, and Alt with a letter would beep for a missing menu:
    // only Alt+Space still opens the window menu.
    case SC_KEYMENU:
      return lParam != ' ';
    default:
      return false;
  }
}

HWND GameWindow() {
  return gameWindow.window;
}

void CloseWindow() {
  if (gameWindow.window != nullptr) DestroyWindow(gameWindow.window);
  gameWindow.window = nullptr;
}

// The title lives on until the error is read: freeing it might change the
// error.
bool CreateGameWindow(const std::string& title, std::string& error) {
  const std::wstring utf16 = TitleInUtf16(title);
  if (MakeWindow(utf16)) return true;
  error = "error " + std::to_string(GetLastError());
  return false;
}

void RetitleGameWindow(const std::string& title) {
  if (gameWindow.window != nullptr) SetWindowTextW(gameWindow.window, TitleInUtf16(title).c_str());
}

// The display's own pixels, as the window's position is.
void GetDesktopSize(int32_t& width, int32_t& height) {
  width = GetSystemMetrics(SM_CXSCREEN);
  height = GetSystemMetrics(SM_CYSCREEN);
}

// The window rectangle is the outer one, frame included.
void GetWindowPosition(int32_t& x, int32_t& y) {
  RECT rect{0, 0, 0, 0};
  RunOnMainThread([&] {
    if (gameWindow.window != nullptr) GetWindowRect(gameWindow.window, &rect);
  });
  x = rect.left;
  y = rect.top;
}

// Windows places the window wherever it is asked, off the desktop too.
void SetWindowPosition(int32_t x, int32_t y) {
  RunOnMainThread([=] {
    if (gameWindow.window == nullptr) return;
    SetWindowPos(gameWindow.window, nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
}
