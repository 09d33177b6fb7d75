// Real time for the shared Pause and random code, and the timer set-up that
// makes its sleeps end on time.
#include "platform/core/backend_hooks.h"
#include "platform/core/clock_seed.h"
#include "platform/win32/win32_backend.h"

// Windows 10 1803 and later; older systems refuse the flag.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// THREADING: set by StartTiming before the game thread starts and cleared by
// EndTiming after it has ended; only the game thread waits on the timer.
struct Timing {
  HANDLE timer = nullptr;     // a high-resolution waitable timer, if the system has them
  bool periodRaised = false;  // the fallback: timer interrupts every millisecond
};
Timing timing;

// Performance-counter ticks a second, fixed at boot.
int64_t Frequency() {
  // THREADING: any thread; set once, on first use, and only read after.
  static const int64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  return frequency;
}

int64_t Counter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

// Windows 11 ignores a raised timer resolution while the window is minimised
// or covered, unless the process opts out; the call is missing before
// Windows 8 and the class before Windows 10, where nothing is throttled.
void KeepTimerResolution() {
  using SetProcessInformationCall = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  const auto set = SystemFunction<SetProcessInformationCall>(GetModuleHandleW(L"kernel32.dll"),
                                                             "SetProcessInformation");
  if (set == nullptr) return;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
  state.StateMask = 0;  // controlled, and not ignored
  set(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}

}  // namespace

void StartTiming() {
  KeepTimerResolution();
  // A high-resolution timer wakes within a fraction of a millisecond of its
  // time without changing the system's timer interrupt; without one, Sleep
  // wakes on the next tick, so the tick is raised from about 15.6 ms to 1 ms.
  timing.timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (timing.timer == nullptr) timing.periodRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
}

void EndTiming() {
  if (timing.timer != nullptr) CloseHandle(timing.timer);
  if (timing.periodRaised) timeEndPeriod(1);
  timing = Timing{};
}

int64_t BackendMicroseconds() {
  const int64_t ticks = Counter(), frequency = Frequency();
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

// Waits block the thread (no spinning); a wait that ends early is followed by
// another for the rest.
void BackendSleepUntil(int64_t deadline) {
  for (int64_t left = deadline - BackendMicroseconds(); left > 0;
       left = deadline - BackendMicroseconds()) {
    LARGE_INTEGER due;
    due.QuadPart = -left * 10;  // relative, in 100 ns units
    if (timing.timer != nullptr &&
        SetWaitableTimer(timing.timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timing.timer, INFINITE);
    } else {
      Sleep(static_cast<DWORD>((left + 999) / 1000));
    }
  }
}

uint32_t BackendClockSeed() {
  return SeedFromClock(static_cast<uint64_t>(Counter()));
}
