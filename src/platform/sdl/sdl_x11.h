// What the SDL backend asks of X11 itself, beside SDL: the handles of the
// game's window.
#pragma once

#include <X11/Xlib.h>

struct SDL_Window;

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

// Main thread: the window's X11 connection and id; both empty when the window
// is not an X11 one.
X11Window X11Handles(SDL_Window* window);
