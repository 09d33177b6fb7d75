// Shows the shared screen buffer in the window through a 32-bit DIB, enlarged
// for the window's DPI, when it has changed or the window needs repainting,
// as often as platform/core/present_throttle.h allows.
#include <atomic>
#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/present_throttle.h"
#include "platform/core/screen_buffer.h"
#include "platform/core/sharp_scale.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr UINT_PTR kPresentTimer = 1;

// THREADING: `dirty` and `wakePending` are set by the game thread and cleared
// by the main thread; everything else belongs to the main thread.
struct PresenterState {
  std::atomic<bool> dirty{true};
  std::atomic<bool> wakePending{false};
  bool timerSet = false;
  int64_t lastPresent = 0;  // BackendMicroseconds
  std::vector<uint8_t> copy = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  // The screen in colours, and enlarged to `enlargedSize` for a scaled display.
  std::vector<uint32_t> screen = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
  std::vector<uint32_t> enlarged;
  SIZE enlargedSize{0, 0};
};
PresenterState presenter;

// Takes the screen in the colours of its palette, as 0x00RRGGBB: the DIB's
// blue, green, red and unused bytes.
void TakeScreen() {
  Palette palette;
  CopyScreen(presenter.copy.data(), palette);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 | palette[i].blue;
  }
  for (size_t i = 0; i < presenter.copy.size(); ++i) {
    presenter.screen[i] = colours[presenter.copy[i]];
  }
}

// The picture for a client area of `size`: at 100 % the screen itself.
const uint32_t* PictureFor(SIZE size, bool changed) {
  if (size.cx == kScreenWidth && size.cy == kScreenHeight) return presenter.screen.data();
  if (changed || size.cx != presenter.enlargedSize.cx || size.cy != presenter.enlargedSize.cy) {
    presenter.enlarged.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    ScaleSharp(presenter.screen.data(), kScreenWidth, kScreenHeight, presenter.enlarged.data(),
               size.cx, size.cy);
    presenter.enlargedSize = size;
  }
  return presenter.enlarged.data();
}

void Invalidate() {
  if (HWND window = GameWindow()) InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

void BackendScreenChanged() {
  presenter.dirty.store(true);
  if (presenter.wakePending.exchange(true)) return;
  const HWND messages = MessageWindow();
  if (messages == nullptr || !PostMessageW(messages, kScreenChangedMessage, 0, 0)) {
    presenter.wakePending.store(false);
  }
}

void HandleScreenChanged() {
  presenter.wakePending.store(false);
  const HWND window = GameWindow();
  if (window == nullptr || presenter.timerSet) return;
  const int wait = PresentWaitMilliseconds(presenter.lastPresent);
  if (wait == 0) {
    Invalidate();
  } else {
    presenter.timerSet = SetTimer(window, kPresentTimer, static_cast<UINT>(wait), nullptr);
    if (!presenter.timerSet) Invalidate();
  }
}

void HandlePresentTimer() {
  if (HWND window = GameWindow()) KillTimer(window, kPresentTimer);
  presenter.timerSet = false;
  Invalidate();
}

void PaintWindow(HWND window) {
  // Cleared before the copy: a change made during it sets the flag again.
  const bool changed = presenter.dirty.exchange(false);
  if (changed) TakeScreen();
  const SIZE size = ClientSize();
  const uint32_t* picture = PictureFor(size, changed);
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
  presenter.lastPresent = BackendMicroseconds();
}
