// Display scaling. The program declares itself aware of each monitor's DPI
// (noughtcross.manifest), so Windows neither stretches nor blurs the window;
// the window enlarges the screen itself, to the size it has at 100 % in the
// desktop's own units, and turns pointer positions back into screen pixels.
// Window positions and the desktop size stay in the display's pixels.
#include "platform/core/display_scale.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

// THREADING: main thread only.
UINT windowDpi = USER_DEFAULT_SCREEN_DPI;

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
  const PixelSize size = ScaledScreenSize(static_cast<int>(dpi));
  return {size.width, size.height};
}

SIZE ClientSize() {
  return ClientSizeAt(windowDpi);
}

POINT ClientToScreenPixel(int x, int y) {
  const SIZE client = ClientSize();
  const PixelPoint pixel = ClientToScreenPixel(x, y, {client.cx, client.cy});
  return {pixel.x, pixel.y};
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
