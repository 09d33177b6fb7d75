// Shows the shared screen buffer in the window through a 32-bit DIB, enlarged
// for the window's DPI, when it has changed or the window needs repainting,
// as often as platform/core/present_throttle.h allows.
#include "platform/core/backend_hooks.h"
#include "platform/core/present_handshake.h"
#include "platform/core/present_throttle.h"
#include "platform/core/screen_picture.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr UINT_PTR kPresentTimer = 1;

// THREADING: main thread only.
struct PresenterState {
  bool timerSet = false;
  int64_t lastPresent = 0;  // BackendMicroseconds
  ScreenPicture picture;
};
PresenterState presenter;

void Invalidate() {
  // No background erase is asked for, since PaintWindow draws over the whole client area; erasing
  // first could flicker.
  if (HWND window = GameWindow()) InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

void BackendScreenChanged() {
  if (!MarkScreenChanged()) return;
  const HWND messages = MessageWindow();
  // Without a posted message HandleScreenChanged will not run for this change, so its WakeEnded
  // call is made here instead.
  if (messages == nullptr || !PostMessageW(messages, kScreenChangedMessage, 0, 0)) WakeEnded();
}

void HandleScreenChanged() {
  WakeEnded();
  const HWND window = GameWindow();
  // A timer already set will invalidate the window when it fires, and that paint picks up this
  // change too.
  if (window == nullptr || presenter.timerSet) return;
  const int wait = PresentWaitMilliseconds(presenter.lastPresent);
  if (wait == 0) {
    Invalidate();
  } else {
    presenter.timerSet = SetTimer(window, kPresentTimer, static_cast<UINT>(wait), nullptr);
    // With no timer to wait for, painting early is better than leaving the change unshown.
    if (!presenter.timerSet) Invalidate();
  }
}

void HandlePresentTimer() {
  // SetTimer repeats until killed; one tick is enough here.
  if (HWND window = GameWindow()) KillTimer(window, kPresentTimer);
  presenter.timerSet = false;
  Invalidate();
}

void PaintWindow(HWND window) {
  // If nothing has changed, the picture kept from an earlier paint is drawn again.
  if (TakeScreenChanged()) TakeScreen(presenter.picture);
  const SIZE size = ClientSize();
  const uint32_t* picture = PictureColours(presenter.picture, {size.cx, size.cy});
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  BITMAPINFO bitmap{};
  BITMAPINFOHEADER& header = bitmap.bmiHeader;
  header.biSize = sizeof header;
  header.biWidth = size.cx;
  header.biHeight = -size.cy;  // top row first
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(size.cx), static_cast<DWORD>(size.cy), 0, 0, 0,
                    static_cast<UINT>(size.cy), picture, &bitmap, DIB_RGB_COLORS);
  EndPaint(window, &paint);
  // Repaints that Windows asked for count as well, so the next wait in HandleScreenChanged runs
  // from the latest paint of either kind.
  presenter.lastPresent = BackendMicroseconds();
}
