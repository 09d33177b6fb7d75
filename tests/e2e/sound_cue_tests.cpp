// The Linux build's sound cues: a move's cue is heard through the audio
// device, and whatever lies at the cue paths, the game plays on in silence.
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "e2e/game_window_test.h"
#include "game/sound_cues.h"

namespace {

// The samples SDL's disk audio driver has written so far hold a sound.
bool FileHoldsSound(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
    if (*it != 0) return true;
  }
  return false;
}

// Whether process `pid` has the file at `path` open.
bool HasFileOpen(pid_t pid, const std::string& path) {
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
    if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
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

  // After a few seconds of silence the device is closed, so an idle game
  // mixes nothing: the driver closes its file.
  EXPECT_TRUE(WaitUntil([&] { return !HasFileOpen(game_->Pid(), audioFile); }, kReactionTimeout))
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

namespace fs = std::filesystem;

// A WAV header for `dataBytes` of 16-bit mono samples at 22050 Hz.
std::string WaveHeader(uint32_t dataBytes) {
  std::string header = "RIFF";
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>(value >> (8 * i)));
  };
  put(36 + dataBytes, 4);
  header += "WAVEfmt ";
  for (const auto& [value, bytes] :
       {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {22050u, 4}, {44100u, 4}, {2u, 2}, {16u, 2}}) {
    put(value, bytes);
  }
  header += "data";
  put(dataBytes, 4);
  return header;
}

// What lies at the cue paths, put there in a folder of its own beside a copy
// of the program.
struct CueFiles {
  const char* name;
  void (*make)(const fs::path& dir);
  // Whether the program runs as an unprivileged user rather than as the test's.
  bool unprivileged = false;
};

const CueFiles kHostileCueFiles[] = {
    {"Broken",
     [](const fs::path& dir) {
       const fs::path built = fs::path(NOUGHTCROSS_PATH).parent_path();
       // The click cue is missing altogether.
       WriteFile(dir / kOupsCue, "");
       const std::string go = ReadFile(built / kGoCue);
       WriteFile(dir / kGoCue, go.substr(0, go.size() / 2));
       WriteFile(dir / kCatsGameCue, "this is no sound at all\n");
       WriteFile(dir / kWinnerCue,
                 ReadFile(built / kWinnerCue).substr(0, 12) + std::string(64, '\x7f'));
       fs::copy_file(dir / kWinnerCue, dir / kUnwinCue);
     }},
    {"Directories",
     [](const fs::path& dir) {
       for (const char* cue : kCueFiles) fs::create_directory(dir / cue);
     }},
    // Opening a FIFO with no writer waits for one, unless told not to.
    {"FifosWithNoWriter",
     [](const fs::path& dir) {
       for (const char* cue : kCueFiles) mkfifo((dir / cue).c_str(), 0644);
     }},
    // Endless: reading it never meets an end of file.
    {"LinksToDevZero",
     [](const fs::path& dir) {
       for (const char* cue : kCueFiles) fs::create_symlink("/dev/zero", dir / cue);
     }},
    // A valid sound of 200 MB, sparse on disk.
    {"HugeValidWave",
     [](const fs::path& dir) {
       constexpr uint32_t kDataBytes = 200u << 20;
       WriteFile(dir / kClickCue, WaveHeader(kDataBytes));
       fs::resize_file(dir / kClickCue, 44 + kDataBytes);
       for (const char* cue : kCueFiles) {
         if (std::string_view(cue) != kClickCue) fs::create_hard_link(dir / kClickCue, dir / cue);
       }
     }},
    // The real cues, readable by their owner alone.
    {"UnreadableByTheUser",
     [](const fs::path& dir) {
       const fs::path built = fs::path(NOUGHTCROSS_PATH).parent_path();
       for (const char* cue : kCueFiles) {
         fs::copy_file(built / cue, dir / cue);
         fs::permissions(dir / cue, fs::perms::owner_read | fs::perms::owner_write);
       }
     },
     true},
};

void PrintTo(const CueFiles& files, std::ostream* out) {
  *out << files.name;
}

long StatusKilobytes(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

class HostileCueFilesTest : public GameWindowTest, public testing::WithParamInterface<CueFiles> {};

// Whatever lies at the cue paths, the game plays on with its usual pauses and
// no sound, its memory stays flat, and Escape ends it at once.
TEST_P(HostileCueFilesTest, AreSilentAndHarmless) {
  const CueFiles& files = GetParam();
  if (files.unprivileged && geteuid() != 0) {
    GTEST_SKIP() << "running the game as the unprivileged user 'nobody' needs root";
  }
  const fs::path dir =
      testing::TempDir() + "noughtcross-cues-" + files.name + "-" + std::to_string(getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(NOUGHTCROSS_PATH, dir / "noughtcross");
  files.make(dir);
  std::string program = (dir / "noughtcross").string();
  const fs::path audioFile = dir / "audio.raw";
  WriteFile(audioFile, "");
  if (files.unprivileged) {
    program = (dir / "as-nobody").string();
    WriteFile(program, "#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups " +
                           (dir / "noughtcross").string() + "\n");
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_EQ(chown(audioFile.c_str(), 65534, 65534), 0);
  }

  ASSERT_NO_FATAL_FAILURE(
      StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audioFile.string()}}, program));
  const long memoryAtStart = StatusKilobytes(game_->Pid(), "VmHWM");

  ASSERT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  const auto moved = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  // Nothing of the cue file holds the game up: the answer follows the click
  // cue's 200 ms pause.
  EXPECT_LE(std::chrono::steady_clock::now() - moved, Milliseconds(1000)) << "the answer came late";
  ASSERT_TRUE(ClickUntil(480, 422, BoardCleared)) << "GO did not start a new game";
  ASSERT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no move after GO";
  ASSERT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";

  EXPECT_LE(StatusKilobytes(game_->Pid(), "VmHWM") - memoryAtStart, 16 * 1024)
      << "the game's memory grew";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(Milliseconds(1000)), 0) << "Escape did not end the game within 1 s";
  EXPECT_FALSE(FileHoldsSound(audioFile.string()));
  // SDL's disk driver announces itself; nothing else is said.
  EXPECT_EQ(game_->StandardError().find("wav"), std::string::npos) << game_->StandardError();
  fs::remove_all(dir);
}

// While the audio device hangs (SDL's disk driver opening a FIFO that nobody
// reads yet), the cues asked for wait, 16 at most; once the device opens,
// those play and the rest are gone, and after a few seconds of silence the
// device closes again.
TEST_F(GameWindowTest, CuesWaitingForAHungDeviceAreSixteenAtMost) {
  const fs::path dir = testing::TempDir() + "noughtcross-queue-" + std::to_string(getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(NOUGHTCROSS_PATH, dir / "noughtcross");
  for (const char* cue : kCueFiles)
    fs::copy_file(fs::path(NOUGHTCROSS_PATH).parent_path() / cue, dir / cue);
  const fs::path device = dir / "audio.fifo";
  ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
  // Every cue the sound thread takes, it reads from its file. The closes keep
  // one open's event apart from the next, which inotify would merge.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, (dir / kClickCue).c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  int clickReads = 0;
  const auto countClickReads = [&] {
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        clickReads += (event->mask & IN_OPEN) != 0;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return clickReads;
  };

  ASSERT_NO_FATAL_FAILURE(
      StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}},
                (dir / "noughtcross").string()));
  // The move's cue opens the device, which waits for a reader; the
  // computer's answer and a button held on the taken cell for ten seconds
  // (a cue every 270 ms or so) ask for many more.
  ASSERT_TRUE(ClickUntil(228, 267, XInCentreCell)) << "no X in cell 5";
  ASSERT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  x_->MovePointer(window_, 228, 267);
  x_->SetButton(1, true);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  x_->SetButton(1, false);
  // A click on its way when the button was let go still asks for its cue:
  // it finds the queue full, as long as the device hangs.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(countClickReads(), 1) << "cues were taken while the device hung";

  // The device opens once its file has a reader; it is read to its end, which
  // comes when the device closes after the silence.
  std::atomic<bool> closed = false;
  std::thread reader([&] {
    const int fd = open(device.c_str(), O_RDONLY);
    char block[4096];
    while (fd >= 0 && read(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) close(fd);
    closed = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return closed.load(); }, Milliseconds(15000)))
      << "the device did not close after the cues";
  EXPECT_EQ(countClickReads(), 17) << "not the first cue and 16 waiting ones";

  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
  if (!closed) {
    // A reader still waiting for a writer that never came is let go.
    const int fd = open(device.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  reader.join();
  close(watch);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(CueFiles, HostileCueFilesTest, testing::ValuesIn(kHostileCueFiles),
                         [](const testing::TestParamInfo<CueFiles>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
