/*
 * Keeps the title and an opened flag between calls: a title given early waits in `opening`, a
 * later one also goes to the main thread. The six arguments of OpenScreen are ignored, and once a
 * window exists further calls return 0 before the resets.
 */
#include "platform/core/window_opening.h"

#include "platform/core/input_state.h"
#include "platform/core/program_end.h"
#include "platform/core/screen_buffer.h"
#include "platform/core/window_title.h"
#include "platform/screen_services.h"

namespace {

// THREADING: the game thread's; the main thread reads `title` while the game
// thread waits for it.
struct WindowOpening {
  std::string title;
  bool opened = false;
};
WindowOpening opening;

}  // namespace

void SetWindowTitle(const std::string& text) {
  opening.title = ShownTitle(text);
  if (opening.opened) RunOnMainThread([] { RetitleGameWindow(opening.title); });
}

int OpenScreen(int, int, int, int, int, int) {
  if (opening.opened) return 0;
  ResetScreen();
  ResetInputState();
  bool created = false;
  std::string error;
  RunOnMainThread([&] { created = CreateGameWindow(opening.title, error); });
  if (!created) throw ProgramFailed{"cannot create the window: " + error};
  // Reached only on success, so after a failure titles are still just stored.
  opening.opened = true;
  return 0;
}
