// Pause: pauses of 100 ms or more end early when a key arrives, and drop the
// quick clicks made meanwhile (platform/core/input_state.h).
#include "platform/core/backend_hooks.h"
#include "platform/core/input_state.h"
#include "platform/screen_services.h"

namespace {

// Sleeps until `at` ms after `start`. Every sleep ends at a deadline counted
// from the pause's start: however late one piece wakes, the next makes up for
// it, and the pause lasts its length.
void SleepUntil(int64_t start, int at) {
  BackendSleepUntil(start + int64_t{at} * 1000);
}

// The key tests fall every 50 ms from the start; the last 1-50 ms are untested.
void PauseUntilKey(int64_t start, int milliseconds) {
  int at = 0;
  do {
    if (TakeKeyArrivalFlag()) return;
    at += 50;
    SleepUntil(start, at);
  } while (milliseconds - at > 50);
  SleepUntil(start, milliseconds);
}

}  // namespace

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  const int64_t start = BackendMicroseconds();
  if (milliseconds < 100) {
    SleepUntil(start, milliseconds);
    return;
  }
  PauseUntilKey(start, milliseconds);
  ForgetUnseenClicks();
}
