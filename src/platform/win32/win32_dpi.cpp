// Display scaling. The program declares itself aware of each monitor's DPI
// (noughtcross.manifest), so Windows neither stretches nor blurs the window;
// the window enlarges the screen itself, to the size it has at 100 % in the
// desktop's own units, and turns pointer positions back into screen pixels.
// Window positions and the desktop size stay in the display's pixels.
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

// THREADING: main thread only.
UINT windowDpi = USER_DEFAULT_SCREEN_DPI;

// Rounded down, also for negative values (a held button reports positions
// left of and above the window).
int ToScreenPixels(int position, int screenSize, int clientSize) {
  const int64_t scaled = int64_t{position} * screenSize;
  return static_cast<int>(scaled >= 0 ? scaled / clientSize
                                      : (scaled - clientSize + 1) / clientSize);
}

// Present from Windows 10 1607; older systems scale by the system's DPI alone.
template <typename Call>
Call User32Call(const char* name) {
  return SystemFunction<Call>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

UINT WindowDpi() {
  return windowDpi;
}

void SetWindowDpi(UINT dpi) {
  windowDpi = dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
}

SIZE ClientSizeAt(UINT dpi) {
  return {MulDiv(kScreenWidth, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
          MulDiv(kScreenHeight, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
}

SIZE ClientSize() {
  return ClientSizeAt(windowDpi);
}

POINT ClientToScreenPixel(int x, int y) {
  const SIZE client = ClientSize();
  return {ToScreenPixels(x, kScreenWidth, client.cx), ToScreenPixels(y, kScreenHeight, client.cy)};
}

UINT DpiOfWindow(HWND window) {
  // THREADING: main thread only.
  static const auto forWindow = User32Call<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (forWindow != nullptr) return forWindow(window);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

RECT WindowRectAt(DWORD style, UINT dpi) {
  // THREADING: main thread only.
  static const auto adjust =
      User32Call<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  const SIZE client = ClientSizeAt(dpi);
  RECT rect{0, 0, client.cx, client.cy};
  if (adjust != nullptr) {
    adjust(&rect, style, FALSE, 0, dpi);
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, 0);
  }
  return rect;
}
