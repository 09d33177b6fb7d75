// The cues through a real sound server, PulseAudio and PipeWire alike: heard
// on time and in order, also while their stream is made or after the server
// has restarted; a server that stops answering never holds the game's exit,
// one that goes away leaves the game playing, and the sink suspends once the
// cues are over.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "e2e/game_window_test.h"
#include "e2e/sound_server.h"

void PrintTo(SoundServerKind kind, std::ostream* out) {
  *out << SoundServerName(kind);
}

namespace {

using Clock = std::chrono::steady_clock;

// The time a cue may take from the press that plays it to the sink: the cue
// itself must sound within 50 ms of being played, and the game samples the
// pointer every 20 ms; the rest is margin. On a busy machine the time the
// processes concerned waited for a CPU meanwhile is added, as it is to the
// other bounds on time below: a cue late by the game's own doing still fails.
constexpr Milliseconds kClickToSound{100};
// A click is 45 ms long, every other cue over 150 ms.
constexpr Milliseconds kLongestClick{100};

class SoundServerTest : public GameWindowTest,
                        public ::testing::WithParamInterface<SoundServerKind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(GameWindowTest::SetUp());
    ASSERT_TRUE(server_.Running()) << SoundServerName(GetParam()) << " did not start";
    ASSERT_NO_FATAL_FAILURE(Record());
  }

  // A new recording of the sink's monitor (one ends with its server).
  void Record() {
    monitor_ = std::make_unique<MonitorRecording>(server_);
    ASSERT_TRUE(WaitUntil([&] { return monitor_->Recording(); }, kStartTimeout))
        << "parec records nothing";
  }

  // Waits until `count` sounds have been heard in all.
  bool WaitForSounds(size_t count) {
    return WaitUntil([&] { return monitor_->Sounds().size() >= count; }, kReactionTimeout,
                     Milliseconds(2));
  }

  // Presses the left button at (x, y) until `count` sounds have been heard in
  // all: a button still held when the cue's pause ends would click again.
  bool PressUntilHeard(int x, int y, size_t count) {
    x_->MovePointer(window_, x, y);
    x_->SetButton(1, true);
    const bool heard = WaitForSounds(count);
    x_->SetButton(1, false);
    return heard;
  }

  SoundServer server_{GetParam()};
  std::unique_ptr<MonitorRecording> monitor_;
};

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

TEST_P(SoundServerTest, EveryCueIsHeardOnTimeAndInOrder) {
  ASSERT_NO_FATAL_FAILURE(StartGame(server_.ClientEnvironment()));
  // The sound switched off and on plays a click, which makes the game's
  // stream on the server; then a long silence: the first cue after it must be as prompt as
  // any.
  x_->TapKey(XK_m);
  x_->TapKey(XK_m);
  ASSERT_TRUE(WaitForSounds(1)) << "switching the sound on played no click";
  std::this_thread::sleep_for(std::chrono::seconds(10));
  ASSERT_EQ(monitor_->Sounds().size(), 1u) << "sound while idle";

  // A move and the computer's answer, GO, and another move; how long the
  // game, the servers and this test waited for a CPU during each move.
  std::vector<pid_t> concerned = server_.Pids();
  concerned.insert(concerned.end(), {game_->Pid(), GameWindowTest::server_->Pid(), getpid()});
  Milliseconds waited = TimeWaitingForCpu(concerned);
  const auto waitedSince = [&] {
    const Milliseconds before = waited;
    waited = TimeWaitingForCpu(concerned);
    return std::max(Milliseconds(0), waited - before);
  };
  const auto pressed = Clock::now();
  ASSERT_TRUE(PressUntilHeard(228, 267, 2)) << "the move was not heard";
  const Milliseconds waitedForTheCue = waitedSince();
  ASSERT_TRUE(WaitForSounds(3)) << "the computer's answer was not heard";
  ASSERT_TRUE(WaitForScreen(OInSomeOtherCell)) << "the computer did not answer";
  Milliseconds waitedInMoves[2];
  waitedInMoves[0] = waitedForTheCue + waitedSince();
  ASSERT_TRUE(PressUntilHeard(480, 422, 4)) << "GO was not heard";
  ASSERT_TRUE(WaitForScreen(BoardCleared)) << "GO did not start a new game";
  waitedSince();
  ASSERT_TRUE(PressUntilHeard(228, 267, 5)) << "the second move was not heard";
  ASSERT_TRUE(WaitForSounds(6)) << "the computer's second answer was not heard";
  waitedInMoves[1] = waitedSince();

  const std::vector<HeardSound> sounds = monitor_->Sounds();
  ASSERT_EQ(sounds.size(), 6u);
  EXPECT_LE(Ms(sounds[1].start - pressed), (kClickToSound + waitedForTheCue).count())
      << "the first cue after a long silence came late (" << waitedForTheCue.count()
      << " ms of waiting for a CPU allowed for)";
  const bool expectClick[] = {true, true, true, false, true, true};
  for (size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_EQ(sounds[i].length <= kLongestClick, expectClick[i])
        << "sound " << i << " lasts " << sounds[i].length.count() << " ms";
  }
  // The computer answers 200 ms after the person's click. Waiting for a CPU
  // may delay either click: a late first one brings them closer, and a sink
  // held up meanwhile leaves that time out of the recording.
  for (const int move : {0, 1}) {
    const size_t first = move == 0 ? 1 : 4;
    const double apart = sounds[first + 1].sampleMs - sounds[first].sampleMs;
    EXPECT_GE(apart, 170.0 - static_cast<double>(waitedInMoves[move].count()))
        << "the clicks of move " << move + 1 << " (" << waitedInMoves[move].count()
        << " ms of waiting for a CPU allowed for)";
    EXPECT_LE(apart, 230.0 + static_cast<double>(waitedInMoves[move].count()))
        << "the clicks of move " << move + 1 << " (" << waitedInMoves[move].count()
        << " ms of waiting for a CPU allowed for)";
  }
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

// The server hangs once the game has played through it, or before its first
// cue, while the game still connects.
TEST_P(SoundServerTest, AFrozenServerDoesNotHoldTheExit) {
  for (const bool heardFirst : {true, false}) {
    SCOPED_TRACE(heardFirst ? "frozen after a cue" : "frozen before the first cue");
    ASSERT_NO_FATAL_FAILURE(StartGame(server_.ClientEnvironment()));
    const size_t heard = monitor_->Sounds().size();
    if (heardFirst) {
      ASSERT_TRUE(PressUntilHeard(228, 267, heard + 1)) << "the move was not heard";
    }
    server_.Freeze();
    // A cue played while the server hangs, then the way out.
    ASSERT_TRUE(ClickUntil(480, 422, BoardCleared)) << "GO did not start a new game";
    x_->TapKey(XK_Escape);
    EXPECT_EQ(game_->WaitForExit(Milliseconds(1000)), 0) << "the game did not end within a second";
    server_.Thaw();
  }
}

// The run's first cue, and the first after the server has been restarted
// mid-game, each come while the stream that plays them is being made, and
// wait in it; they and the cues after them are heard.
TEST_P(SoundServerTest, CuesWhileTheStreamIsMadeOrRemadeAllPlay) {
  ASSERT_NO_FATAL_FAILURE(StartGame(server_.ClientEnvironment()));
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "the run's first cues");
    if (restarted) {
      server_.Kill();
      ASSERT_TRUE(server_.Start()) << SoundServerName(GetParam()) << " did not start again";
      ASSERT_NO_FATAL_FAILURE(Record());
    }
    // The sound switched off and on twice: two clicks.
    for (int i = 0; i < 4; ++i) x_->TapKey(XK_m);
    EXPECT_TRUE(WaitForSounds(2)) << "heard " << monitor_->Sounds().size() << " of 2 clicks";
  }
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

// The server goes away for good in the middle of a game: the game plays on
// without sound and still ends at once.
TEST_P(SoundServerTest, AVanishedServerLeavesTheGameSilentButWhole) {
  ASSERT_NO_FATAL_FAILURE(StartGame(server_.ClientEnvironment()));
  ASSERT_TRUE(PressUntilHeard(228, 267, 1)) << "the move was not heard";
  server_.Kill();
  ASSERT_TRUE(ClickUntil(480, 422, BoardCleared)) << "GO did not start a new game";
  ASSERT_TRUE(ClickUntil(228, 267, OInSomeOtherCell)) << "the next move was not played";
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(Milliseconds(1000)), 0) << "the game did not end within a second";
}

// Between cues the game's streams are corked: once the recording stops, the
// server suspends the sink after its usual 5 s without sound.
TEST_P(SoundServerTest, TheSinkSuspendsOnceTheCuesAreOver) {
  ASSERT_NO_FATAL_FAILURE(StartGame(server_.ClientEnvironment()));
  ASSERT_TRUE(PressUntilHeard(228, 267, 1)) << "the move was not heard";
  ASSERT_TRUE(WaitForSounds(2)) << "the computer's answer was not heard";
  monitor_.reset();
  std::string state;
  EXPECT_TRUE(WaitUntil(
      [&] {
        state = server_.SinkState();
        return state == "SUSPENDED";
      },
      Milliseconds(9000), Milliseconds(250)))
      << "the sink is " << state;
  x_->TapKey(XK_Escape);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(BothServers, SoundServerTest,
                         ::testing::Values(SoundServerKind::kPulseAudio,
                                           SoundServerKind::kPipeWire),
                         [](const auto& info) { return std::string(SoundServerName(info.param)); });

}  // namespace
