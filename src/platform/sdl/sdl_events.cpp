// Window, pointer and keyboard events into the shared input state.
#include <SDL_syswm.h>
#include <X11/extensions/XI2.h>

#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform/core/screen_picture.h"
#include "platform/screen_services.h"
#include "platform/sdl/button_reports.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/utf8_text.h"

namespace {

struct ExtendedKeyCode {
  SDL_Keycode key;
  int code;
};

constexpr ExtendedKeyCode kExtendedKeys[] = {
    {SDLK_F1, kF1Code},         {SDLK_F2, kF2Code},
    {SDLK_F3, kF3Code},         {SDLK_F4, kF4Code},
    {SDLK_F5, kF5Code},         {SDLK_F6, kF6Code},
    {SDLK_F7, kF7Code},         {SDLK_F8, kF8Code},
    {SDLK_F9, kF9Code},         {SDLK_F10, kF10Code},
    {SDLK_F11, kF11Code},       {SDLK_F12, kF12Code},
    {SDLK_HOME, kHomeCode},     {SDLK_UP, kUpCode},
    {SDLK_PAGEUP, kPageUpCode}, {SDLK_LEFT, kLeftCode},
    {SDLK_RIGHT, kRightCode},   {SDLK_END, kEndCode},
    {SDLK_DOWN, kDownCode},     {SDLK_PAGEDOWN, kPageDownCode},
    {SDLK_INSERT, kInsertCode}, {SDLK_DELETE, kDeleteCode},
};

// A point of the window, where the client area's picture is enlarged for the
// desktop's scale and, in a window the desktop keeps full screen, centred.
void MovePointer(int x, int y) {
  const PixelPoint origin = PictureOrigin(WindowArea(), ClientSize());
  const PixelPoint pixel = ClientToScreenPixel(x - origin.x, y - origin.y, ClientSize());
  MovePointerToPixel(pixel.x, pixel.y);
}

// X11 numbers the buttons 1 left, 2 middle, 3 right, 4 to 7 the wheel and 8
// and 9 the extra buttons.
int ButtonBit(unsigned button) {
  switch (button) {
    case Button1:
      return 0;
    case Button3:
      return 1;
    case Button2:
      return 2;
    case 8:
      return 3;
    case 9:
      return 4;
    default:
      return -1;
  }
}

int SdlButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

// Alt and Super, with which desktops move and resize windows.
constexpr unsigned kWindowModifiers = Mod1Mask | Mod4Mask;

// What the server says of the pointer now.
struct ServerPointer {
  bool answered = false;
  int x = 0, y = 0;     // in the window's client area
  bool inside = false;  // on the window's client area
  // As input_state.h numbers them. The core protocol reports no state for
  // the extra buttons; they count as up.
  int buttons = 0;
  // Alt or Super, with which desktops move and resize windows.
  bool windowModifier = false;
};

// What the server says, leaving the game's pointer where it is.
ServerPointer ReadServerPointer() {
  const X11Window x11 = X11Handles(GameWindow());
  Window root, child;
  int rootX, rootY, x, y;
  unsigned mask;
  if (x11.display == nullptr ||
      !XQueryPointer(x11.display, x11.window, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
    return {};
  }
  const PixelSize client = ClientSize();
  const PixelPoint origin = PictureOrigin(WindowArea(), client);
  return {
      true,
      x,
      y,
      x >= origin.x && y >= origin.y && x < origin.x + client.width && y < origin.y + client.height,
      ((mask & Button1Mask) ? 1 : 0) | ((mask & Button3Mask) ? 2 : 0) |
          ((mask & Button2Mask) ? 4 : 0),
      (mask & kWindowModifiers) != 0};
}

// Asks the server where the pointer is, and moves it there.
ServerPointer QueryPointer() {
  const ServerPointer pointer = ReadServerPointer();
  if (pointer.answered) MovePointer(pointer.x, pointer.y);
  return pointer;
}

// Whether the pointer is on the window itself rather than on a window above
// it: the server's own windows under the pointer, followed down from the root.
bool PointerOnWindow() {
  const X11Window x11 = X11Handles(GameWindow());
  if (x11.display == nullptr) return false;
  Window under = DefaultRootWindow(x11.display);
  // Desktops put a window at most a few frames deep.
  for (int depth = 0; depth < 8 && under != None; ++depth) {
    if (under == x11.window) return true;
    Window root, child;
    int rootX, rootY, x, y;
    unsigned mask;
    if (!XQueryPointer(x11.display, under, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
      return false;
    }
    under = child;
  }
  return false;
}

// The buttons the server says are held, where they are the window's: on its
// client area, with no other window above it and without the modifiers that
// desktops move windows with. Where a press never reached the window, this
// is all the game learns of it.
int WindowsHeldButtons(const ServerPointer& pointer) {
  if (pointer.buttons == 0 || !pointer.inside || pointer.windowModifier || !PointerOnWindow()) {
    return 0;
  }
  return pointer.buttons;
}

// A raw press: the window's held buttons, with the pointer moved to them.
int RawPressOnWindow() {
  const ServerPointer pointer = ReadServerPointer();
  const int held = WindowsHeldButtons(pointer);
  if (held != 0) MovePointer(pointer.x, pointer.y);
  return held;
}

// A release that happened while the window had neither the pointer nor the
// focus never reached it: ask the server which buttons are down now.
void ReadRealButtons() {
  ReportRealButtons(WindowsHeldButtons(QueryPointer()));
}

// XInput 2's number on the window's connection; 0 where it has none.
int XInputOpcode(Display* display) {
  // THREADING: main thread only; one display for the process's life.
  static const int opcode = [display] {
    int major = 0, firstEvent = 0, firstError = 0;
    return XQueryExtension(display, "XInputExtension", &major, &firstEvent, &firstError) ? major
                                                                                         : 0;
  }();
  return opcode;
}

// SDL reports each press it takes right after the X event that carried it,
// and its queue holds every event of the X events read so far.
bool SdlPressQueued() {
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) > 0;
}

// Buttons come from the X server and from SDL's own events (button_reports.h).
void HandleX11Event(const XEvent& event) {
  if (MayChangeDesktopDpi(event.xany.display, event)) {
    FollowDesktopDpi();
    return;
  }
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      if (const int bit = ButtonBit(event.xbutton.button); bit >= 0) {
        MovePointer(event.xbutton.x, event.xbutton.y);
        if (event.type == ButtonPress && (event.xbutton.state & kWindowModifiers) != 0) {
          ReportDesktopPress(bit);
        } else {
          ReportServerButton(bit, event.type == ButtonPress);
        }
      }
      break;
    case PropertyNotify:
      KeepOutOfFullScreen(event.xproperty);
      break;
    case ConfigureNotify:
      NoteWindowArea(event.xconfigure);
      break;
    case GenericEvent:
      if (event.xcookie.extension == 0 ||
          event.xcookie.extension != XInputOpcode(event.xany.display)) {
        break;
      }
      switch (event.xcookie.evtype) {
        case XI_ButtonPress: {
          const ServerPointer pointer = QueryPointer();
          ReportXInputPress(pointer.windowModifier ? 0 : pointer.buttons, SdlPressQueued());
          break;
        }
        case XI_RawButtonPress:
          ReportRawPress(RawPressOnWindow);
          break;
        case XI_RawButtonRelease:
          ReportRawRelease([] { return ReadServerPointer().buttons; });
          break;
        default:
          break;
      }
      break;
    // Another client destroyed the window: nothing more can be shown or read.
    case DestroyNotify:
      if (event.xdestroywindow.window == X11Handles(GameWindow()).window) {
        EndAtOnce("the window was destroyed");
      }
      break;
    default:
      break;
  }
}

// Keys that give no text: Escape, Enter, Backspace, Tab and the extended keys.
void QueueKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      QueueKeyCode(kEscapeCode);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Alt+Enter would switch to full screen elsewhere; here it means nothing.
      if ((key.mod & KMOD_ALT) == 0) QueueKeyCode(kEnterCode);
      return;
    case SDLK_BACKSPACE:
      QueueKeyCode(kBackspaceCode);
      return;
    case SDLK_TAB:
      QueueKeyCode(kTabCode);
      return;
    default:
      break;
  }
  for (const ExtendedKeyCode& extended : kExtendedKeys) {
    if (extended.key == key.sym) QueueKeyCode(extended.code);
  }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    // Button state lasts no longer than the pointer's presence or the focus.
    case SDL_WINDOWEVENT_ENTER:
      SetPointerInside(true);
      ReadRealButtons();
      break;
    // SDL3 may think the pointer left a window that the window manager has
    // just moved under it: the server says where the pointer really is.
    case SDL_WINDOWEVENT_LEAVE:
      if (QueryPointer().inside) break;
      SetPointerInside(false);
      SetButtons(0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      ReportWindowActive(true);
      ReadRealButtons();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReportWindowActive(false);
      SetButtons(0);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      ReadRealButtons();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      HandleExposeEvent();
      break;
    // The close button only tells the game, which decides what to do.
    case SDL_WINDOWEVENT_CLOSE:
      QueueKeyCode(kCloseCode);
      break;
    default:
      break;
  }
}

}  // namespace

void HandleInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    // While a button is held SDL3 works the pointer's place out from where it
    // last saw the window, which lags behind a move the picker asked for; the
    // server's place counts then. Without a button held the place matters
    // little until the next press, which asks the server too.
    case SDL_MOUSEMOTION:
      if (event.motion.state == 0 || !QueryPointer().answered) {
        MovePointer(event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Where SDL3 missed the pointer's last moves (a window that moved away
      // under it), it reports a button at the last place it knew: the
      // pointer stays where the motion events and the server put it.
      if (const int bit = SdlButtonBit(event.button.button); bit < 0) {
        break;
      } else if (event.type == SDL_MOUSEBUTTONDOWN && ReadServerPointer().windowModifier) {
        ReportDesktopPress(bit);
      } else {
        ReportSdlButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_SYSWMEVENT:
      if (event.syswm.msg->subsystem == SDL_SYSWM_X11)
        HandleX11Event(event.syswm.msg->msg.x11.event);
      break;
    case SDL_MOUSEWHEEL:
      AddWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_TEXTINPUT:
      for (const int code : Utf8ToCp437(event.text.text)) QueueKeyCode(code);
      break;
    case SDL_KEYDOWN:
      QueueKey(event.key.keysym);
      break;
    // Only an interrupt or a termination signal gets here (the last window's
    // close button does not quit): end like the close button does.
    case SDL_QUIT:
      QueueKeyCode(kCloseCode);
      break;
    default:
      break;
  }
}
