// Running the game headless, resetting everything, and the backend hook that
// has nothing to do here.
#include "platform/core/backend_hooks.h"
#include "platform/core/input_state.h"
#include "platform/core/program_end.h"
#include "platform/core/screen_buffer.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"

void BackendScreenChanged() {}

void HeadlessReset() {
  ResetScreen();
  ResetInputState();
  ResetVirtualClock();
  ResetHeadlessWindow();
  ResetSoundLog();
}

int RunHeadless(void (*game)()) {
  try {
    game();
  } catch (const ProgramEnded& end) {
    MarkScreenClosed();  // EndProgram closes the window
    return end.status;
  } catch (const HeadlessStopped&) {
    return kStoppedAtTime;
  }
  return kGameReturned;
}
