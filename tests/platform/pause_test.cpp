// Pause on the virtual clock: how long it lasts, and what cuts it short.
#include <string>
#include <vector>

#include "platform/core/key_codes.h"
#include "platform_test.h"

namespace {

using PauseTest = PlatformTest;

struct PauseCase {
  std::string name;
  int milliseconds;
  std::vector<int64_t> keysAt;  // virtual times, from the start of the pause
  int64_t mouseClickAt;         // < 0: none
  bool keyBefore;               // a key queued (and not read) before the pause
  int64_t expected;
};

TEST_F(PauseTest, LastsAsTheRuleSays) {
  const PauseCase cases[] = {
      {"50 ms, no key", 50, {}, -1, false, 50},
      {"50 ms, a key during it", 50, {10}, -1, false, 50},
      {"50 ms, a key before it", 50, {}, -1, true, 50},
      {"20 ms", 20, {}, -1, false, 20},
      {"99 ms is never cut", 99, {1}, -1, true, 99},
      {"0 ms", 0, {}, -1, false, 0},
      {"negative", -5, {}, -1, false, 0},
      {"500 ms, no key", 500, {}, -1, false, 500},
      {"500 ms, a key at 120 ends it at 150", 500, {120}, -1, false, 150},
      {"500 ms, a key at 50 ends it at 50", 500, {50}, -1, false, 50},
      {"500 ms, a key at 51 ends it at 100", 500, {51}, -1, false, 100},
      {"500 ms, a key at 400 ends it at 400", 500, {400}, -1, false, 400},
      {"500 ms, a key at 401 is after the last test", 500, {401}, -1, false, 500},
      {"200 ms, a key before it returns at once", 200, {}, -1, true, 0},
      {"200 ms, tests at 0, 50 and 100 only", 200, {101}, -1, false, 200},
      {"200 ms, a key at 100", 200, {100}, -1, false, 100},
      {"100 ms, tested only at its start", 100, {1}, -1, false, 100},
      {"100 ms, a key before it", 100, {}, -1, true, 0},
      {"120 ms, tests at 0 and 50", 120, {30}, -1, false, 50},
      {"500 ms, a mouse click never cuts it", 500, {}, 120, false, 500},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessReset();
    if (c.keyBefore) PressKeyNow('a');
    const int64_t start = VirtualNow();
    for (int64_t at : c.keysAt) ScheduleKey(start + at, 'k');
    if (c.mouseClickAt >= 0) ScheduleMouse(start + c.mouseClickAt, 5, 5, 1);
    Pause(c.milliseconds);
    EXPECT_EQ(VirtualNow() - start, c.expected);
  }
}

// Each sleep waking late must not add up over the pieces of a long pause: a
// 500 ms pause (ten sleeps) still ends within one sleep's lateness of 500 ms.
TEST_F(PauseTest, LateWakingSleepsDoNotAddUp) {
  for (const int milliseconds : {20, 200, 500}) {
    SCOPED_TRACE(milliseconds);
    HeadlessReset();
    SetSleepOvershoot(900);
    const int64_t start = VirtualNow();
    Pause(milliseconds);
    EXPECT_EQ(VirtualNow() - start, milliseconds);
  }
  HeadlessReset();
  SetSleepOvershoot(900);
  ScheduleKey(120, 'k');
  Pause(500);
  EXPECT_EQ(VirtualNow(), 150) << "the key tests stay on their 50 ms steps";
}

TEST_F(PauseTest, AKeyReadBeforeThePauseDoesNotCutIt) {
  PressKeyNow('m');
  EXPECT_EQ(ReadKey(), "m");
  Pause(200);
  EXPECT_EQ(VirtualNow(), 200);
}

TEST_F(PauseTest, AKeyThatEndsAPauseStaysQueued) {
  ScheduleKey(120, kEscapeCode);
  Pause(500);
  EXPECT_EQ(VirtualNow(), 150);
  EXPECT_EQ(ReadKey(), KeyText(kEscapeCode));
}

TEST_F(PauseTest, EachTestClearsTheFlag) {
  PressKeyNow('a');
  Pause(200);  // ends at once, taking the flag
  Pause(200);  // the key is still queued, but the flag is clear
  EXPECT_EQ(VirtualNow(), 200);
}

}  // namespace
