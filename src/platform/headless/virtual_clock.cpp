// The virtual clock, the input scheduled on it, StopAt and the clock seed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/backend_hooks.h"
#include "platform/core/input_state.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"

namespace {

enum class InputKind { kKey, kMouse, kMouseAway };

struct ScheduledInput {
  int64_t at;
  InputKind kind;
  int code;  // key code, or mouse buttons
  int x, y;
};

struct Clock {
  int64_t now = 0;        // microseconds
  int64_t overshoot = 0;  // microseconds each sleep wakes late
  int64_t stopAt = 0;     // milliseconds; <= 0: never
  uint32_t nextSeed = 0;
  // Sorted by time; equal times keep the order they were scheduled in.
  std::vector<ScheduledInput> schedule;
  std::size_t delivered = 0;  // schedule[0 .. delivered) has been delivered
};

// THREADING: the headless backend runs everything on the test's thread.
Clock clock;

void ApplyMouse(int x, int y, int buttons) {
  SetPointerPosition(x, y);
  SetPointerInside(true);
  SetWindowActive(true);
  for (int bit = 0; bit < 5; ++bit) SetButton(bit, (buttons >> bit) & 1);
}

void Deliver(const ScheduledInput& input) {
  switch (input.kind) {
    case InputKind::kKey:
      QueueKeyCode(input.code);
      break;
    case InputKind::kMouse:
      ApplyMouse(input.x, input.y, input.code);
      break;
    case InputKind::kMouseAway:
      SetPointerInside(false);
      SetWindowActive(false);
      break;
  }
}

void Schedule(const ScheduledInput& input) {
  auto& list = clock.schedule;
  // Keep delivered entries out of the way: drop them once they pile up.
  if (clock.delivered > 0 && clock.delivered == list.size()) {
    list.clear();
    clock.delivered = 0;
  }
  const auto position =
      std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(clock.delivered), list.end(),
                       input.at, [](int64_t at, const ScheduledInput& s) { return at < s.at; });
  list.insert(position, input);
}

}  // namespace

void ResetVirtualClock() {
  clock = Clock{};
}

int64_t VirtualNow() {
  return clock.now / 1000;
}

void ScheduleKey(int64_t at, int code) {
  Schedule({at, InputKind::kKey, code, 0, 0});
}

void ScheduleMouse(int64_t at, int x, int y, int buttons) {
  Schedule({at, InputKind::kMouse, buttons, x, y});
}

void ScheduleMouseAway(int64_t at) {
  Schedule({at, InputKind::kMouseAway, 0, 0, 0});
}

void PressKeyNow(int code) {
  QueueKeyCode(code);
}

void SetMouseNow(int x, int y, int buttons) {
  ApplyMouse(x, y, buttons);
}

void StopAt(int64_t at) {
  clock.stopAt = at;
}

void SetClockSeed(uint32_t seed) {
  clock.nextSeed = seed;
}

void SetSleepOvershoot(int64_t microseconds) {
  clock.overshoot = microseconds;
}

int64_t BackendMicroseconds() {
  return clock.now;
}

void BackendSleepUntil(int64_t deadline) {
  if (deadline > clock.now) clock.now = deadline + clock.overshoot;
  auto& list = clock.schedule;
  while (clock.delivered < list.size() && list[clock.delivered].at * 1000 <= clock.now) {
    Deliver(list[clock.delivered++]);
  }
  if (clock.stopAt > 0 && clock.now >= clock.stopAt * 1000) throw HeadlessStopped{};
}

uint32_t BackendClockSeed() {
  return clock.nextSeed++;
}
