// Shows the shared screen buffer on the page's canvas, enlarged for its
// device pixels by the sharp scaling, when it has changed or the canvas was
// laid out anew.
#include <emscripten.h>

#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/present_handshake.h"
#include "platform/core/screen_picture.h"
#include "platform/web/web_backend.h"

extern "C" {
// Page (web_page.js): puts `pixels`, RGBA bytes of a picture of `width` x
// `height`, on the canvas.
void nc_put_picture(const uint8_t* pixels, int width, int height);
}

namespace {

struct PresenterState {
  ScreenPicture picture;
  bool taken = false;        // the picture holds a copy of the screen
  std::vector<uint32_t> rgba;  // the canvas's pixels, RGBA in memory order
};
PresenterState presenter;

void Present() {
  const PixelSize size = CanvasSize();
  if (size.width <= 0 || size.height <= 0 || !presenter.taken) return;
  const uint32_t* colours = PictureColours(presenter.picture, size);
  const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  presenter.rgba.resize(pixels);
  // 0x00RRGGBB to the bytes R, G, B, 255 that ImageData holds; WebAssembly
  // is little-endian on every machine.
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t c = colours[i];
    presenter.rgba[i] = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
  }
  nc_put_picture(reinterpret_cast<const uint8_t*>(presenter.rgba.data()), size.width,
                 size.height);
}

}  // namespace

// Drawing marks the screen changed; it reaches the canvas at the next pause.
void BackendScreenChanged() {
  if (MarkScreenChanged()) WakeEnded();
}

void PresentIfChanged() {
  if (!TakeScreenChanged()) return;
  TakeScreen(presenter.picture);
  presenter.taken = true;
  Present();
}

extern "C" {
// Page: the canvas was laid out anew (and so cleared); the same picture at
// its new size.
EMSCRIPTEN_KEEPALIVE void nc_canvas_resized() {
  Present();
}
}
