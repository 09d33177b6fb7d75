// Window, pointer and keyboard events into the shared input state.
#include "platform/cp437.h"
#include "platform/input_state.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct ExtendedKeyCode {
  SDL_Keycode key;
  int second;
};

// The second characters of the classic PC keyboard's extended codes.
constexpr ExtendedKeyCode kExtendedKeys[] = {
    {SDLK_F1, 59},     {SDLK_F2, 60},     {SDLK_F3, 61},   {SDLK_F4, 62},   {SDLK_F5, 63},
    {SDLK_F6, 64},     {SDLK_F7, 65},     {SDLK_F8, 66},   {SDLK_F9, 67},   {SDLK_F10, 68},
    {SDLK_F11, 133},   {SDLK_F12, 134},   {SDLK_HOME, 71}, {SDLK_UP, 72},   {SDLK_PAGEUP, 73},
    {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},  {SDLK_END, 79},  {SDLK_DOWN, 80}, {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
};

void MovePointer(int x, int y) {
  SetPointerPosition(x, y);
  SetPointerInside(x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight);
}

int ButtonBit(Uint8 button) {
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

// Decodes one UTF-8 character at `text`, advancing it; U+FFFD when malformed.
char32_t NextCharacter(const char*& text) {
  const auto lead = static_cast<unsigned char>(*text++);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto next = static_cast<unsigned char>(*text);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (next & 0x3F);
    ++text;
  }
  return c;
}

void QueueText(const char* text) {
  while (*text != '\0') {
    const int code = UnicodeToCp437(NextCharacter(text));
    if (code >= 0) QueueKeyCode(code);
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
      if ((key.mod & KMOD_ALT) == 0) QueueKeyCode(13);
      return;
    case SDLK_BACKSPACE:
      QueueKeyCode(8);
      return;
    case SDLK_TAB:
      QueueKeyCode(9);
      return;
    default:
      break;
  }
  for (const ExtendedKeyCode& extended : kExtendedKeys) {
    if (extended.key == key.sym) QueueKeyCode(ExtendedKey(extended.second));
  }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_ENTER:
      SetPointerInside(true);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      SetPointerInside(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetWindowActive(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetWindowActive(false);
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
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MovePointer(event.button.x, event.button.y);
      if (const int bit = ButtonBit(event.button.button); bit >= 0) {
        SetButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      AddWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_TEXTINPUT:
      QueueText(event.text.text);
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
