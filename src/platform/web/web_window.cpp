// The game's window is a canvas on the page, and the page's viewport is its
// desktop: the title, the desktop size and the window's place.
#include <emscripten.h>

#include <string>

#include "platform/core/cp437.h"
#include "platform/core/window_opening.h"
#include "platform/screen_services.h"
#include "platform/web/web_backend.h"

extern "C" {
// Page (web_page.js).
int nc_page_open(const char* title, int length);
void nc_set_title(const char* title, int length);
int nc_viewport_width();
int nc_viewport_height();
int nc_canvas_left();
int nc_canvas_top();
int nc_canvas_width();
int nc_canvas_height();
// -1, 0 or 1 on each axis: at the viewport's left (top) edge, centred, or
// at its right (bottom) edge.
void nc_place_canvas(int horizontal, int vertical);
}

namespace {

struct WindowState {
  bool open = false;
  bool centred = true;
  // The position last reported while the canvas stood centred: where the
  // game will send it back to the centre.
  bool centreKnown = false;
  int32_t centreX = 0, centreY = 0;
};
WindowState window;

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | c >> 6);
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | c >> 12);
    text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Titles are bytes of code page 437, like every text of the game.
std::string TitleInUtf8(const std::string& title) {
  std::string utf8;
  for (const char code : title) {
    const char32_t c = kCp437ToUnicode[static_cast<unsigned char>(code)];
    if (c != 0) AppendUtf8(utf8, c);  // all of code page 437 lies in the BMP
  }
  return utf8;
}

int Side(int32_t wanted, int32_t centre) {
  return wanted < centre ? -1 : wanted > centre ? 1 : 0;
}

}  // namespace

// One thread: the work runs at once.
void RunOnMainThread(const std::function<void()>& work) {
  work();
}

bool CreateGameWindow(const std::string& title, std::string& error) {
  const std::string utf8 = TitleInUtf8(title);
  window = WindowState{};
  window.open = nc_page_open(utf8.data(), static_cast<int>(utf8.size())) != 0;
  if (!window.open) error = "the page has no canvas";
  return window.open;
}

void RetitleGameWindow(const std::string& title) {
  const std::string utf8 = TitleInUtf8(title);
  nc_set_title(utf8.data(), static_cast<int>(utf8.size()));
}

void GetDesktopSize(int32_t& width, int32_t& height) {
  width = nc_viewport_width();
  height = nc_viewport_height();
}

void GetWindowPosition(int32_t& x, int32_t& y) {
  x = nc_canvas_left();
  y = nc_canvas_top();
  if (window.centred) {
    window.centreKnown = true;
    window.centreX = x;
    window.centreY = y;
  }
}

// A page has no room beyond its viewport, where a player could not reach the
// game to bring it back: a position left of, right of, above or below the
// centre puts the canvas against that edge of the viewport, and it stays
// there when the viewport is resized; the centre position centres it.
void SetWindowPosition(int32_t x, int32_t y) {
  if (!window.open) return;
  if (!window.centreKnown) {
    int32_t centreX = 0, centreY = 0;
    GetWindowPosition(centreX, centreY);
  }
  const int horizontal = Side(x, window.centreX), vertical = Side(y, window.centreY);
  window.centred = horizontal == 0 && vertical == 0;
  nc_place_canvas(horizontal, vertical);
}

PixelSize CanvasSize() {
  return {nc_canvas_width(), nc_canvas_height()};
}

extern "C" {
// Page: the canvas's backing store, in device pixels, for a viewport of
// `roomWidth` x `roomHeight` device pixels at `dpi` (96 times the device
// pixel ratio), width in the high 16 bits and height in the low: the
// desktop's sharp scaling for that dpi where it fits; else as large as the
// viewport holds (a phone), and never smaller than the screen itself, which
// the page then shrinks.
EMSCRIPTEN_KEEPALIVE int nc_canvas_size_for(int roomWidth, int roomHeight, int dpi) {
  PixelSize size = ScaledScreenSize(dpi);
  if (size.width > roomWidth || size.height > roomHeight) {
    const bool widthBound =
        int64_t{roomWidth} * kScreenHeight <= int64_t{roomHeight} * kScreenWidth;
    size = widthBound
               ? PixelSize{roomWidth,
                           static_cast<int>(int64_t{roomWidth} * kScreenHeight / kScreenWidth)}
               : PixelSize{static_cast<int>(int64_t{roomHeight} * kScreenWidth / kScreenHeight),
                           roomHeight};
    if (size.width < kScreenWidth) size = {kScreenWidth, kScreenHeight};
  }
  return size.width << 16 | size.height;
}
}
