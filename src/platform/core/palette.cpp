// SetPaletteEntry: packed 6-bit 0xBBGGRR values into 8-bit palette entries.
#include <cstdint>
#include <mutex>

#include "platform/core/backend_hooks.h"
#include "platform/core/screen_state.h"
#include "platform/screen_services.h"

namespace {

// floor(c * 255 / 63), computed in floating point and truncated.
uint8_t Intensity(uint32_t packed, int shift) {
  const uint32_t c = (packed >> shift) & 0x3F;
  return static_cast<uint8_t>(static_cast<double>(c) * 255.0 / 63.0);
}

}  // namespace

void SetPaletteEntry(int index, uint32_t packed) {
  {
    std::lock_guard<std::mutex> guard(ScreenLock());
    gScreen.palette[index & 0xFF] =
        Rgb{Intensity(packed, 0), Intensity(packed, 8), Intensity(packed, 16)};
  }
  BackendScreenChanged();
}
