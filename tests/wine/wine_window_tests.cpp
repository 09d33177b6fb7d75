// The Windows build under Wine, in Xvfb: the window suite, and what only
// Windows has: a folder name outside the ANSI code pages, the prefix's display
// scale, menu mode, a minimised start, the message box of an unexpected error
// and the installer.
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/window_suite.h"
#include "game/sound_cues.h"
#include "platform/core/sharp_scale.h"
#include "support/reference_screen.h"

namespace {

// Wine becomes the program's process, which carries its window.
const Launcher kWine{
    .name = "Wine", .path = WINE_PATH, .ownsWindow = true, .needsFocus = true, .framed = true};

INSTANTIATE_TEST_SUITE_P(Windows, WindowSuiteTest, ::testing::Values(kWine), LauncherName);

class WineGameTest : public GameWindowTest {
 protected:
  void SetUp() override {
    launcher_ = kWine;
    GameWindowTest::SetUp();
  }
};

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

  ASSERT_NO_FATAL_FAILURE(StartGame({}, (folder / "noughtcross.exe").string()));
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
  // desktop's size from its own. The session then ends, as a person signs
  // out after changing the scale: Wine 10 keeps the scale a running session
  // started with and shows a new program's window shrunk back to it.
  void Set(int dpi) {
    const std::string wineserver =
        (std::filesystem::path(WINE_PATH).parent_path() / "wineserver").string();
    const std::string command = "DISPLAY=" + display_ + " " + WINE_PATH +
                                " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD"
                                " /d " +
                                std::to_string(dpi) + " /f >/dev/null && { " + wineserver +
                                " -k; " + wineserver + " -w; }";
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
    ASSERT_NO_FATAL_FAILURE(StartGame());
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
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const std::vector<Position> glyph = MuteLabelGlyph(lastShot_);
  ASSERT_GT(glyph.size(), 20u);
  x_->TapKey(XK_F10);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(GlyphIn(glyph, 5))) << "not muted after F10";
  x_->TapKey(XK_Alt_L);
  x_->TapKey(XK_m);
  EXPECT_TRUE(WaitForScreen(GlyphIn(glyph, 0))) << "not unmuted after Alt";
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
  // The window is the process's that start runs.
  launcher_.path = launcher.string();
  launcher_.ownsWindow = false;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const Position normal{639, 299};
  EXPECT_EQ(ClientOrigin(), normal);
  x_->MovePointer(window_, 9, 8);
  x_->SetButton(1, true);
  EXPECT_TRUE(WaitUntil([&] { return !(ClientOrigin() == normal); }, kReactionTimeout))
      << "the top-left square did not move the window";
  x_->SetButton(1, false);
  x_->MovePointer(window_, 17, 16);
  x_->SetButton(1, true);
  EXPECT_TRUE(WaitUntil([&] { return ClientOrigin() == normal; }, kReactionTimeout))
      << "client area at " << ClientOrigin() << " after the centre square";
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
  x_->GiveFocus(window_);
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

  ASSERT_NO_FATAL_FAILURE(StartGame({}, (folder / "noughtcross.exe").string()));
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
