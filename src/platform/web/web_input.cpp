// The page's pointer, focus and key events into the shared input state.
#include <emscripten.h>

#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/display_scale.h"
#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"

namespace {

struct NamedKey {
  const char* name;  // KeyboardEvent.key
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", kEscapeCode},  {"Enter", kEnterCode},     {"Backspace", kBackspaceCode},
    {"Tab", kTabCode},        {"F1", kF1Code},           {"F2", kF2Code},
    {"F3", kF3Code},          {"F4", kF4Code},           {"F5", kF5Code},
    {"F6", kF6Code},          {"F7", kF7Code},           {"F8", kF8Code},
    {"F9", kF9Code},          {"F10", kF10Code},         {"F11", kF11Code},
    {"F12", kF12Code},        {"Home", kHomeCode},       {"ArrowUp", kUpCode},
    {"PageUp", kPageUpCode},  {"ArrowLeft", kLeftCode},  {"ArrowRight", kRightCode},
    {"End", kEndCode},        {"ArrowDown", kDownCode},  {"PageDown", kPageDownCode},
    {"Insert", kInsertCode},  {"Delete", kDeleteCode},
};

}  // namespace

extern "C" {

// The pointer at (x, y) of the canvas's `width` x `height` device pixels, with
// the buttons held (PointerEvent.buttons: left, right, middle, back, forward,
// the game's own order).
EMSCRIPTEN_KEEPALIVE void nc_pointer(int x, int y, int width, int height, int buttons) {
  const PixelPoint pixel = ClientToScreenPixel(x, y, {width, height});
  MovePointerToPixel(pixel.x, pixel.y);
  SetButtons(buttons & 0x1F);
}

EMSCRIPTEN_KEEPALIVE void nc_pointer_left() {
  SetPointerInside(false);
}

// The page gained or lost the focus, or was hidden: a button held then is
// released, since its release would never arrive.
EMSCRIPTEN_KEEPALIVE void nc_focus(int active) {
  SetWindowActive(active != 0);
  if (active == 0) SetButtons(0);
}

// A key with its KeyboardEvent.key: a named key, or a single character
// `character` (0 for none).
EMSCRIPTEN_KEEPALIVE void nc_key(const char* name, int character) {
  for (const NamedKey& key : kNamedKeys) {
    if (std::strcmp(key.name, name) == 0) {
      QueueKeyCode(key.code);
      return;
    }
  }
  if (character < 32) return;
  const int code = UnicodeToCp437(static_cast<char32_t>(character));
  if (code >= 0) QueueKeyCode(code);
}
}
