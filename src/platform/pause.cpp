// Pause: pauses of 100 ms or more end early when a key arrives.
#include "platform/backend_hooks.h"
#include "platform/input_state.h"
#include "platform/screen_services.h"

void Pause(int milliseconds) {
  if (milliseconds <= 0) return;
  if (milliseconds < 100) {
    BackendSleep(milliseconds);
    return;
  }
  // The key tests fall every 50 ms from the start; the last 1-50 ms are untested.
  do {
    if (TakeKeyArrivalFlag()) return;
    BackendSleep(50);
    milliseconds -= 50;
  } while (milliseconds > 50);
  BackendSleep(milliseconds);
}
