// Keyboard and window events of the SDL backend: what reaches the key queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The key is given by its keycode, which follows the keyboard layout; no scancode is set, so these
// cases say nothing of keys told apart by position.
SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

// The copy ends at the event's fixed text buffer and cuts by bytes, so a longer text would lose
// its end without notice, even in the middle of a character.
SDL_Event Typed(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

SDL_Event WindowClosed() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// Takes one key per call until the empty string says that none is waiting, so the queue is left
// empty.
std::vector<std::string> ReadAllKeys() {
  std::vector<std::string> keys;
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) keys.push_back(key);
  return keys;
}

// Keys without a character of their own are two characters, \xFF and a code: F11 gives \xFF\x85.
// The typed case holds four characters but gives three keys: é becomes \x82, and the euro sign,
// which code page 437 lacks, is dropped. A letter's key press must give nothing, as SDL sends its
// text as a separate event and the letter would otherwise count twice.
TEST(SdlEventsTest, KeysTextAndTheCloseButtonBecomeTheGamesKeys) {
  const std::string escape = KeyText(kEscapeCode), close = KeyText(kCloseCode);
  const struct {
    const char* what;
    SDL_Event event;
    std::vector<std::string> expected;
  } cases[] = {
      {"Escape", KeyDown(SDLK_ESCAPE), {escape}},
      {"Shift+Escape", KeyDown(SDLK_ESCAPE, KMOD_LSHIFT), {escape}},
      {"Enter", KeyDown(SDLK_RETURN), {"\r"}},
      {"the keypad's Enter", KeyDown(SDLK_KP_ENTER), {"\r"}},
      {"Ctrl+Enter", KeyDown(SDLK_RETURN, KMOD_LCTRL), {"\r"}},
      {"Alt+Enter", KeyDown(SDLK_RETURN, KMOD_LALT), {}},
      {"AltGr with the keypad's Enter", KeyDown(SDLK_KP_ENTER, KMOD_RALT), {}},
      {"Backspace", KeyDown(SDLK_BACKSPACE), {"\b"}},
      {"Tab", KeyDown(SDLK_TAB), {"\t"}},
      {"F1", KeyDown(SDLK_F1), {"\xFF;"}},
      {"F11", KeyDown(SDLK_F11), {"\xFF\x85"}},
      {"F12", KeyDown(SDLK_F12), {"\xFF\x86"}},
      {"the up arrow", KeyDown(SDLK_UP), {"\xFFH"}},
      {"Page Down", KeyDown(SDLK_PAGEDOWN), {"\xFFQ"}},
      {"Delete", KeyDown(SDLK_DELETE), {"\xFFS"}},
      {"a letter's key press: its text comes apart", KeyDown(SDLK_m), {}},
      {"Shift alone", KeyDown(SDLK_LSHIFT), {}},
      {"typed text, a key per character", Typed("m\xC3\xA9\xE2\x82\xACM"), {"m", "\x82", "M"}},
      {"the close button", WindowClosed(), {close}},
      {"an interrupt or a termination signal", Quit(), {close}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInputState();
    HandleInputEvent(c.event);
    // The whole queue is compared, so a surplus key fails a case just as a missing one does.
    EXPECT_EQ(ReadAllKeys(), c.expected);
  }
}

}  // namespace
