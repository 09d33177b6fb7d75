// Shows the shared screen buffer in the window, enlarged for the desktop's
// scale, when it has changed or the window was exposed, as often as
// platform/core/present_throttle.h allows. SDL's window surface serves the
// usual displays; where it knows no pixel format for the display (8-bit
// colormapped, 30-bit deep colour) the screen goes to the window through an X
// image of the window's own visual.
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/core/backend_hooks.h"
#include "platform/core/present_handshake.h"
#include "platform/core/present_throttle.h"
#include "platform/core/screen_picture.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_x11.h"

namespace {

// THREADING: main thread only.
struct PresenterState {
  bool wanted = false;
  bool exposed = false;
  int64_t lastPresent = 0;  // BackendMicroseconds
  ScreenPicture picture;
};
PresenterState presenter;

// The X image path: the display's pixel value for each palette index that
// the screen has shown, allocated in the window's colormap.
// THREADING: main thread only.
struct X11ImageTarget {
  X11Window x11;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  unsigned long pixels[256] = {};
  bool allocated[256] = {};
  Rgb colours[256] = {};
  unsigned long black = 0;
  bool blackAllocated = false;
};
X11ImageTarget x11Target;

// An image of the client area's size, in place of the one there was.
bool MakeX11Image(PixelSize size) {
  X11ImageTarget& target = x11Target;
  if (target.image != nullptr) XDestroyImage(target.image);
  target.image = nullptr;
  XImage* image = XCreateImage(
      target.x11.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, 0, nullptr,
      static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 32, 0);
  if (image == nullptr ||
      (image->bits_per_pixel != 8 && image->bits_per_pixel != 16 && image->bits_per_pixel != 32)) {
    SDL_SetError("no way to show pixels of depth %d", target.depth);
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  // Written in this machine's byte order; Xlib swaps for the server if needed.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image->data = static_cast<char*>(
      std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(size.height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    SDL_OutOfMemory();
    return false;
  }
  target.image = image;
  return true;
}

bool PrepareX11Image(SDL_Window* window) {
  X11ImageTarget& target = x11Target;
  target.x11 = X11Handles(window);
  Display* display = target.x11.display;
  XWindowAttributes attributes;
  if (display == nullptr || !XGetWindowAttributes(display, target.x11.window, &attributes)) {
    SDL_SetError("the display's pixel format is unknown");
    return false;
  }
  target.visual = attributes.visual;
  target.depth = attributes.depth;
  if (!MakeX11Image(ClientSize())) return false;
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
  for (const uint8_t index : presenter.picture.indices) used[index] = true;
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
void FillImage(XImage* image, const uint8_t* indices, PixelSize size) {
  for (int y = 0; y < size.height; ++y) {
    auto* row =
        reinterpret_cast<Pixel*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
    const uint8_t* rowIndices = indices + static_cast<size_t>(y) * static_cast<size_t>(size.width);
    for (int x = 0; x < size.width; ++x)
      row[x] = static_cast<Pixel>(x11Target.pixels[rowIndices[x]]);
  }
}

// Black for the window's area around the picture, once it is needed.
unsigned long X11Black() {
  X11ImageTarget& target = x11Target;
  if (!target.blackAllocated) {
    XColor black{};
    black.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(target.x11.display, target.colormap, &black)) {
      EndAtOnce("the display has no room for the game's colours");
    }
    target.black = black.pixel;
    target.blackAllocated = true;
  }
  return target.black;
}

// The display holds palette cells (or pixel values made for the palette's
// colours), so the picture is enlarged as palette indices.
void PresentThroughX11Image(PixelSize size, PixelSize area) {
  X11ImageTarget& target = x11Target;
  if ((target.image->width != size.width || target.image->height != size.height) &&
      !MakeX11Image(size)) {
    EndAtOnce("no memory for the window's picture");
  }
  AllocateColours(presenter.picture.palette);
  const uint8_t* indices = PictureIndices(presenter.picture, size);
  switch (target.image->bits_per_pixel) {
    case 8:
      FillImage<uint8_t>(target.image, indices, size);
      break;
    case 16:
      FillImage<uint16_t>(target.image, indices, size);
      break;
    default:
      FillImage<uint32_t>(target.image, indices, size);
      break;
  }
  const PixelPoint origin = PictureOrigin(area, size);
  if (area != size) {
    XSetForeground(target.x11.display, target.gc, X11Black());
    XFillRectangle(target.x11.display, target.x11.window, target.gc, 0, 0,
                   static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
  }
  XPutImage(target.x11.display, target.x11.window, target.gc, target.image, 0, 0, origin.x,
            origin.y, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
  XFlush(target.x11.display);
}

// The picture in colours: drawn straight into a window surface of the same
// pixels and size, which saves keeping a copy of the enlarged picture; else
// converted by SDL, and centred on black in a window of another size. The
// surface may keep a size that the window has left (SDL3 follows the server
// late): the picture's place is reckoned from the server's size.
void PresentThroughWindowSurface(SDL_Window* window, PixelSize size, PixelSize area) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  if (area == size && target->format->format == SDL_PIXELFORMAT_RGB888 && target->w == size.width &&
      target->h == size.height && target->pitch == size.width * 4) {
    DrawPictureColours(presenter.picture, size, static_cast<uint32_t*>(target->pixels));
  } else {
    // SDL only reads the pixels it is given.
    auto* colours = const_cast<uint32_t*>(PictureColours(presenter.picture, size));
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        colours, size.width, size.height, 32, size.width * 4, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    const PixelPoint origin = PictureOrigin(area, size);
    SDL_Rect place{origin.x, origin.y, size.width, size.height};
    if (area != size) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitSurface(source, nullptr, target, &place);
    SDL_FreeSurface(source);
  }
  SDL_UpdateWindowSurface(window);
}

void Present() {
  SDL_Window* window = GameWindow();
  if (window == nullptr) return;
  if (x11Target.image != nullptr) {
    PresentThroughX11Image(ClientSize(), WindowArea());
  } else {
    PresentThroughWindowSurface(window, ClientSize(), WindowArea());
  }
}

}  // namespace

// On a colormapped display SDL offers an 8-bit surface but never sets the
// window's colours: that one does not serve either. SDL3 (under sdl2-compat)
// offers a surface on a 30-bit display too, but shows its pixels in the wrong
// colours: deeper displays than 24 bits go through the X image, as they do
// with classic SDL2, which offers none.
bool WindowSurfaceServes(SDL_Window* window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) return false;
  const X11Window x11 = X11Handles(window);
  XWindowAttributes attributes;
  return x11.display == nullptr || !XGetWindowAttributes(x11.display, x11.window, &attributes) ||
         attributes.depth <= 24;
}

bool PreparePresenter(SDL_Window* window) {
  return WindowSurfaceServes(window) || PrepareX11Image(window);
}

void BackendScreenChanged() {
  if (MarkScreenChanged() && !PushBackendEvent(backendEvents.wake)) WakeEnded();
}

void HandleWakeEvent() {
  WakeEnded();
  presenter.wanted = true;
}

void HandleExposeEvent() {
  presenter.wanted = true;
  presenter.exposed = true;
}

int PresentDelay() {
  if (!presenter.wanted) return -1;
  return std::max(PresentWaitMilliseconds(presenter.lastPresent), FullScreenHoldMilliseconds());
}

void PresentIfDue() {
  if (PresentDelay() != 0) return;
  presenter.wanted = false;
  const bool changed = TakeScreenChanged();
  if (!changed && !presenter.exposed) return;
  presenter.exposed = false;
  if (changed) TakeScreen(presenter.picture);
  Present();
  presenter.lastPresent = BackendMicroseconds();
}

void ReleasePresenter() {
  if (x11Target.image != nullptr) XDestroyImage(x11Target.image);
  if (x11Target.gc != nullptr) XFreeGC(x11Target.x11.display, x11Target.gc);
  x11Target = {};
}
