// Real time for the shared Pause and random code.
#include <chrono>
#include <thread>

#include "platform/backend_hooks.h"
#include "platform/clock_seed.h"

void BackendSleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t BackendClockSeed() {
  return SeedFromClock(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
