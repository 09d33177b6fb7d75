// The shared screen buffer: reset, reads and the copy a presenter takes.
#include "platform/core/screen_buffer.h"

#include <cstring>

#include "platform/core/backend_hooks.h"
#include "platform/core/screen_state.h"

ScreenState gScreen{{}, DefaultVgaPalette(), kInitialTextState};

std::mutex& ScreenLock() {
  // THREADING: any thread takes it; made on first use.
  static std::mutex lock;
  return lock;
}

void ResetScreen() {
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    std::memset(gScreen.pixels, 0, sizeof gScreen.pixels);
    gScreen.palette = DefaultVgaPalette();
    gScreen.text = kInitialTextState;
  }
  BackendScreenChanged();
}

uint8_t PixelAt(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return gScreen.pixels[y][x];
}

Rgb PaletteEntry(int index) {
  return gScreen.palette[index & 0xFF];
}

void CopyScreen(uint8_t* pixels, Palette& palette) {
  std::lock_guard<std::mutex> guard(ScreenLock());
  std::memcpy(pixels, gScreen.pixels, sizeof gScreen.pixels);
  palette = gScreen.palette;
}

TextState CurrentTextState() {
  std::lock_guard<std::mutex> guard(ScreenLock());
  return gScreen.text;
}
