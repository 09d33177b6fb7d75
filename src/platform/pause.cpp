// Pause: pauses of 100 ms or more end early when a key arrives.
#include "platform/backend_hooks.h"
#include "platform/input_state.h"
#include "platform/screen_services.h"

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  // Every sleep ends at a deadline counted from the start: however late one
  // piece wakes, the next makes up for it, and the pause lasts its length.
  const int64_t start = BackendMicroseconds();
  const auto sleepUntil = [start](int at) { BackendSleepUntil(start + int64_t{at} * 1000); };
  if (milliseconds < 100) {
    sleepUntil(milliseconds);
    return;
  }
  // The key tests fall every 50 ms from the start; the last 1-50 ms are untested.
  int at = 0;
  do {
    if (TakeKeyArrivalFlag()) return;
    at += 50;
    sleepUntil(at);
  } while (milliseconds - at > 50);
  sleepUntil(milliseconds);
}
