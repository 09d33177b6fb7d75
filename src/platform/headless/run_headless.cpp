// Running the game headless, resetting everything, and the backend hook that
// has nothing to do here.
#include "platform/backend_hooks.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/input_state.h"
#include "platform/program_end.h"
#include "platform/screen_buffer.h"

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
    return -1;
  }
  return kGameReturned;
}
