// Role, mark and level selections: the settings they store and the looks of
// the buttons they leave on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/core/screen_buffer.h"
#include "platform/screen_services.h"
#include "support/game_fixture.h"
#include "ui/layout.h"
#include "ui/selection.h"

namespace {

// Every test begins from the screen StartGame leaves, and the helpers judge a button only by
// pixels read back, so a stored setting and its drawing are checked independently.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGame(); }

  // A button's face just inside its frame: 15 selected, 14 normal.
  static bool Selected(const Button& b) { return PixelAt(b.rect.x1 + 1, b.rect.y1 + 1) == 15; }

  // The label is printed in the colours of the button's look.
  static bool LabelInLook(const Button& b) {
    // The expected pair follows from the face pixel: 0 on 15 when selected, otherwise 1 on 14.
    const int fg = Selected(b) ? 0 : 1;
    const int bg = Selected(b) ? 15 : 14;
    bool sawGlyph = false;
    // Label rows and columns count from 1 in cells of 8 by 16 pixels: row 3, column 5 covers y 32
    // to 47 and x 32 to 39. Only the label's first cell is examined.
    for (int y = 16 * (b.labelRow - 1); y < 16 * b.labelRow; ++y) {
      for (int x = 8 * (b.labelColumn - 1); x < 8 * (b.labelColumn - 1) + 8; ++x) {
        if (PixelAt(x, y) != fg && PixelAt(x, y) != bg) return false;
        sawGlyph = sawGlyph || PixelAt(x, y) == fg;
      }
    }
    // A cell of plain background passes the colour check, so at least one foreground pixel is
    // required too.
    return sawGlyph;
  }
};

TEST_F(SelectionTest, RoleSelectsOneButtonAndLeavesTheOtherPlayerAlone) {
  const auto before = ScreenPixels();
  // The start's role has to come last, or the final comparison with `before` fails.
  for (const char* role : {kRoleYou, kRoleComputer, kRoleMe}) {
    SCOPED_TRACE(role);
    SelectRole(1, role);
    EXPECT_EQ(settings.player1Role, role);
    const PlayerButtons& p = kPlayerButtons[0];
    for (const Button* b : {&p.me, &p.you, &p.computer}) {
      // The std::string makes this compare text; two plain char pointers would compare addresses.
      EXPECT_EQ(Selected(*b), b->label == std::string(role)) << b->label;
      EXPECT_TRUE(LabelInLook(*b)) << b->label;
    }
  }
  EXPECT_EQ(settings.player2Role, kRoleComputer);
  // Back at the start's choice: the screen is as it was.
  EXPECT_EQ(ScreenPixels(), before);
}

TEST_F(SelectionTest, MarksAreAlwaysOneXAndOneOInDifferentBoxes) {
  // One call with player 1's mark settles both players and must redraw all four boxes.
  SelectMarks(kMarkO);
  EXPECT_EQ(settings.player1Mark, kMarkO);
  EXPECT_EQ(settings.player2Mark, kMarkX);
  const PlayerButtons& p1 = kPlayerButtons[0];
  const PlayerButtons& p2 = kPlayerButtons[1];
  EXPECT_TRUE(Selected(p1.o));
  EXPECT_TRUE(Selected(p2.x));
  EXPECT_FALSE(Selected(p1.x));
  EXPECT_FALSE(Selected(p2.o));
  for (const Button* b : {&p1.x, &p1.o, &p2.x, &p2.o}) EXPECT_TRUE(LabelInLook(*b)) << b->label;
}

TEST_F(SelectionTest, LevelSetsBothRowsAndPausesHalfASecond) {
  // The repeated kEazy checks that choosing the level already set still pauses.
  for (int32_t level : {kHard, kEazy, kEazy, kComfy}) {
    const int64_t start = VirtualNow();
    SelectLevel(level);
    // The clock is virtual, so the pause can be compared exactly.
    EXPECT_EQ(VirtualNow() - start, 500);
    EXPECT_EQ(settings.player1Level, level);
    EXPECT_EQ(settings.player2Level, level);
    for (const PlayerButtons& p : kPlayerButtons) {
      EXPECT_EQ(Selected(p.hard), level == kHard);
      EXPECT_EQ(Selected(p.comfy), level == kComfy);
      EXPECT_EQ(Selected(p.eazy), level == kEazy);
      for (const Button* b : {&p.eazy, &p.comfy, &p.hard}) EXPECT_TRUE(LabelInLook(*b));
    }
  }
}

TEST_F(SelectionTest, ReselectingTheCurrentChoiceRedrawsTheSamePicture) {
  const auto before = ScreenPixels();
  // These three arguments must match the settings StartGame leaves, or the picture would change.
  SelectRole(2, kRoleComputer);
  SelectMarks(kMarkX);
  SelectLevel(kComfy);
  EXPECT_EQ(ScreenPixels(), before);
}

}  // namespace
