// The footer: a new text at every pick, never the one on show, drawn so that
// nothing of the previous text stays.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/footer.h"

namespace {

class FooterTest : public GameTest {
 protected:
  // The reset comes first, since it would undo the opening of the screen.
  void SetUp() override {
    GameTest::SetUp();
    OpenScreen(kScreenWidth, kScreenHeight, 8, 3, 4, 0);
    SetTextGrid(80, 30);
  }
};

// With every pick held between 1 and kFooterCount, a set of that size can only mean that each
// number came up.
TEST_F(FooterTest, PicksNeverRepeatTheTextOnShowAndReachAll) {
  std::set<int32_t> seen;
  for (int i = 0; i < 5000; ++i) {
    const int32_t previous = footerIndex;
    PickFooterIndex();
    ASSERT_NE(footerIndex, previous);
    ASSERT_GE(footerIndex, 1);
    ASSERT_LE(footerIndex, kFooterCount);
    seen.insert(footerIndex);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kFooterCount));
}

// Each draw takes the next clock value, so a pick started at the found seed draws the number on
// show twice and then the third. Two rejections in a row show that the pick repeats until the
// number differs, rather than trying just once more.
TEST_F(FooterTest, ADrawOfTheNumberOnShowIsDrawnAgainAfterAReseed) {
  // Find two clock values in a row that both draw the same number.
  uint32_t seed = 0;
  int32_t repeated = 0;
  for (;; ++seed) {
    SetClockSeed(seed);
    repeated = DrawRandom(kFooterCount);
    if (DrawRandom(kFooterCount) == repeated) break;
  }
  SetClockSeed(seed + 2);
  const int32_t third = DrawRandom(kFooterCount);
  // Were the third draw the same number too, the pick would go on to a fourth and the expectation
  // below would not hold.
  ASSERT_NE(third, repeated);

  footerIndex = repeated;
  // The search used up draws, so the clock is set back to the start of the pair.
  SetClockSeed(seed);
  PickFooterIndex();
  EXPECT_EQ(footerIndex, third);
}

TEST_F(FooterTest, AShortTextAfterALongOneLeavesNothingBehind) {
  int32_t longest = 1, shortest = 1;
  for (int32_t i = 1; i <= kFooterCount; ++i) {
    if (std::strlen(kFooterTexts[i]) > std::strlen(kFooterTexts[longest])) longest = i;
    if (std::strlen(kFooterTexts[i]) < std::strlen(kFooterTexts[shortest])) shortest = i;
  }
  footerIndex = longest;
  ShowFooterText();
  footerIndex = shortest;
  const int64_t start = VirtualNow();
  ShowFooterText();
  EXPECT_EQ(VirtualNow() - start, 100);
  // The text starts in column 2, so one of n characters ends in column 1 + n.
  EXPECT_EQ(TextAt(30, 2, 1 + static_cast<int>(std::strlen(kFooterTexts[shortest]))),
            kFooterTexts[shortest]);
  // For 10 characters, columns 2 to 11, this is x = 88, the left edge of column 12. The blank part
  // runs up to x = 623, the end of column 78.
  const int firstBlank = 8 * (1 + static_cast<int>(std::strlen(kFooterTexts[shortest])));
  for (int y = 464; y < 480; ++y) {
    for (int x = firstBlank; x < 8 * 78; ++x) ASSERT_EQ(PixelAt(x, y), 13) << x << ", " << y;
    // Columns 1, 79 and 80 are never written.
    ASSERT_EQ(PixelAt(0, y), 0);
    ASSERT_EQ(PixelAt(8 * 78, y), 0);
  }
}

// 77 characters fill columns 2 to 78. The texts count from 1, like footerIndex.
TEST(FooterTexts, EachFitsTheFooterRowAndAllDiffer) {
  std::set<std::string> texts;
  for (int32_t i = 1; i <= kFooterCount; ++i) {
    const std::string text = kFooterTexts[i];
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_LE(text.size(), 77u) << i;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<size_t>(kFooterCount));
}

}  // namespace
