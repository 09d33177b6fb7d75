// Real time for the shared Pause and random code.
#include <chrono>
#include <thread>

#include "platform/core/backend_hooks.h"
#include "platform/core/clock_seed.h"

int64_t BackendMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The deadline is on the scale of BackendMicroseconds, so a caller adds its delay to that value:
// 5000 more means 5 ms from then. One already past returns at once.
void BackendSleepUntil(int64_t deadline) {
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
}

uint32_t BackendClockSeed() {
  return SeedFromClock(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
