// The game's window: creation, title, position and the desktop size. The game
// thread calls these; the work that touches the window runs on the main
// thread.
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/screen_buffer.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"Noughtcross";
constexpr size_t kMaxTitleLength = 127;
// The resource number of the game's icon (noughtcross.rc).
constexpr int kIconResource = 1;
// A caption with the system menu, the close and the minimise button; no
// maximise button and no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// THREADING: `title` and `opened` belong to the game thread; `window` to the
// main thread, which reads `title` only while the game thread waits for it in
// RunOnMainThread.
struct WindowState {
  std::wstring title;
  bool opened = false;
  HWND window = nullptr;
};
WindowState gameWindow;

// Titles are bytes of code page 437, like every text of the game.
std::wstring TitleInUtf16(const std::string& text) {
  std::wstring utf16;
  for (size_t i = 0; i < text.size() && i < kMaxTitleLength; ++i) {
    const char32_t c = kCp437ToUnicode[static_cast<unsigned char>(text[i])];
    if (c != 0) utf16 += static_cast<wchar_t>(c);  // all of code page 437 lies in the BMP
  }
  return utf16;
}

// The window's outer size for a client area of the screen's size.
SIZE OuterSize() {
  RECT rect{0, 0, kScreenWidth, kScreenHeight};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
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
      const SIZE size = OuterSize();
      info->ptMinTrackSize = info->ptMaxTrackSize = {size.cx, size.cy};
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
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

bool CreateGameWindow() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
  windowClass.lpszClassName = kWindowClassName;
  if (RegisterClassExW(&windowClass) == 0) return false;
  // The client area centred on the primary display, where the Linux build puts it.
  const SIZE size = OuterSize();
  RECT client{0, 0, 0, 0};
  AdjustWindowRectEx(&client, kWindowStyle, FALSE, 0);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kScreenWidth) / 2 + client.left;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kScreenHeight) / 2 + client.top;
  gameWindow.window = CreateWindowExW(0, kWindowClassName, gameWindow.title.c_str(), kWindowStyle,
                                      x, y, size.cx, size.cy, nullptr, nullptr, instance, nullptr);
  if (gameWindow.window == nullptr) return false;
  ShowWindow(gameWindow.window, SW_SHOWNORMAL);
  SetForegroundWindow(gameWindow.window);
  return true;
}

}  // namespace

HWND GameWindow() {
  return gameWindow.window;
}

void CloseWindow() {
  if (gameWindow.window != nullptr) DestroyWindow(gameWindow.window);
  gameWindow.window = nullptr;
}

void SetWindowTitle(const std::string& text) {
  gameWindow.title = TitleInUtf16(text);
  if (!gameWindow.opened) return;
  RunOnMainThread([] {
    if (gameWindow.window != nullptr) SetWindowTextW(gameWindow.window, gameWindow.title.c_str());
  });
}

int OpenScreen(int, int, int, int, int, int) {
  if (gameWindow.opened) return 0;
  ResetScreen();
  ResetInputState();
  bool created = false;
  DWORD error = 0;
  RunOnMainThread([&] {
    created = CreateGameWindow();
    if (!created) error = GetLastError();
  });
  if (!created) {
    std::fprintf(stderr, "noughtcross: cannot create the window: error %lu\n", error);
    EndProgram(1);
  }
  gameWindow.opened = true;
  return 0;
}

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
