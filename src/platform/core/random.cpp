// Random numbers: one MT19937, reseeded from the backend's clock.
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/core/backend_hooks.h"
#include "platform/screen_services.h"

namespace {

// THREADING: used only by the game thread.
std::mt19937 generator;

}  // namespace

void Reseed() {
  generator.seed(BackendClockSeed());
}

double RandomUnit() {
  return static_cast<double>(generator()) / 4294967296.0;
}

int32_t DrawRandom(int32_t n) {
  Reseed();
  return static_cast<int32_t>(std::floor(RandomUnit() * n)) + 1;
}
