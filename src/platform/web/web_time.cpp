// Real time for the shared Pause and random code: the page's monotonic clock,
// and sleeps that hand the thread back to the browser until their deadline.
#include <emscripten.h>

#include <cmath>

#include "platform/core/backend_hooks.h"
#include "platform/core/clock_seed.h"
#include "platform/web/web_backend.h"

int64_t BackendMicroseconds() {
  return static_cast<int64_t>(emscripten_get_now() * 1000.0);
}

// The screen reaches the canvas before each sleep: the page shows nothing
// while the game runs, and every drawing is followed by a pause. A timer may
// fire early by a fraction of a millisecond; the loop sleeps the rest.
void BackendSleepUntil(int64_t deadline) {
  PresentIfChanged();
  for (int64_t left = deadline - BackendMicroseconds(); left > 0;
       left = deadline - BackendMicroseconds()) {
    emscripten_sleep(static_cast<unsigned>((left + 999) / 1000));
  }
}

uint32_t BackendClockSeed() {
  return SeedFromClock(static_cast<uint64_t>(std::llround(emscripten_get_now() * 1000.0)));
}
