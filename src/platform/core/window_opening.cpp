#include "platform/core/window_opening.h"

#include "platform/core/input_state.h"
#include "platform/core/program_end.h"
#include "platform/core/screen_buffer.h"
#include "platform/core/window_title.h"

namespace {

// THREADING: the game thread's; the window's thread reads `title` while the
// game thread waits for it.
struct WindowOpening {
  std::string title;
  bool opened = false;
};
WindowOpening opening;

}  // namespace

void OpenWindowOnce(const WindowMaking& making) {
  if (opening.opened) return;
  ResetScreen();
  ResetInputState();
  bool created = false;
  std::string error;
  making.onWindowThread([&] { created = making.create(opening.title, error); });
  if (!created) throw ProgramFailed{"cannot create the window: " + error};
  opening.opened = true;
}

void TitleWindow(const WindowMaking& making, const std::string& text) {
  opening.title = ShownTitle(text);
  if (opening.opened) making.onWindowThread([&] { making.retitle(opening.title); });
}
