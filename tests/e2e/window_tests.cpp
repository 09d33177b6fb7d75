// The real program in a real X server: what its window shows, and how the
// keyboard, the pointer and the close button reach it.
#include <X11/keysym.h>

#include <algorithm>
#include <memory>

#include "e2e/game_window_test.h"

namespace {

struct Sample {
  const char* what;
  int x, y;
  int colour;
};

TEST_F(GameWindowTest, FirstScreenShowsTheLayoutInTheGamePalette) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const Screenshot shot = lastShot_;

  const Sample samples[] = {
      {"outer border", 0, 0, 2},
      {"middle border", 1, 1, 11},
      {"inner border", 2, 2, 0},
      {"right and bottom border", 641, 481, 11},
      {"inside the bottom-right border", 640, 480, 0},
      {"background in cell 1", 100, 120, 13},
      {"grid bar", 162, 100, 1},
      {"panel border", 451, 300, 1},
      {"panel face", 455, 300, 12},
      {"hint box frame", 460, 100, 4},
      {"hint box face", 462, 92, 15},
      {"picker centre face", 17, 16, 11},
      {"picker centre frame", 14, 13, 14},
      {"Player 1 Me, selected", 469, 175, 15},
      {"Player 1 You, normal", 502, 175, 14},
      {"GO face", 469, 413, 14},
  };
  for (const Sample& sample : samples) {
    EXPECT_EQ(shot.At(sample.x, sample.y), kPalette[sample.colour])
        << sample.what << " at (" << sample.x << ", " << sample.y << ")";
  }

  EXPECT_EQ(x_->Title(window_), "Noughtcross");
}

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// Where the window's top-left corner is on the screen. Without a window
// manager there is no frame, so this is also the outer corner.
Position WindowPosition(const std::string& displayName, Window window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return {-1, -1};
  Position position{};
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &position.x, &position.y,
                        &child);
  XCloseDisplay(display);
  return position;
}

TEST_F(GameWindowTest, WindowHasTheScreenSizeAndOpensCentred) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Display* display = XOpenDisplay(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, window_, &attributes));
  XCloseDisplay(display);

  EXPECT_EQ(attributes.width, kClientWidth);
  EXPECT_EQ(attributes.height, kClientHeight);
  EXPECT_EQ(WindowPosition(server_->Name(), window_), (Position{639, 299}));
}

TEST_F(GameWindowTest, PickerSquaresMoveTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // From the start at (639, 299) on the 1920x1080 screen.
  const struct {
    const char* square;
    int x, y;
    Position target;
  } clicks[] = {
      {"top left", 9, 8, {4, 4}},      {"bottom right", 25, 24, {1276, 568}},
      {"top right", 25, 8, {1276, 4}}, {"bottom left", 9, 24, {4, 565}},
      {"centre", 17, 16, {639, 299}},
  };
  for (const auto& click : clicks) {
    x_->MovePointer(window_, click.x, click.y);
    x_->SetButton(1, true);
    EXPECT_TRUE(WaitUntil([&] { return WindowPosition(server_->Name(), window_) == click.target; },
                          kReactionTimeout))
        << click.square << ": window at " << WindowPosition(server_->Name(), window_);
    x_->SetButton(1, false);
  }
}

TEST_F(GameWindowTest, ClickOnARoleButtonSelectsIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const bool selected = ClickUntil(515, 183, [](const Screenshot& shot) {
    return shot.At(502, 175) == kPalette[15] && shot.At(469, 175) == kPalette[14];
  });
  EXPECT_TRUE(selected) << "Player 1 You face " << lastShot_.At(502, 175) << ", Me face "
                        << lastShot_.At(469, 175);
}

TEST_F(GameWindowTest, MKeyTogglesTheMuteLabelColour) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // The glyph pixels of "Mute" (row 29, columns 75-78): all but the background.
  std::vector<std::pair<int, int>> glyph;
  for (int y = 448; y <= 463; ++y) {
    for (int x = 592; x <= 623; ++x) {
      if (lastShot_.At(x, y) != kPalette[13]) glyph.emplace_back(x, y);
    }
  }
  ASSERT_GT(glyph.size(), 20u);
  const auto labelIn = [&](int colour) {
    return [&glyph, colour](const Screenshot& shot) {
      for (const auto& [x, y] : glyph) {
        if (shot.At(x, y) != kPalette[colour]) return false;
      }
      return true;
    };
  };
  EXPECT_TRUE(labelIn(0)(lastShot_)) << "sound on: black label";

  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(labelIn(5))) << "muted with M: label in colour 5";
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(labelIn(0))) << "sound on again: black label";
}

enum class Ending { kEscapeKey, kCloseButton, kQuitButton };

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::kEscapeKey:
      return "EscapeKey";
    case Ending::kCloseButton:
      return "CloseButton";
    case Ending::kQuitButton:
      return "QuitButton";
  }
  return "";
}

void PrintTo(Ending ending, std::ostream* out) {
  *out << EndingName(ending);
}

class GameEndingTest : public GameWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(GameEndingTest, EndsWithStatusZeroAndNothingOnStandardError) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  switch (GetParam()) {
    case Ending::kEscapeKey:
      x_->TapKey(XK_Escape);
      break;
    case Ending::kCloseButton:
      x_->SendDeleteWindow(window_);
      break;
    case Ending::kQuitButton:
      x_->MovePointer(window_, 518, 424);
      x_->SetButton(1, true);
      break;
  }
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  x_->SetButton(1, false);
  EXPECT_EQ(game_->StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, GameEndingTest,
                         ::testing::Values(Ending::kEscapeKey, Ending::kCloseButton,
                                           Ending::kQuitButton),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(EndingName(info.param));
                         });

TEST(NoDisplayTest, ExitsWithStatusOneAndOneLineOnStandardError) {
  const struct {
    const char* what;
    std::optional<std::string> display;
  } cases[] = {
      {"DISPLAY unset", std::nullopt},
      {"no X server on the display", UnusedDisplayName()},
  };
  for (const auto& c : cases) {
    ProgramProcess game(NOUGHTCROSS_PATH, {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", {}}});
    EXPECT_EQ(game.WaitForExit(kReactionTimeout), 1) << c.what;
    const std::string error = game.StandardError();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << c.what << ": " << error;
    EXPECT_TRUE(error.ends_with('\n')) << c.what << ": " << error;
  }
}

TEST(DisplayLostTest, EndsWithStatusOneAndOneLineOnStandardError) {
  auto server = std::make_unique<XvfbServer>();
  ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
  ProgramProcess game(NOUGHTCROSS_PATH,
                      {{"DISPLAY", server->Name()}, {"SDL_AUDIODRIVER", "dummy"}});
  {
    XClient x(server->Name());
    ASSERT_NE(x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout), None);
  }
  server.reset();
  EXPECT_EQ(game.WaitForExit(kReactionTimeout), 1);
  const std::string error = game.StandardError();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
