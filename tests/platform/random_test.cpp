// Reseed, RandomUnit and DrawRandom.
#include <random>
#include <set>

#include "platform_test.h"

namespace {

using RandomTest = PlatformTest;

TEST_F(RandomTest, RandomUnitLiesInTheHalfOpenUnitInterval) {
  double sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    // Reseeding every tenth draw brings many first draws after a seed into the check, not just one
    // long sequence.
    if (i % 10 == 0) Reseed();
    const double r = RandomUnit();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  // The mean of 100000 even draws strays by about 0.001, so 0.01 leaves ample room.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST_F(RandomTest, TwoReseedsAMomentApartDiffer) {
  Reseed();
  const double first = RandomUnit();
  Reseed();
  const double second = RandomUnit();
  EXPECT_NE(first, second);
}

TEST_F(RandomTest, IsTheMersenneTwisterSeededFromTheClock) {
  SetClockSeed(5489);  // the reference seed of MT19937
  Reseed();
  // The generator's first 32-bit output is divided by 2^32. Both numbers fit a double exactly, so
  // exact equality is fair.
  EXPECT_EQ(RandomUnit(), 3499211612.0 / 4294967296.0);
  std::mt19937 reference(5490);  // the clock moved on by one
  Reseed();
  EXPECT_EQ(RandomUnit(), static_cast<double>(reference()) / 4294967296.0);
}

TEST_F(RandomTest, DrawRandomCoversOneToN) {
  for (int n : {1, 2, 3, 9, 62}) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    std::set<int> seen;
    // With 100 * n draws, the chance of missing a given value is about e^-100.
    for (int i = 0; i < 100 * n; ++i) {
      const int value = DrawRandom(n);
      ASSERT_GE(value, 1);
      ASSERT_LE(value, n);
      seen.insert(value);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n);
  }
}

}  // namespace
