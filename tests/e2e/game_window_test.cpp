/*
 * Runs the game as a process of its own and judges it from outside, by its window's pixels, its
 * stderr and its memory map. SetUp opens the X connection; StartGame must then succeed before any
 * click or capture, since these use the window_ it finds. Clicks and captures work in the
 * coordinates of the unscaled picture, so the same colour checks serve a scaled window. The free
 * functions that take a Screenshot judge one picture, and WaitForScreen polls such a check until
 * it holds or time runs out.
 */
#include "e2e/game_window_test.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

void GameWindowTest::SetUp() {
  ASSERT_FALSE(DisplayName().empty()) << "the X server did not start";
  x_ = std::make_unique<XClient>(DisplayName());
  ASSERT_TRUE(x_->Connected()) << "no connection to " << DisplayName();
}

void GameWindowTest::TearDown() {
  // GoogleTest calls TearDown after a failed or skipped SetUp too, when no game was started.
  if (game_ == nullptr) return;
  const std::string error = game_->StandardError();
  EXPECT_EQ(error.find("Sanitizer"), std::string::npos) << error;
  EXPECT_EQ(error.find("runtime error"), std::string::npos) << error;
}

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

void PrintTo(const Launcher& launcher, std::ostream* out) {
  *out << launcher.name;
}

std::string SdlLibraryAskedFor() {
  const char* library = std::getenv("SDL_DYNAMIC_API");
  return library != nullptr ? library : "";
}

// Loads the library the game would load and looks whether SDL3 came in with it, as it does when
// libSDL2 is the sdl2-compat layer. A library that cannot be loaded counts as not SDL3.
bool GameRunsOnSdl3() {
  static const bool sdl3 = [] {
    const std::string asked = SdlLibraryAskedFor();
    // Kept loaded: the answer holds for the whole run.
    if (dlopen(asked.empty() ? "libSDL2-2.0.so.0" : asked.c_str(), RTLD_NOW | RTLD_LOCAL) ==
        nullptr) {
      return false;
    }
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          const std::string_view path = info->dlpi_name;
          // Without a slash, npos + 1 wraps to 0 and the whole name is compared;
          // "/usr/lib/libSDL3.so.0" is cut to "libSDL3.so.0".
          if (path.substr(path.rfind('/') + 1).starts_with("libSDL3.so")) {
            *static_cast<bool*>(data) = true;
          }
          return 0;
        },
        &found);
    return found;
  }();
  return sdl3;
}

void ExpectRunsOnTheSdlAskedFor(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  const std::string asked = SdlLibraryAskedFor();
  if (!asked.empty()) {
    // The map lists resolved paths, so symbolic links are followed first; canonical throws if the
    // file does not exist.
    EXPECT_NE(mapped.find(std::filesystem::canonical(asked).string()), std::string::npos)
        << asked << " is not mapped";
  }
  const bool sdl3 = mapped.find("/libSDL3.so") != std::string::npos;
  EXPECT_EQ(sdl3, GameRunsOnSdl3()) << (sdl3 ? "SDL3 is mapped" : "SDL3 is not mapped");
}

void GameWindowTest::StartGame(std::vector<EnvironmentChange> changes, const std::string& program) {
  changes.insert(changes.begin(), {{"DISPLAY", DisplayName()}, {"SDL_AUDIODRIVER", "dummy"}});
  game_ = std::make_unique<ProgramProcess>(program, changes, launcher_.path);
  window_ =
      x_->WaitForWindow("Noughtcross", launcher_.ownsWindow ? game_->Pid() : 0, kStartTimeout);
  ASSERT_NE(window_, None) << "no window titled \"Noughtcross\" ("
                           << (game_->WaitForExit(Milliseconds(0)) ? "the program ended"
                                                                   : "the program runs")
                           << "); stderr: " << game_->StandardError();
  ASSERT_TRUE(WaitForScreen(FirstScreenShown, kStartTimeout)) << "the first screen never completed";
  // Behind a launcher the pid may not be the game's, so the map is checked only on a direct start.
  if (launcher_.path.empty()) ExpectRunsOnTheSdlAskedFor(game_->Pid());
  if (launcher_.needsFocus) x_->GiveFocus(window_);
}

Position GameWindowTest::ClientOrigin() {
  Position origin{};
  x_->ClientOrigin(window_, origin.x, origin.y);
  return origin;
}

Screenshot GameWindowTest::Capture() {
  if (scaledWidth_ == kClientWidth && scaledHeight_ == kClientHeight) {
    return x_->Capture(window_, kClientWidth, kClientHeight);
  }
  // One pixel is read for each pixel of the unscaled picture, row by row as At expects; the rest
  // of an enlarged block goes unchecked here. An empty capture is passed on for WaitForScreen to
  // retry.
  Screenshot scaled = x_->Capture(window_, scaledWidth_, scaledHeight_);
  if (scaled.pixels.empty()) return scaled;
  Screenshot shot{0, 0, kClientWidth, kClientHeight, {}};
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) shot.pixels.push_back(scaled.At(ScaledX(x), ScaledY(y)));
  }
  return shot;
}

bool GameWindowTest::WaitForScreen(const std::function<bool(const Screenshot&)>& shown,
                                   Milliseconds timeout) {
  return WaitUntil(
      [&] {
        // Kept in the fixture so that a test can examine the very picture that passed, or the last
        // one that failed.
        lastShot_ = Capture();
        return !lastShot_.pixels.empty() && shown(lastShot_);
      },
      timeout);
}

bool GameWindowTest::ClickUntil(int x, int y, const std::function<bool(const Screenshot&)>& shown) {
  x_->MovePointer(window_, ScaledX(x), ScaledY(y));
  // The button stays down while the screen is polled, and is released on a timeout too, so that no
  // later step starts with it pressed.
  x_->SetButton(1, true);
  const bool seen = WaitForScreen(shown);
  x_->SetButton(1, false);
  return seen;
}

void GameWindowTest::QuickClick(int x, int y) {
  x_->MovePointer(window_, ScaledX(x), ScaledY(y));
  x_->Click(1);
}

// The block has 40 x 16 = 640 pixels, and a single one of a third colour means the drawing is not
// finished.
bool FirstScreenShown(const Screenshot& shot) {
  int glyphPixels = 0, facePixels = 0;
  for (int y = 240; y <= 255; ++y) {
    for (int x = 520; x <= 559; ++x) {
      const Colour colour = shot.At(x, y);
      if (colour == kPalette[0]) {
        ++glyphPixels;
      } else if (colour == kPalette[15]) {
        ++facePixels;
      } else {
        return false;
      }
    }
  }
  // The window is black before its first frame.
  return glyphPixels >= 20 && facePixels >= 200;
}

bool XInCentreCell(const Screenshot& shot) {
  for (const Position p : {Position{182, 221}, Position{228, 267}, Position{273, 312},
                           Position{273, 221}, Position{182, 312}}) {
    if (shot.At(p.x, p.y) != kPalette[15]) return false;
  }
  return true;
}

// An O is a circle of radius 50 about the cell's mark centre.
bool OInSomeOtherCell(const Screenshot& shot) {
  for (int cell = 1; cell <= 9; ++cell) {
    if (cell == 5) continue;
    // Cell 6 is column 2, row 1: its centre is (98 + 260, 137 + 130) = (358, 267).
    const int cx = 98 + 130 * ((cell - 1) % 3), cy = 137 + 130 * ((cell - 1) / 3);
    bool circle = true;
    for (const Position p : {Position{cx - 50, cy}, Position{cx + 50, cy}, Position{cx, cy - 50},
                             Position{cx, cy + 50}}) {
      circle = circle && shot.At(p.x, p.y) == kPalette[15];
    }
    if (circle) return true;
  }
  return false;
}

// Looks at two points of the X in cell 5 only, so it tells something only after XInCentreCell
// held.
bool BoardCleared(const Screenshot& shot) {
  return shot.At(182, 221) == kPalette[13] && shot.At(228, 267) == kPalette[13];
}

std::vector<Position> MuteLabelGlyph(const Screenshot& shot) {
  std::vector<Position> glyph;
  for (int y = 448; y <= 463; ++y) {
    for (int x = 592; x <= 623; ++x) {
      if (shot.At(x, y) != kPalette[13]) glyph.push_back({x, y});
    }
  }
  return glyph;
}

std::function<bool(const Screenshot&)> GlyphIn(std::vector<Position> glyph, int colour) {
  // The glyph moves into the returned function, which can outlive the caller's vector. An empty
  // glyph matches every picture.
  return [glyph = std::move(glyph), colour](const Screenshot& shot) {
    for (const Position p : glyph) {
      if (shot.At(p.x, p.y) != kPalette[colour]) return false;
    }
    return true;
  };
}
