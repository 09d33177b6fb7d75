// Real time for the shared Pause and random code.
#include <chrono>
#include <thread>

#include "platform/backend_hooks.h"

void BackendSleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t BackendClockSeed() {
  // The call count keeps two calls within one clock tick apart; the
  // splitmix64 finaliser spreads nanoseconds over all 32 bits.
  static uint64_t calls = 0;
  uint64_t z = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  z += ++calls * 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<uint32_t>(z ^ (z >> 32));
}
