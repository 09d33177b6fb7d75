// The same first screen on displays of every depth the X server offers: 8-bit
// colormapped, 15 and 16-bit, and 30-bit deep colour (24 bits is every other
// test's display), at 100 % and 200 %.
#include <X11/keysym.h>

#include <cstdlib>
#include <string>

#include "e2e/game_window_test.h"

namespace {

// Shallow displays keep 5 or 6 bits of each component, rounded either way.
bool Near(const Colour& shown, const Colour& wanted) {
  return std::abs(shown.red - wanted.red) <= 12 && std::abs(shown.green - wanted.green) <= 12 &&
         std::abs(shown.blue - wanted.blue) <= 12;
}

// At 200 % each screen pixel is a 2x2 block: its sample is read at the block's
// top-left pixel, and the block's other pixels must match it.
bool LayoutShown(const Screenshot& shot, int scale) {
  for (const Sample& sample : kFirstScreenSamples) {
    const int x = sample.x * scale, y = sample.y * scale;
    const Colour shown = shot.At(x, y);
    if (!Near(shown, kPalette[sample.colour])) return false;
    if (scale == 2 && (shot.At(x + 1, y) != shown || shot.At(x, y + 1) != shown ||
                       shot.At(x + 1, y + 1) != shown)) {
      return false;
    }
  }
  return true;
}

class DisplayDepthTest : public ::testing::TestWithParam<int> {};

// Also at 200 %, where the picture is enlarged on the way to the display.
TEST_P(DisplayDepthTest, FirstScreenShowsInTheGamePaletteAndEscapeEnds) {
  XvfbServer server(GetParam());
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start at depth " << GetParam();
  XClient x(server.Name());
  ASSERT_TRUE(x.Connected());
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "at " << scale * 100 << " %");
    x.SetResources("Xft.dpi:\t" + std::to_string(96 * scale) + "\n");
    ProgramProcess game(NOUGHTCROSS_PATH,
                        {{"DISPLAY", server.Name()}, {"SDL_AUDIODRIVER", "dummy"}});
    // SDL3's X11 video cannot start on an 8-bit display: the game says so.
    if (GetParam() == 8 && GameRunsOnSdl3()) {
      EXPECT_EQ(game.WaitForExit(kStartTimeout), 1);
      EXPECT_NE(game.StandardError().find("cannot show 8-bit displays"), std::string::npos)
          << game.StandardError();
      return;
    }
    const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout);
    ASSERT_NE(window, None) << "no window; stderr: " << game.StandardError();

    Screenshot shot;
    const bool shown = WaitUntil(
        [&] {
          shot = x.Capture(window, kClientWidth * scale, kClientHeight * scale);
          return !shot.pixels.empty() && LayoutShown(shot, scale);
        },
        kStartTimeout);
    EXPECT_TRUE(shown) << "stderr: " << game.StandardError();
    for (const Sample& sample : kFirstScreenSamples) {
      if (shot.pixels.empty()) break;
      const Colour colour = shot.At(sample.x * scale, sample.y * scale);
      EXPECT_TRUE(Near(colour, kPalette[sample.colour]))
          << sample.what << ": " << colour << " instead of " << kPalette[sample.colour];
    }

    x.TapKey(XK_Escape);
    EXPECT_EQ(game.WaitForExit(kReactionTimeout), 0);
    EXPECT_EQ(game.StandardError(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DisplayDepthTest, ::testing::Values(8, 15, 16, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Bits";
                         });

}  // namespace
