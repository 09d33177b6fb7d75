// What the SDL backend asks of X11 itself, beside SDL: the handles of the
// game's window, and the desktop's scale.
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

// Main thread: a property of a window changed; where the desktop made the
// game's window full screen, asks to leave full screen again (sdl_window.cpp).
void KeepOutOfFullScreen(const XPropertyEvent& changed);
// Main thread: a window's size changed; the game's is kept as the server
// gives it (WindowArea), which SDL3 (under sdl2-compat) may not yet know.
void NoteWindowArea(const XConfigureEvent& configured);

// Main thread: the desktop's scale (sdl_desktop_dpi.cpp). WatchDesktopDpi
// asks the server, once, for the events that tell of a change, and must come
// before the first DesktopDpi.
void WatchDesktopDpi(Display* display);
// The dpi the desktop publishes, 96 when it publishes none.
int DesktopDpi(Display* display);
// True for an event after which DesktopDpi may give another value.
bool MayChangeDesktopDpi(Display* display, const XEvent& event);
