// Real time for the shared Pause and random code. RunPlatform raises the
// timer resolution to 1 ms, so Sleep wakes within a millisecond of its time.
#include "platform/backend_hooks.h"
#include "platform/clock_seed.h"
#include "platform/win32/win32_backend.h"

void BackendSleep(int milliseconds) {
  if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

uint32_t BackendClockSeed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return SeedFromClock(static_cast<uint64_t>(counter.QuadPart));
}
