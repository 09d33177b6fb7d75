// The game's window: creation, title, position and the desktop size. The game
// thread calls these; the work that touches the window runs on the main thread.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

#include "platform/core/backend_hooks.h"
#include "platform/core/window_opening.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window_icon.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/utf8_text.h"

namespace {

// How long a desktop may take to give the window its size back after it asks
// to leave full screen. Meanwhile nothing is drawn at the full-screen size:
// sway takes a frame of another size for the size the window wants, and keeps
// it. A desktop that keeps the window full screen gets the picture after it.
constexpr int64_t kLeaveFullScreenGrace = 500000;  // microseconds

// Room for a window manager's frame around the client area: its sides and
// bottom edge, and a title bar of a desktop scaled up to 200 %.
constexpr PixelSize kFrameRoom{32, 96};

// THREADING: main thread only.
struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Cursor* cursor = nullptr;
  PixelSize client{kScreenWidth, kScreenHeight};
  // The window's size on the X server, as its last ConfigureNotify gave it:
  // the client area's, unless the desktop made it another (full screen).
  PixelSize area{kScreenWidth, kScreenHeight};
  // The top-left corner of the display the window opened on, SDL's first: the
  // primary monitor. Window positions are the game's relative to it, as the
  // desktop size is that monitor's, so that the corners it works out are that
  // monitor's corners also where it does not lie at the X screen's origin.
  SDL_Point origin{0, 0};
  // When the window last asked to leave full screen (BackendMicroseconds);
  // -1 before it ever did.
  int64_t leaveAskedAt = -1;
  // The desktop names the window full screen (_NET_WM_STATE).
  bool fullScreen = false;
  // The window has asked for its own size back since it last asked to leave
  // full screen.
  bool sizeAsked = false;
};
WindowState gameWindow;

// The client area for the desktop's scale, as large as the primary display
// has room for with a frame.
PixelSize ClientSizeForDesktop(Display* display) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {kScreenWidth, kScreenHeight};
  const PixelSize room{usable.w - kFrameRoom.width, usable.h - kFrameRoom.height};
  return ScaledScreenSize(DpiThatFits(DesktopDpi(display), room));
}

// The window's size hints change with its size: SDL fixes both the smallest
// and the largest size of a window that is not resizable.
void SizeWindow(SDL_Window* window, PixelSize size) {
  gameWindow.client = size;
  gameWindow.area = size;
  SDL_SetWindowSize(window, size.width, size.height);
}

// A fixed size alone leaves some window managers showing a maximise button
// that does nothing; the Motif hints ask for a frame with a title, a window
// menu, a minimise and a close button, and for moving, minimising and
// closing only. Window managers read them when the window is mapped.
void AskForFixedFrame(const X11Window& x11) {
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  const long hints[5] = {kFunctionsAndDecorations, kMoveMinimiseClose, kBorderTitleMenuMinimise, 0,
                         0};
  const Atom motif = XInternAtom(x11.display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(x11.display, x11.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

// SDL leaves the window without a background, and until the first frame it
// shows what the server had there: under a compositing desktop (marco's) the
// picture of a window just closed in the same place, a game already played.
void GiveBlackBackground(const X11Window& x11) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x11.display, x11.window, &attributes)) return;
  // Pixel 0 is black in a true-colour visual.
  const unsigned long black = attributes.visual == DefaultVisualOfScreen(attributes.screen)
                                  ? BlackPixelOfScreen(attributes.screen)
                                  : 0;
  XSetWindowBackground(x11.display, x11.window, black);
}

// Without a window manager nobody else gives the new window the focus. With
// one, the window is not viewable until the manager has framed it, and asking
// for the focus before then is an X error that ends the program: the focus is
// then the manager's to give.
void TakeFocusIfViewable(SDL_Window* window, const X11Window& x11) {
  XWindowAttributes attributes;
  if (x11.display == nullptr || !XGetWindowAttributes(x11.display, x11.window, &attributes) ||
      attributes.map_state != IsViewable) {
    return;
  }
  SDL_SetWindowInputFocus(window);
}

// Hidden, centred on the primary display, with a client area of `size`.
SDL_Window* NewWindow(const std::string& title, PixelSize size) {
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                          size.height, SDL_WINDOW_HIDDEN);
}

// Where SDL's window surface does not serve (8-bit and 30-bit displays) SDL
// has picked a visual of its own liking, a colour ramp of 3 bits on an 8-bit
// display; the screen shows best in the display's default visual. True when
// the window has to be made again in it.
bool AskForDefaultVisual(SDL_Window* window) {
  const X11Window x11 = X11Handles(window);
  XWindowAttributes attributes;
  if (x11.display == nullptr || !XGetWindowAttributes(x11.display, x11.window, &attributes)) {
    return false;
  }
  const VisualID wanted = XVisualIDFromVisual(DefaultVisualOfScreen(attributes.screen));
  if (XVisualIDFromVisual(attributes.visual) == wanted) return false;
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(wanted).c_str());
  return true;
}

// The window is made once to learn the display's scale and visual, and again
// where either asks for another window: made at its size from the start, it
// is never resized before it shows, which SDL3 (under sdl2-compat) would wait
// for the window system to finish.
bool MakeWindow(const std::string& title) {
  SDL_Window* window = NewWindow(title, gameWindow.client);
  if (window == nullptr) return false;
  Display* display = X11Handles(window).display;
  bool remake = false;
  if (display != nullptr) {
    WatchDesktopDpi(display);
    const PixelSize size = ClientSizeForDesktop(display);
    remake = size != gameWindow.client;
    gameWindow.client = size;
  }
  if (!WindowSurfaceServes(window) && AskForDefaultVisual(window)) remake = true;
  if (remake) {
    SDL_DestroyWindow(window);
    window = NewWindow(title, gameWindow.client);
    if (window == nullptr) return false;
  }
  gameWindow.window = window;
  gameWindow.area = gameWindow.client;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) == 0) gameWindow.origin = {bounds.x, bounds.y};
  const X11Window x11 = X11Handles(window);
  if (!PreparePresenter(window)) return false;
  SetGameWindowIcon(window);
  // The X events themselves tell of buttons, of the window's destruction and
  // of the desktop's scale.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (x11.display != nullptr) {
    AskForFixedFrame(x11);
    GiveBlackBackground(x11);
  }
  SDL_ShowWindow(window);
  // The default cursor inherits the root window's, which on a bare X server
  // is not the arrow.
  gameWindow.cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (gameWindow.cursor != nullptr) SDL_SetCursor(gameWindow.cursor);
  SDL_RaiseWindow(window);
  TakeFocusIfViewable(window, x11);
  HandleExposeEvent();
  return true;
}

// Out of full screen, the window may keep the full screen's size: under
// xfwm4 4.20 with SDL3 (sdl2-compat) it does, SDL3 having fixed the size
// hints at that size. Once after each request to leave full screen, the
// window fixes its own size in the hints again and asks for it where it is
// (SDL3 would move it to where it was full screen); where a desktop refuses
// it, the picture stays centred.
void AskForOwnSizeAfterFullScreen() {
  if (gameWindow.fullScreen || gameWindow.sizeAsked || gameWindow.area == gameWindow.client ||
      FullScreenHoldMilliseconds() == 0) {
    return;
  }
  const X11Window x11 = X11Handles(gameWindow.window);
  if (x11.display == nullptr) return;
  gameWindow.sizeAsked = true;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(x11.display, x11.window, hints, &supplied);
  hints->flags |= PMinSize | PMaxSize;
  hints->min_width = hints->max_width = gameWindow.client.width;
  hints->min_height = hints->max_height = gameWindow.client.height;
  XSetWMNormalHints(x11.display, x11.window, hints);
  XFree(hints);
  XResizeWindow(x11.display, x11.window, static_cast<unsigned>(gameWindow.client.width),
                static_cast<unsigned>(gameWindow.client.height));
  XFlush(x11.display);
}

}  // namespace

// A window of fixed size never goes full screen, as it never maximises.
// Where a desktop offers full screen for it all the same (KDE Plasma 6 does)
// and it is chosen, the window asks to leave full screen at once, and the
// window manager gives it back its size and place.
void KeepOutOfFullScreen(const XPropertyEvent& changed) {
  Display* display = changed.display;
  const Window window = X11Handles(gameWindow.window).window;
  // THREADING: main thread only; one display for the process's life.
  static const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  static const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (changed.window != window || changed.atom != state) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success) {
    return;
  }
  bool isFullScreen = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    isFullScreen = std::find(atoms, atoms + count, fullScreen) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  gameWindow.fullScreen = isFullScreen;
  if (!isFullScreen) {
    AskForOwnSizeAfterFullScreen();
    return;
  }
  // As the Extended Window Manager Hints ask: remove the state, asked by a
  // normal application.
  constexpr long kRemove = 0, kFromApplication = 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kRemove;
  event.xclient.data.l[1] = static_cast<long>(fullScreen);
  event.xclient.data.l[3] = kFromApplication;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  gameWindow.leaveAskedAt = BackendMicroseconds();
  gameWindow.sizeAsked = false;
}

// Titles are bytes of code page 437, like every text of the game; the window
// system wants UTF-8.
bool CreateGameWindow(const std::string& title, std::string& error) {
  if (MakeWindow(Cp437ToUtf8(title))) return true;
  error = SDL_GetError();
  return false;
}

void RetitleGameWindow(const std::string& title) {
  if (gameWindow.window != nullptr)
    SDL_SetWindowTitle(gameWindow.window, Cp437ToUtf8(title).c_str());
}

X11Window X11Handles(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

SDL_Window* GameWindow() {
  return gameWindow.window;
}

PixelSize ClientSize() {
  return gameWindow.client;
}

// A window the desktop gave another size shows the picture afresh: shrunk
// back to its own size, it gets no exposure.
void NoteWindowArea(const XConfigureEvent& configured) {
  if (configured.window != X11Handles(gameWindow.window).window) return;
  const PixelSize area{configured.width, configured.height};
  if (area == gameWindow.area) return;
  gameWindow.area = area;
  HandleExposeEvent();
  AskForOwnSizeAfterFullScreen();
}

PixelSize WindowArea() {
  return gameWindow.area;
}

int FullScreenHoldMilliseconds() {
  if (gameWindow.leaveAskedAt < 0 || gameWindow.area == gameWindow.client) return 0;
  const int64_t left = gameWindow.leaveAskedAt + kLeaveFullScreenGrace - BackendMicroseconds();
  return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

void FollowDesktopDpi() {
  const X11Window x11 = X11Handles(gameWindow.window);
  if (x11.display == nullptr) return;
  const PixelSize size = ClientSizeForDesktop(x11.display);
  if (size == gameWindow.client) return;
  SizeWindow(gameWindow.window, size);
  HandleExposeEvent();
}

void CloseWindow() {
  if (gameWindow.window != nullptr) SDL_DestroyWindow(gameWindow.window);
  if (gameWindow.cursor != nullptr) SDL_FreeCursor(gameWindow.cursor);
  gameWindow.window = nullptr;
  gameWindow.cursor = nullptr;
}

void GetDesktopSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode mode{};
  RunOnMainThread([&] {
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode = {};
  });
  width = mode.w;
  height = mode.h;
}

// SDL places the client area; the game speaks of the outer corner, frame
// included (the frame is 0 wide without a window manager), from the primary
// monitor's corner.
void GetWindowPosition(int32_t& x, int32_t& y) {
  int outerX = 0, outerY = 0;
  RunOnMainThread([&] {
    if (gameWindow.window == nullptr) return;
    int top = 0, left = 0;
    SDL_GetWindowPosition(gameWindow.window, &outerX, &outerY);
    if (SDL_GetWindowBordersSize(gameWindow.window, &top, &left, nullptr, nullptr) != 0) {
      top = left = 0;
    }
    outerX -= left + gameWindow.origin.x;
    outerY -= top + gameWindow.origin.y;
  });
  x = outerX;
  y = outerY;
}

void SetWindowPosition(int32_t x, int32_t y) {
  RunOnMainThread([=] {
    if (gameWindow.window == nullptr) return;
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(gameWindow.window, &top, &left, nullptr, nullptr) != 0) {
      top = left = 0;
    }
    SDL_SetWindowPosition(gameWindow.window, gameWindow.origin.x + x + left,
                          gameWindow.origin.y + y + top);
  });
}
