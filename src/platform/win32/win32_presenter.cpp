// Shows the shared screen buffer in the window through a 256-colour DIB: only
// when it has changed (or the window needs repainting), at most once per
// kMinPresentInterval, so that an idle game costs nothing and a busy one is
// not presented more than needed.
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/backend_hooks.h"
#include "platform/screen_buffer.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

// Half a display refresh: a change still shows within about 16 ms.
constexpr DWORD kMinPresentInterval = 8;
constexpr UINT_PTR kPresentTimer = 1;
// DIB rows start on 4-byte boundaries.
constexpr int kDibStride = (kScreenWidth + 3) & ~3;

struct IndexedBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

// THREADING: `dirty` and `wakePending` are set by the game thread and cleared
// by the main thread; everything else belongs to the main thread.
struct PresenterState {
  std::atomic<bool> dirty{true};
  std::atomic<bool> wakePending{false};
  bool timerSet = false;
  DWORD lastPresent = 0;  // timeGetTime, which RunPlatform makes exact to 1 ms
  std::vector<uint8_t> copy = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  std::vector<uint8_t> rows = std::vector<uint8_t>(kDibStride * kScreenHeight);
  IndexedBitmapInfo bitmap{};
};
PresenterState presenter;

// Takes the screen into the DIB's rows and colour table.
void TakeScreen() {
  Palette palette;
  CopyScreen(presenter.copy.data(), palette);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::memcpy(&presenter.rows[y * kDibStride], &presenter.copy[y * kScreenWidth], kScreenWidth);
  }
  for (int i = 0; i < 256; ++i) {
    presenter.bitmap.colours[i] = {palette[i].blue, palette[i].green, palette[i].red, 0};
  }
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
  const DWORD since = timeGetTime() - presenter.lastPresent;
  if (since >= kMinPresentInterval) {
    Invalidate();
  } else {
    presenter.timerSet = SetTimer(window, kPresentTimer, kMinPresentInterval - since, nullptr);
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
  if (presenter.dirty.exchange(false)) TakeScreen();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  BITMAPINFOHEADER& header = presenter.bitmap.header;
  header.biSize = sizeof header;
  header.biWidth = kScreenWidth;
  header.biHeight = -kScreenHeight;  // top row first
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biCompression = BI_RGB;
  header.biClrUsed = 256;
  SetDIBitsToDevice(dc, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, kScreenHeight,
                    presenter.rows.data(), reinterpret_cast<const BITMAPINFO*>(&presenter.bitmap),
                    DIB_RGB_COLORS);
  EndPaint(window, &paint);
  presenter.lastPresent = timeGetTime();
}
