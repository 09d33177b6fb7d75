// The wait before a present: never shorter than the 8 ms since the last one,
// in whole milliseconds rounded up, so a present is never early.
#include <gtest/gtest.h>

#include "platform/core/backend_hooks.h"
#include "platform/core/present_throttle.h"
#include "platform/headless/headless.h"

namespace {

TEST(PresentThrottleTest, WaitsOutTheRestOfEightMillisecondsRoundedUp) {
  const struct {
    int64_t sinceLastPresent;  // microseconds
    int wait;
  } cases[] = {{0, 8}, {1, 8}, {999, 8}, {1000, 7}, {7001, 1}, {7999, 1}, {8000, 0}, {60000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sinceLastPresent);
    HeadlessReset();
    BackendSleepUntil(100000);
    const int64_t lastPresent = BackendMicroseconds();
    BackendSleepUntil(lastPresent + c.sinceLastPresent);
    EXPECT_EQ(PresentWaitMilliseconds(lastPresent), c.wait);
  }
}

}  // namespace
