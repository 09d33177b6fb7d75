// The game thread wakes the presenter once for any number of changes made
// before the presenter runs, and again after it has run.
#include "platform/core/present_handshake.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentHandshakeTest, OneWakeOnItsWayAtATime) {
  WakeEnded();
  TakeScreenChanged();
  EXPECT_FALSE(TakeScreenChanged());

  EXPECT_TRUE(MarkScreenChanged()) << "the first change wakes";
  EXPECT_FALSE(MarkScreenChanged()) << "a change while a wake is on its way";
  WakeEnded();
  EXPECT_TRUE(TakeScreenChanged());
  EXPECT_FALSE(TakeScreenChanged());
  EXPECT_TRUE(MarkScreenChanged()) << "a change after the wake arrived";
  EXPECT_TRUE(TakeScreenChanged());

  // A wake that could not be sent leaves the next change to send one.
  WakeEnded();
  EXPECT_TRUE(MarkScreenChanged());
}

}  // namespace
