// A real sound server for the end-to-end tests and the benchmark, as a
// desktop runs it but headless: PulseAudio, or PipeWire with WirePlumber and
// its PulseAudio service, in a runtime folder and on a D-Bus session bus of
// their own, playing into one null sink; and a recording of that sink's
// monitor that finds where each cue begins.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x_session.h"

enum class SoundServerKind { kPulseAudio, kPipeWire };
// "PulseAudio" or "PipeWire", for test names and reports.
const char* SoundServerName(SoundServerKind kind);

class SoundServer {
 public:
  explicit SoundServer(SoundServerKind kind);
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;
  // True once the server answers on its socket with the null sink as its
  // default.
  bool Running() const { return running_; }
  // What a program needs in its environment to play through this server.
  std::vector<EnvironmentChange> ClientEnvironment() const;
  // The server's socket, as PULSE_SERVER and --server name it.
  std::string Address() const;
  // The server stops (SIGSTOP) or goes on (SIGCONT), as a hung desktop's would.
  void Freeze();
  void Thaw();
  // The server's processes are killed, as in a crash; Start brings them back
  // on the same socket and bus, and returns Running().
  void Kill();
  bool Start();
  // The null sink's state as `pactl list short sinks` shows it (RUNNING,
  // IDLE, SUSPENDED), or empty when the server does not answer.
  std::string SinkState() const;
  // The server's processes, the bus aside.
  const std::vector<pid_t>& Pids() const { return pids_; }

 private:
  SoundServerKind kind_;
  std::string folder_;
  pid_t bus_ = -1;
  std::vector<pid_t> pids_;
  bool running_ = false;
};

// One sound heard at the sink: when the block holding its first loud sample
// reached the recording, and for how long it sounded (gaps the sink left
// when its stream ran late, on a busy machine, left out). (A null sink mixes
// a little ahead of its clock, so the block's arrival, not a time worked back
// from the samples after it, is when a listener has it.)
struct HeardSound {
  std::chrono::steady_clock::time_point start;
  Milliseconds length;
  // Milliseconds from the start of the recording, counted in samples: exact
  // for the distance between two sounds.
  double sampleMs;
};

// Records the null sink's monitor with parec, from construction on, and
// splits what it hears into sounds separated by at least 80 ms of quiet. The
// recording keeps the sink from suspending.
class MonitorRecording {
 public:
  explicit MonitorRecording(const SoundServer& server);
  ~MonitorRecording();
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;
  // True once the first samples have arrived.
  bool Recording();
  // The sounds that have ended so far, oldest first.
  std::vector<HeardSound> Sounds();

 private:
  void Read(int fd);

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  std::mutex lock_;
  long long samples_ = 0;
  std::vector<HeardSound> sounds_;
  // The sound being heard now, if any.
  bool inSound_ = false;
  HeardSound current_{};
  long long lastLoudSample_ = 0;
  long long soundingSamples_ = 0;
};

// A client with a playback stream already open on the server (pacat reading
// raw 16-bit mono samples at `rate` from a pipe, with the given latency): the
// fastest a sound can reach the sink, to compare the game's cues with.
class OpenStream {
 public:
  OpenStream(const SoundServer& server, int rate, int latencyMs);
  ~OpenStream();
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;
  // Writes the samples into the stream; false when the client has gone.
  bool Play(const std::vector<char>& samples);

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};
