// Shows the shared screen buffer in the window when it has changed or the
// window was exposed, as often as platform/core/present_throttle.h allows.
// SDL's window surface serves the usual displays; where it knows no pixel
// format for the display (8-bit colormapped, 30-bit deep colour) the screen
// goes to the window through an X image of the window's own visual.
#include <X11/Xutil.h>

#include <atomic>
#include <bit>
#include <cstdlib>
#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/present_throttle.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_x11.h"

namespace {

// THREADING: `dirty` and `wakePending` are set by the game thread and cleared
// by the main thread; everything else belongs to the main thread.
struct PresenterState {
  std::atomic<bool> dirty{false};
  std::atomic<bool> wakePending{false};
  bool wanted = false;
  bool exposed = false;
  int64_t lastPresent = 0;  // BackendMicroseconds
  bool paletteSet = false;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  Palette palette{};
  SDL_Surface* indexed = nullptr;
};
PresenterState presenter;

// The X image path: the display's pixel value for each palette index that
// the screen has shown, allocated in the window's colormap.
// THREADING: main thread only.
struct X11ImageTarget {
  X11Window x11;
  Colormap colormap = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  unsigned long pixels[256] = {};
  bool allocated[256] = {};
  Rgb colours[256] = {};
};
X11ImageTarget x11Target;

bool PrepareX11Image(SDL_Window* window) {
  X11ImageTarget& target = x11Target;
  target.x11 = X11Handles(window);
  Display* display = target.x11.display;
  XWindowAttributes attributes;
  if (display == nullptr || !XGetWindowAttributes(display, target.x11.window, &attributes)) {
    SDL_SetError("the display's pixel format is unknown");
    return false;
  }
  XImage* image = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0, nullptr,
                               kScreenWidth, kScreenHeight, 32, 0);
  if (image == nullptr ||
      (image->bits_per_pixel != 8 && image->bits_per_pixel != 16 && image->bits_per_pixel != 32)) {
    SDL_SetError("no way to show pixels of depth %d", attributes.depth);
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  // Written in this machine's byte order; Xlib swaps for the server if needed.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image->data =
      static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * kScreenHeight));
  if (image->data == nullptr) {
    XDestroyImage(image);
    SDL_OutOfMemory();
    return false;
  }
  target.image = image;
  target.gc = XCreateGC(display, target.x11.window, 0, nullptr);
  // On a colormapped display the default colormap is the one installed even
  // when no window manager installs the window's own.
  target.colormap = attributes.colormap;
  if (attributes.visual == DefaultVisualOfScreen(attributes.screen)) {
    target.colormap = DefaultColormapOfScreen(attributes.screen);
    XSetWindowColormap(display, target.x11.window, target.colormap);
  }
  return true;
}

// Allocates the display's colour for every index on screen that has none or
// whose palette entry changed since.
void AllocateColours(const Palette& palette) {
  X11ImageTarget& target = x11Target;
  bool used[256] = {};
  for (const uint8_t index : presenter.pixels) used[index] = true;
  for (int i = 0; i < 256; ++i) {
    if (!used[i] || (target.allocated[i] && target.colours[i] == palette[i])) continue;
    XColor colour{};
    colour.red = static_cast<unsigned short>(palette[i].red * 257);
    colour.green = static_cast<unsigned short>(palette[i].green * 257);
    colour.blue = static_cast<unsigned short>(palette[i].blue * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(target.x11.display, target.colormap, &colour)) {
      EndAtOnce("the display has no room for the game's colours");
    }
    if (target.allocated[i])
      XFreeColors(target.x11.display, target.colormap, &target.pixels[i], 1, 0);
    target.pixels[i] = colour.pixel;
    target.colours[i] = palette[i];
    target.allocated[i] = true;
  }
}

template <typename Pixel>
void FillImage(XImage* image) {
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row =
        reinterpret_cast<Pixel*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
    const uint8_t* indices = presenter.pixels.data() + static_cast<size_t>(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x)
      row[x] = static_cast<Pixel>(x11Target.pixels[indices[x]]);
  }
}

void PresentThroughX11Image(const Palette& palette) {
  X11ImageTarget& target = x11Target;
  AllocateColours(palette);
  switch (target.image->bits_per_pixel) {
    case 8:
      FillImage<uint8_t>(target.image);
      break;
    case 16:
      FillImage<uint16_t>(target.image);
      break;
    default:
      FillImage<uint32_t>(target.image);
      break;
  }
  XPutImage(target.x11.display, target.x11.window, target.gc, target.image, 0, 0, 0, 0,
            kScreenWidth, kScreenHeight);
  XFlush(target.x11.display);
}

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
  if (x11Target.image != nullptr) {
    PresentThroughX11Image(palette);
    return;
  }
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

// On a colormapped display SDL offers an 8-bit surface but never sets the
// window's colours: that one does not serve either.
bool WindowSurfaceServes(SDL_Window* window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format);
}

bool PreparePresenter(SDL_Window* window) {
  return WindowSurfaceServes(window) || PrepareX11Image(window);
}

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
  return presenter.wanted ? PresentWaitMilliseconds(presenter.lastPresent) : -1;
}

void PresentIfDue() {
  if (PresentDelay() != 0) return;
  presenter.wanted = false;
  // Cleared before the copy: a change made during it sets the flag again.
  const bool changed = presenter.dirty.exchange(false);
  if (!changed && !presenter.exposed) return;
  presenter.exposed = false;
  Present();
  presenter.lastPresent = BackendMicroseconds();
}

void ReleasePresenter() {
  if (presenter.indexed != nullptr) SDL_FreeSurface(presenter.indexed);
  presenter.indexed = nullptr;
  if (x11Target.image != nullptr) XDestroyImage(x11Target.image);
  if (x11Target.gc != nullptr) XFreeGC(x11Target.x11.display, x11Target.gc);
  x11Target = {};
}
