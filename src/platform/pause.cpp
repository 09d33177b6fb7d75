// Pause: pauses of 100 ms or more end early when a key arrives, and drop the
// quick clicks made meanwhile (platform/input_state.h).
#include "platform/backend_hooks.h"
#include "platform/input_state.h"
#include "platform/screen_services.h"

namespace {

// The key tests fall every 50 ms from the start; the last 1-50 ms are untested.
void PauseUntilKey(int milliseconds) {
  do {
    if (TakeKeyArrivalFlag()) return;
    BackendSleep(50);
    milliseconds -= 50;
  } while (milliseconds > 50);
  BackendSleep(milliseconds);
}

}  // namespace

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  if (milliseconds < 100) {
    BackendSleep(milliseconds);
    return;
  }
  PauseUntilKey(milliseconds);
  ForgetUnseenClicks();
}
