// The same first screen on displays of every depth the X server offers: 8-bit
// colormapped, 15 and 16-bit, and 30-bit deep colour (24 bits is every other
// test's display).
#include <X11/keysym.h>

#include <cstdlib>

#include "e2e/game_window_test.h"

namespace {

// Shallow displays keep 5 or 6 bits of each component, rounded either way.
bool Near(const Colour& shown, const Colour& wanted) {
  return std::abs(shown.red - wanted.red) <= 12 && std::abs(shown.green - wanted.green) <= 12 &&
         std::abs(shown.blue - wanted.blue) <= 12;
}

struct Sample {
  const char* what;
  int x, y;
  int colour;
};

constexpr Sample kSamples[] = {
    {"outer border", 0, 0, 2},
    {"background in cell 1", 100, 120, 13},
    {"grid bar", 162, 100, 1},
    {"hint box frame", 460, 100, 4},
    {"panel face", 455, 300, 12},
    {"Player 1 Me, selected", 469, 175, 15},
    {"Player 1 You, normal", 502, 175, 14},
    {"inner border", 2, 2, 0},
};

bool LayoutShown(const Screenshot& shot) {
  for (const Sample& sample : kSamples) {
    if (!Near(shot.At(sample.x, sample.y), kPalette[sample.colour])) return false;
  }
  return true;
}

class DisplayDepthTest : public ::testing::TestWithParam<int> {};

TEST_P(DisplayDepthTest, FirstScreenShowsInTheGamePaletteAndEscapeEnds) {
  XvfbServer server(GetParam());
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start at depth " << GetParam();
  XClient x(server.Name());
  ASSERT_TRUE(x.Connected());
  ProgramProcess game(NOUGHTCROSS_PATH, {{"DISPLAY", server.Name()}, {"SDL_AUDIODRIVER", "dummy"}});
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout);
  ASSERT_NE(window, None) << "no window; stderr: " << game.StandardError();

  Screenshot shot;
  const bool shown = WaitUntil(
      [&] {
        shot = x.Capture(window, kClientWidth, kClientHeight);
        return !shot.pixels.empty() && LayoutShown(shot);
      },
      kStartTimeout);
  EXPECT_TRUE(shown) << "stderr: " << game.StandardError();
  for (const Sample& sample : kSamples) {
    if (shot.pixels.empty()) break;
    EXPECT_TRUE(Near(shot.At(sample.x, sample.y), kPalette[sample.colour]))
        << sample.what << ": " << shot.At(sample.x, sample.y) << " instead of "
        << kPalette[sample.colour];
  }

  x.TapKey(XK_Escape);
  EXPECT_EQ(game.WaitForExit(kReactionTimeout), 0);
  EXPECT_EQ(game.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, DisplayDepthTest, ::testing::Values(8, 15, 16, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Bits";
                         });

}  // namespace
