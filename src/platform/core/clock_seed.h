// The seed that a real backend's BackendClockSeed makes from its clock.
#pragma once

#include <cstdint>

// Spreads a high-resolution clock reading over all 32 bits; a call count keeps
// two calls within one clock tick apart.
uint32_t SeedFromClock(uint64_t clockValue);
