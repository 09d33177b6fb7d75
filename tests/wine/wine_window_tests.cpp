// The Windows build under Wine, in Xvfb: what its window shows, how it plays,
// how the picker moves it and how it ends.
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/game_window_test.h"
#include "game/sound_cues.h"
#include "platform/core/sharp_scale.h"
#include "support/reference_screen.h"

namespace {

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// The program runs as the launcher's process, which carries its window.
class WineGameTest : public GameWindowTest {
 protected:
  // A launcher other than Wine itself starts the program as a process of its
  // own, whose window is then found by its title alone.
  void StartExe(const std::string& exe = NOUGHTCROSS_PATH,
                const std::string& launcher = WINE_PATH) {
    game_ = std::make_unique<ProgramProcess>(
        exe, std::vector<EnvironmentChange>{{"DISPLAY", server_->Name()}}, launcher);
    window_ =
        x_->WaitForWindow("Noughtcross", launcher == WINE_PATH ? game_->Pid() : 0, kStartTimeout);
    ASSERT_NE(window_, None) << "no window titled \"Noughtcross\"; stderr: "
                             << game_->StandardError();
    ASSERT_TRUE(WaitForScreen(FirstScreenShown, kStartTimeout))
        << "the first screen never completed";
    // Wine leaves the keyboard focus of a framed window to the window
    // manager, and there is none here: give it as one would.
    Display* display = XOpenDisplay(server_->Name().c_str());
    ASSERT_NE(display, nullptr);
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    XCloseDisplay(display);
  }

  // Where the client area's top-left corner lies on the screen.
  Position ClientOrigin() {
    Position origin{};
    x_->ClientOrigin(window_, origin.x, origin.y);
    return origin;
  }

  bool MovesTo(const Position& target) {
    return WaitUntil([&] { return ClientOrigin() == target; }, kReactionTimeout);
  }
};

TEST_F(WineGameTest, FirstScreenIsTheGamesOwnDrawingPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  const ScreenDifference difference = DifferenceFromFirstScreen(lastShot_);
  EXPECT_EQ(difference.count, 0) << "pixels differ, the first at (" << difference.firstX << ", "
                                 << difference.firstY << ")";

  Display* display = XOpenDisplay(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  XWindowAttributes attributes;
  const bool read = XGetWindowAttributes(display, window_, &attributes);
  XCloseDisplay(display);
  ASSERT_TRUE(read);
  EXPECT_EQ(attributes.width, kClientWidth);
  EXPECT_EQ(attributes.height, kClientHeight);
  // Without a window manager the client area opens where the Linux build's does.
  EXPECT_EQ(ClientOrigin(), (Position{639, 299}));
  EXPECT_EQ(x_->Title(window_), "Noughtcross");
}

// Wine tells the window manager what the window's style allows: the same
// frame as the Linux build asks for, and a size that cannot change.
TEST_F(WineGameTest, WindowCanBeMovedMinimisedAndClosedButNotResized) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  constexpr unsigned long kFunctionsAndDecorations = 1 | 2;
  constexpr unsigned long kMoveMinimiseClose = 4 | 8 | 32;
  constexpr unsigned long kBorderTitleMenuMinimise = 2 | 8 | 16 | 32;
  const auto motif = x_->Property(window_, "_MOTIF_WM_HINTS", 5);
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[0], kFunctionsAndDecorations);
  EXPECT_EQ(motif[1], kMoveMinimiseClose);
  EXPECT_EQ(motif[2], kBorderTitleMenuMinimise);

  // WM_NORMAL_HINTS: flags, four unused values, the smallest and the largest size.
  constexpr unsigned long kMinAndMaxSize = 16 | 32;
  const auto size = x_->Property(window_, "WM_NORMAL_HINTS", 9);
  ASSERT_EQ(size.size(), 9u);
  EXPECT_EQ(size[0] & kMinAndMaxSize, kMinAndMaxSize);
  EXPECT_EQ((std::vector<unsigned long>(size.begin() + 5, size.end())),
            (std::vector<unsigned long>{kClientWidth, kClientHeight, kClientWidth, kClientHeight}));
}

TEST_F(WineGameTest, ClickOnACellDrawsTheMarkAndTheComputerAnswers) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_F(WineGameTest, AZeroLengthClickOnACellPlaysIt) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  QuickClick(228, 267);
  EXPECT_TRUE(WaitForScreen(XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

TEST_F(WineGameTest, PickerSquaresPlaceTheOuterCorner) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  const Position start = ClientOrigin();
  const auto click = [&](int x, int y, const Position& target) {
    x_->MovePointer(window_, x, y);
    x_->SetButton(1, true);
    const bool moved = MovesTo(target);
    x_->SetButton(1, false);
    return moved;
  };
  // The top-left square puts the outer corner at (4, 4): the client area then
  // lies the frame's width and height further in.
  x_->MovePointer(window_, 9, 8);
  x_->SetButton(1, true);
  ASSERT_TRUE(WaitUntil([&] { return !(ClientOrigin() == start); }, kReactionTimeout));
  x_->SetButton(1, false);
  const Position frame{ClientOrigin().x - 4, ClientOrigin().y - 4};
  ASSERT_TRUE(frame.x >= 0 && frame.x < 32 && frame.y >= 0 && frame.y < 64) << "frame " << frame;

  // The other corners from the outer corner the window opened with.
  const Position outer{start.x - frame.x, start.y - frame.y};
  const struct {
    const char* square;
    int x, y;
    Position outer;
  } squares[] = {
      {"bottom right", 25, 24, {1920 - outer.x - 5, 1080 - outer.y - 213}},
      {"top right", 25, 8, {1920 - outer.x - 5, 4}},
      {"bottom left", 9, 24, {4, 1080 - outer.y - 216}},
      {"centre", 17, 16, outer},
  };
  for (const auto& square : squares) {
    const Position client{square.outer.x + frame.x, square.outer.y + frame.y};
    EXPECT_TRUE(click(square.x, square.y, client))
        << square.square << ": client area at " << ClientOrigin() << ", not " << client;
  }
}

// The "Mute" label's pixels in colour 5, which it turns while muted.
int MutedLabelPixels(const Screenshot& shot) {
  int count = 0;
  for (int y = 448; y <= 463; ++y) {
    for (int x = 592; x <= 623; ++x) count += shot.At(x, y) == kPalette[5];
  }
  return count;
}

// Typed characters reach the game: M mutes, and the "Mute" label turns colour 5.
TEST_F(WineGameTest, MKeyMutesAndUnmutes) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  EXPECT_EQ(MutedLabelPixels(lastShot_), 0);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& shot) { return MutedLabelPixels(shot) > 20; }))
      << "not muted";
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& shot) { return MutedLabelPixels(shot) == 0; }))
      << "not unmuted";
}

TEST_F(WineGameTest, EscapeTheCloseButtonAndQuitEndWithStatusZero) {
  const struct {
    const char* way;
    std::function<void()> end;
  } ways[] = {
      {"Escape", [&] { x_->TapKey(XK_Escape); }},
      // Wine turns the window manager's request into WM_CLOSE.
      {"the close button", [&] { x_->SendDeleteWindow(window_); }},
      {"Quit",
       [&] {
         x_->MovePointer(window_, 518, 424);
         x_->SetButton(1, true);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_NO_FATAL_FAILURE(StartExe());
    way.end();
    EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
    x_->SetButton(1, false);
  }
}

// A folder whose name is not in any ANSI code page: the program finds its
// folder as UTF-8 and builds its cue paths from it, though no cue is there.
TEST_F(WineGameTest, TheExeAloneInAFolderPlaysAndEnds) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::path(testing::TempDir()) /
      fs::u8path("noughtcross-\xce\xa9\xe2\x80\x94\xe6\xbc\xa2-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(NOUGHTCROSS_PATH, folder / "noughtcross.exe");

  ASSERT_NO_FATAL_FAILURE(StartExe((folder / "noughtcross.exe").string()));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  fs::remove_all(folder);
}

// The prefix's display scale, which Windows' display settings set, for the
// programs started while this lives; back to 100 % after. Wine gives every
// program the per-monitor awareness the exe's manifest asks for.
class PrefixDpi {
 public:
  PrefixDpi(const std::string& display, int dpi) : display_(display) { Set(dpi); }
  ~PrefixDpi() { Set(96); }
  PrefixDpi(const PrefixDpi&) = delete;
  PrefixDpi& operator=(const PrefixDpi&) = delete;

 private:
  // On the tests' display: the first program of a prefix's session sets the
  // desktop's size from its own.
  void Set(int dpi) {
    const std::string command = "DISPLAY=" + display_ + " " + WINE_PATH +
                                " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD"
                                " /d " +
                                std::to_string(dpi) + " /f >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::string display_;
};

// At 150 % and 200 % the window keeps its size in the desktop's units: the
// client area is the screen enlarged, centred as at 100 %; at 200 % every
// screen pixel is a 2x2 block, at 150 % the sharp enlargement's pixels. A
// click lands on the cell under the pointer.
TEST_F(WineGameTest, ScaledDisplaysShowTheScreenEnlargedAndSharp) {
  const std::vector<RgbScreen> screens = FirstScreens();
  const struct { int dpi, width, height; } scales[] = {{144, 963, 723}, {192, 1284, 964}};
  for (const auto& scale : scales) {
    SCOPED_TRACE(testing::Message() << scale.dpi << " DPI");
    const PrefixDpi dpi(server_->Name(), scale.dpi);
    scaledWidth_ = scale.width;
    scaledHeight_ = scale.height;
    ASSERT_NO_FATAL_FAILURE(StartExe());
    EXPECT_EQ(ClientOrigin(), (Position{(1920 - scale.width) / 2, (1080 - scale.height) / 2}));

    const Screenshot shot = x_->Capture(window_, scale.width, scale.height);
    ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(scale.width * scale.height))
        << "the client area is smaller";
    int closest = scale.width * scale.height;
    for (const RgbScreen& screen : screens) {
      // The expected picture: exact blocks at 200 %, else the sharp enlargement.
      std::vector<uint32_t> packed, enlarged(shot.pixels.size());
      for (const auto& rgb : screen)
        packed.push_back(uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2]);
      ScaleSharp(packed.data(), kClientWidth, kClientHeight, enlarged.data(), scale.width,
                 scale.height);
      int differences = 0;
      for (int y = 0; y < scale.height; ++y) {
        for (int x = 0; x < scale.width; ++x) {
          const uint32_t expected = scale.dpi == 192
                                        ? packed[y / 2 * kClientWidth + x / 2]
                                        : enlarged[static_cast<size_t>(y) * scale.width + x];
          const Colour colour = shot.At(x, y);
          differences += (uint32_t{colour.red} << 16 | colour.green << 8 | colour.blue) != expected;
        }
      }
      closest = std::min(closest, differences);
    }
    EXPECT_EQ(closest, 0) << "pixels differ";

    EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
    EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
    x_->TapKey(XK_Escape);
    EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  }
}

// F10 and a lone Alt would put the window into menu mode, where M does
// nothing: after each, M still switches the sound.
TEST_F(WineGameTest, MStillMutesAfterF10AndALoneAlt) {
  ASSERT_NO_FATAL_FAILURE(StartExe());
  x_->TapKey(XK_F10);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([](const Screenshot& shot) { return MutedLabelPixels(shot) > 20; }))
      << "not muted after F10";
  x_->TapKey(XK_Alt_L);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen([](const Screenshot& shot) { return MutedLabelPixels(shot) == 0; }))
      << "not unmuted after Alt";
}

// Started minimised (start /min, as a shortcut set to run minimised does),
// the window opens where a normal start opens it, and the picker's centre
// square, which goes back to the first position read, keeps it there.
TEST_F(WineGameTest, AMinimisedStartOpensTheWindowNormally) {
  namespace fs = std::filesystem;
  const fs::path launcher =
      fs::path(testing::TempDir()) / ("start-minimised-" + std::to_string(getpid()));
  {
    std::ofstream script(launcher);
    script << "#!/bin/sh\nexec " << WINE_PATH << " start /min /wait /unix \"$1\"\n";
  }
  fs::permissions(launcher, fs::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(StartExe(NOUGHTCROSS_PATH, launcher.string()));
  const Position normal{639, 299};
  EXPECT_EQ(ClientOrigin(), normal);
  x_->MovePointer(window_, 9, 8);
  x_->SetButton(1, true);
  EXPECT_TRUE(WaitUntil([&] { return !(ClientOrigin() == normal); }, kReactionTimeout))
      << "the top-left square did not move the window";
  x_->SetButton(1, false);
  x_->MovePointer(window_, 17, 16);
  x_->SetButton(1, true);
  EXPECT_TRUE(MovesTo(normal)) << "client area at " << ClientOrigin() << " after the centre square";
  x_->SetButton(1, false);
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0) << "start /wait passes the exit status on";
  fs::remove(launcher);
}

// A window program's standard error is seen by nobody: an unexpected error in
// the game shows its line in a message box, and the program ends with status
// 1 once it is closed.
TEST_F(WineGameTest, AnUnexpectedErrorInTheGameShowsAMessageBoxAndEndsWithStatusOne) {
  game_ = std::make_unique<ProgramProcess>(
      THROWING_GAME_PATH, std::vector<EnvironmentChange>{{"DISPLAY", server_->Name()}}, WINE_PATH);
  window_ = x_->WaitForWindow("Noughtcross", game_->Pid(), kStartTimeout);
  ASSERT_NE(window_, None) << "no message box; stderr: " << game_->StandardError();
  EXPECT_FALSE(game_->WaitForExit(Milliseconds(500))) << "ended before the box was closed";
  Display* display = XOpenDisplay(server_->Name().c_str());
  ASSERT_NE(display, nullptr);
  XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
  XCloseDisplay(display);
  x_->TapKey(XK_Return);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 1);
  EXPECT_NE(game_->StandardError().find("noughtcross: the game stopped on an unexpected error"),
            std::string::npos)
      << game_->StandardError();
}

// Runs a Windows program under Wine on the tests' display and returns its
// exit status; its standard output goes to `output`.
int RunWine(const std::string& display, const std::string& arguments, std::string& output) {
  const std::string command = "DISPLAY=" + display + " " + WINE_PATH + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  output.clear();
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The installer in silent mode (/S), into the tests' prefix, made fresh for
// this run: the game's files, a Start-menu shortcut and an entry in Settings >
// Apps; the installed game plays; the uninstaller, silent too, takes all of
// it away again.
TEST_F(WineGameTest, InstallerInstallsForTheUserAndUninstallsCompletely) {
  namespace fs = std::filesystem;
  const char* prefix = std::getenv("WINEPREFIX");
  ASSERT_NE(prefix, nullptr) << "WINEPREFIX names the prefix the tests run in";
  fs::path profile;
  for (const fs::directory_entry& user :
       fs::directory_iterator(fs::path(prefix) / "drive_c/users")) {
    if (fs::is_directory(user.path() / "AppData/Local")) profile = user.path();
  }
  ASSERT_FALSE(profile.empty()) << "no user profile in " << prefix;
  const fs::path folder = profile / "AppData/Local/Programs/Noughtcross";
  const fs::path shortcut =
      profile / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Noughtcross.lnk";
  const std::string key =
      "'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Noughtcross'";
  std::vector<std::string> files{"noughtcross.exe", "COPYING", "how-to-play.txt", "uninstall.exe"};
  files.insert(files.end(), kCueFiles.begin(), kCueFiles.end());
  ASSERT_FALSE(fs::exists(folder)) << "installed before the test";

  std::string output;
  ASSERT_EQ(RunWine(server_->Name(), std::string("'") + NOUGHTCROSS_SETUP_PATH + "' /S", output),
            0);
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(shortcut));
  ASSERT_EQ(RunWine(server_->Name(), "reg query " + key, output), 0) << "no uninstall entry";
  for (const char* value :
       {"DisplayName    REG_SZ    Noughtcross", "DisplayVersion    REG_SZ    3.0",
        "Publisher    REG_SZ    ", "DisplayIcon    REG_SZ    ", "UninstallString    REG_SZ    ",
        "EstimatedSize    REG_DWORD    0x"}) {
    EXPECT_NE(output.find(value), std::string::npos) << value << " in\n" << output;
  }
  EXPECT_EQ(output.find("EstimatedSize    REG_DWORD    0x0\n"), std::string::npos) << output;

  ASSERT_NO_FATAL_FAILURE(StartExe((folder / "noughtcross.exe").string()));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);

  // The uninstaller runs from a copy of itself elsewhere, so that it can
  // delete its own file: its first process ends at once.
  ASSERT_EQ(RunWine(server_->Name(), "'" + (folder / "uninstall.exe").string() + "' /S", output),
            0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(folder); }, kReactionTimeout))
      << "left behind in " << folder;
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_NE(RunWine(server_->Name(), "reg query " + key + " 2>/dev/null", output), 0)
      << "the uninstall entry is still there";
}

}  // namespace
