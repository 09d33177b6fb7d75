// SeedFromClock: the splitmix64 finaliser over the clock value and a call count.
#include "platform/core/clock_seed.h"

uint32_t SeedFromClock(uint64_t clockValue) {
  // THREADING: only the game thread reseeds.
  static uint64_t calls = 0;
  uint64_t z = clockValue + ++calls * 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<uint32_t>(z ^ (z >> 32));
}
