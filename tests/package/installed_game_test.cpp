// The game as the Debian package installs it: started by its menu entry's
// command from a folder that holds nothing of the game, it draws, plays its
// cues from its own folder, wears its icon and ends cleanly. Built and run by
// debian/tests/installed-game in a throwaway system with the package installed.
// gtest first: Xlib defines None and Bool as macros.
#include "e2e/game_window_test.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kDesktopFile = "/usr/share/applications/" NC_APP_ID ".desktop";

// The value of `key` in the desktop entry, or "" when it has none.
std::string DesktopEntryValue(const std::string& key) {
  std::ifstream file(kDesktopFile);
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "";
}

bool FileHoldsSound(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
    if (*it != 0) return true;
  }
  return false;
}

// A connection of the test's own, for the window properties the harness does
// not read.
class Properties {
 public:
  explicit Properties(const std::string& displayName)
      : display_(XOpenDisplay(displayName.c_str())) {}
  ~Properties() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Properties(const Properties&) = delete;
  Properties& operator=(const Properties&) = delete;

  // WM_CLASS as "instance.class".
  std::string WindowClass(Window window) {
    XClassHint hint{};
    if (display_ == nullptr || !XGetClassHint(display_, window, &hint)) return "";
    const std::string both = std::string(hint.res_name) + "." + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
  }

  // _NET_WM_ICON: width, height, then ARGB pixels, for each size it holds.
  std::vector<unsigned long> Icon(Window window) {
    std::vector<unsigned long> values;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (display_ != nullptr &&
        XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr && format == 32) {
      // Xlib hands 32-bit items over as longs, sign-extended.
      const auto* items = reinterpret_cast<unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i) values.push_back(items[i] & 0xFFFFFFFFul);
    }
    if (data != nullptr) XFree(data);
    return values;
  }

 private:
  Display* display_;
};

class InstalledGameTest : public GameWindowTest {
 protected:
  // A fresh, empty working folder: nothing of the game lies in it.
  void SetUp() override {
    GameWindowTest::SetUp();
    folder_ = fs::path(testing::TempDir()) / ("noughtcross-elsewhere-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  fs::path folder_, previous_;
};

TEST_F(InstalledGameTest, MenuCommandStartsTheGameWhichPlaysItsCuesAndEnds) {
  const std::string command = DesktopEntryValue("Exec");
  ASSERT_EQ(command, "/usr/games/noughtcross") << "in " << kDesktopFile;
  ASSERT_TRUE(fs::is_symlink(command));

  const std::string audioFile = (folder_ / "audio.raw").string();
  ASSERT_NO_FATAL_FAILURE(
      StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audioFile}}, command));

  Properties properties(server_->Name());
  const std::string wmClass = DesktopEntryValue("StartupWMClass");
  EXPECT_FALSE(wmClass.empty());
  EXPECT_EQ(properties.WindowClass(window_), wmClass + "." + wmClass);

  const std::vector<unsigned long> icon = properties.Icon(window_);
  ASSERT_GE(icon.size(), 2u) << "no _NET_WM_ICON";
  EXPECT_EQ(icon[0], 64u);
  EXPECT_EQ(icon[1], 64u);
  ASSERT_EQ(icon.size(), 2 + icon[0] * icon[1]);
  // Most of the icon is the game's board colour.
  const Colour board = kPalette[13];
  const unsigned long boardPixel =
      0xFF000000ul | (board.red << 16) | (board.green << 8) | board.blue;
  EXPECT_GT(std::count(icon.begin() + 2, icon.end(), boardPixel), 64 * 64 / 2);

  EXPECT_FALSE(FileHoldsSound(audioFile)) << "sound before any move";
  ASSERT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitUntil([&] { return FileHoldsSound(audioFile); }, kReactionTimeout))
      << "the click cue never reached the audio driver";

  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

}  // namespace
