// Playing in the real window: a move is drawn and answered, and its cue is heard.
#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "e2e/game_window_test.h"
#include "e2e/play_screens.h"

namespace {

TEST_F(GameWindowTest, ClickOnTheCentreCellDrawsAnXAndTheComputerAnswers) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer with an O";
}

// The samples SDL's disk audio driver has written so far hold a sound.
bool FileHoldsSound(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
    if (*it != 0) return true;
  }
  return false;
}

TEST_F(GameWindowTest, MoveCuePlaysThroughTheAudioDevice) {
  const std::string audioFile =
      testing::TempDir() + "noughtcross-audio-" + std::to_string(getpid()) + ".raw";
  std::filesystem::remove(audioFile);
  ASSERT_NO_FATAL_FAILURE(
      StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audioFile}}));
  EXPECT_FALSE(FileHoldsSound(audioFile)) << "sound before any move";

  ASSERT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitUntil([&] { return FileHoldsSound(audioFile); }, kReactionTimeout))
      << "no sound written to " << audioFile;

  // After a few seconds of silence the device is closed: the driver stops
  // writing, so an idle game mixes nothing.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto size = std::filesystem::file_size(audioFile);
        std::this_thread::sleep_for(Milliseconds(500));
        return std::filesystem::file_size(audioFile) == size;
      },
      kReactionTimeout))
      << "the audio device stays open";

  // The next cue opens the device again (the driver starts a new file), and
  // ending while it is open shuts the audio down cleanly. Cell 5 is taken
  // now, but a click on it still plays the cue.
  std::filesystem::remove(audioFile);
  x_->MovePointer(window_, 228, 267);
  x_->SetButton(1, true);
  EXPECT_TRUE(WaitUntil([&] { return FileHoldsSound(audioFile); }, kReactionTimeout))
      << "no sound once the device had been closed";
  x_->SetButton(1, false);
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  std::filesystem::remove(audioFile);
}

TEST_F(GameWindowTest, TheMachinesOwnAudioSaysNothingEvenWithoutASoundCard) {
  ASSERT_NO_FATAL_FAILURE(StartGame({{"SDL_AUDIODRIVER", std::nullopt}}));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  EXPECT_EQ(game_->StandardError(), "");
}

// Writes `bytes` to `path`, replacing what was there.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(GameWindowTest, MissingOrBrokenCueFilesAreSilentAndHarmless) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(NOUGHTCROSS_PATH).parent_path();
  const fs::path dir = testing::TempDir() + "noughtcross-cues-" + std::to_string(getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(NOUGHTCROSS_PATH, dir / "noughtcross");
  // click.wav is missing altogether.
  WriteFile(dir / "oups.wav", "");
  const std::string go = ReadFile(built / "go.wav");
  WriteFile(dir / "go.wav", go.substr(0, go.size() / 2));
  WriteFile(dir / "catsgame.wav", "this is no sound at all\n");
  WriteFile(dir / "winner.wav",
            ReadFile(built / "winner.wav").substr(0, 12) + std::string(64, '\x7f'));
  fs::copy_file(dir / "winner.wav", dir / "unwin.wav");

  const std::string audioFile = (dir / "audio.raw").string();
  ASSERT_NO_FATAL_FAILURE(StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audioFile}},
                                    (dir / "noughtcross").string()));
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  EXPECT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  EXPECT_TRUE(ClickUntil(480, 422, BoardCleared)) << "GO did not start a new game";
  EXPECT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no move after GO";

  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  EXPECT_FALSE(FileHoldsSound(audioFile));
  // SDL's disk driver announces itself; nothing else is said.
  EXPECT_EQ(game_->StandardError().find("wav"), std::string::npos) << game_->StandardError();
  fs::remove_all(dir);
}

}  // namespace
