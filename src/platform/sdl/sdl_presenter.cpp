// Shows the shared screen buffer in the window: only when it has changed (or
// the window was exposed), at most once per kMinPresentInterval, so that an
// idle game costs nothing and a busy one is not presented more than needed.
#include <atomic>
#include <vector>

#include "platform/backend_hooks.h"
#include "platform/screen_buffer.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Half a display refresh: a change still shows within about 16 ms.
constexpr Uint64 kMinPresentInterval = 8;

// THREADING: `dirty` and `wakePending` are set by the game thread and cleared
// by the main thread; everything else belongs to the main thread.
struct PresenterState {
  std::atomic<bool> dirty{false};
  std::atomic<bool> wakePending{false};
  bool wanted = false;
  bool exposed = false;
  Uint64 lastPresent = 0;
  bool paletteSet = false;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  Palette palette{};
  SDL_Surface* indexed = nullptr;
};
PresenterState presenter;

// An 8-bit view of `presenter.pixels` that SDL converts to the window's format.
SDL_Surface* IndexedSurface() {
  if (presenter.indexed == nullptr) {
    presenter.indexed =
        SDL_CreateRGBSurfaceWithFormatFrom(presenter.pixels.data(), kScreenWidth, kScreenHeight, 8,
                                           kScreenWidth, SDL_PIXELFORMAT_INDEX8);
  }
  return presenter.indexed;
}

void SetSurfacePalette(SDL_Surface* surface, const Palette& palette) {
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue, SDL_ALPHA_OPAQUE};
  }
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
}

void Present() {
  SDL_Window* window = GameWindow();
  SDL_Surface* indexed = IndexedSurface();
  if (window == nullptr || indexed == nullptr) return;
  Palette palette;
  CopyScreen(presenter.pixels.data(), palette);
  // A new palette makes SDL rebuild its colour map, so only set a changed one.
  if (!presenter.paletteSet || palette != presenter.palette) {
    presenter.palette = palette;
    presenter.paletteSet = true;
    SetSurfacePalette(indexed, palette);
  }
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  SDL_BlitSurface(indexed, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(window);
}

}  // namespace

void BackendScreenChanged() {
  presenter.dirty.store(true);
  if (presenter.wakePending.exchange(true)) return;
  if (!PushBackendEvent(backendEvents.wake)) presenter.wakePending.store(false);
}

void HandleWakeEvent() {
  presenter.wakePending.store(false);
  presenter.wanted = true;
}

void HandleExposeEvent() {
  presenter.wanted = true;
  presenter.exposed = true;
}

int PresentDelay() {
  if (!presenter.wanted) return -1;
  const Uint64 since = SDL_GetTicks64() - presenter.lastPresent;
  return since >= kMinPresentInterval ? 0 : static_cast<int>(kMinPresentInterval - since);
}

void PresentIfDue() {
  if (PresentDelay() != 0) return;
  presenter.wanted = false;
  // Cleared before the copy: a change made during it sets the flag again.
  const bool changed = presenter.dirty.exchange(false);
  if (!changed && !presenter.exposed) return;
  presenter.exposed = false;
  Present();
  presenter.lastPresent = SDL_GetTicks64();
}

void ReleasePresenter() {
  if (presenter.indexed != nullptr) SDL_FreeSurface(presenter.indexed);
  presenter.indexed = nullptr;
}
