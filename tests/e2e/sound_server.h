// A real sound server for the end-to-end tests and the benchmark: a
// PulseAudio daemon of their own, in a runtime folder of its own, playing into
// one null sink, and a recording of that sink's monitor that finds where each
// cue begins.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x_session.h"

class SoundServer {
 public:
  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;
  // True once the server answers on its socket.
  bool Running() const { return running_; }
  // What a program needs in its environment to play through this server.
  std::vector<EnvironmentChange> ClientEnvironment() const;
  // The server stops (SIGSTOP) or goes on (SIGCONT), as a hung desktop's would.
  void Freeze();
  void Thaw();
  pid_t Pid() const { return pid_; }
  const std::string& Folder() const { return folder_; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  bool running_ = false;
};

// One sound heard at the sink: when its first loud sample reached the monitor
// (estimated from when the block holding it arrived) and for how long it
// stayed loud.
struct HeardSound {
  std::chrono::steady_clock::time_point start;
  Milliseconds length;
  // Milliseconds from the start of the recording, counted in samples: exact
  // for the distance between two sounds.
  double sampleMs;
};

// Records the null sink's monitor with parec, from construction on, and
// splits what it hears into sounds separated by at least 80 ms of quiet.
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
};
