// The virtual window: title, opening, position and desktop size.
#include <string>
#include <vector>

#include "platform/core/screen_buffer.h"
#include "platform/core/window_title.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/screen_services.h"

namespace {

struct Window {
  bool open = false;
  std::string title;
  std::vector<std::string> titles;
  int desktopWidth = 1920, desktopHeight = 1080;
  // Read only by OpenScreen: changing these moves an open window only at its next OpenScreen.
  int initialX = 636, initialY = 284;
  int x = 0, y = 0;
};

// THREADING: the headless backend runs everything on the test's thread.
Window window;

}  // namespace

void ResetHeadlessWindow() {
  // Assigning a fresh Window restores every default above, so a new field needs no reset line of
  // its own.
  window = Window{};
}

void MarkScreenClosed() {
  // Only the flag changes; titles and position stay readable after the game has ended.
  window.open = false;
}

void SetWindowTitle(const std::string& text) {
  window.title = ShownTitle(text);
  // Logs the cut title, repeats included: a 200-byte text is kept as its first 127 bytes.
  window.titles.push_back(window.title);
}

int OpenScreen(int, int, int, int, int, int) {
  // Runs on every call, so opening again also returns a moved window to its initial position.
  ResetScreen();
  window.open = true;
  window.x = window.initialX;
  window.y = window.initialY;
  return 0;
}

void GetDesktopSize(int32_t& width, int32_t& height) {
  width = window.desktopWidth;
  height = window.desktopHeight;
}

void GetWindowPosition(int32_t& x, int32_t& y) {
  x = window.x;
  y = window.y;
}

void SetWindowPosition(int32_t x, int32_t y) {
  // Stored as given, without clamping to the desktop.
  window.x = x;
  window.y = y;
}

bool ScreenOpen() {
  return window.open;
}

const std::vector<std::string>& WindowTitles() {
  // Refers to the live list: later titles appear in it and HeadlessReset empties it.
  return window.titles;
}

std::string CurrentWindowTitle() {
  return window.title;
}

void SetDesktopSize(int width, int height) {
  window.desktopWidth = width;
  window.desktopHeight = height;
}

void SetInitialWindowPosition(int x, int y) {
  window.initialX = x;
  window.initialY = y;
}

void CurrentWindowPosition(int& x, int& y) {
  x = window.x;
  y = window.y;
}
