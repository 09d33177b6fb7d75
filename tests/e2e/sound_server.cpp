#include "e2e/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
// About -30 dBFS: far below every cue's peak, far above the null sink's
// silence, which is exactly zero.
constexpr int kLoud = 1000;
constexpr long long kQuietSamples = kRate * 80 / 1000;

bool SocketAnswers(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

// Runs `argv` with standard output to `stdoutFd` (or /dev/null when -1) and
// standard error to /dev/null; the child dies with the test.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<EnvironmentChange>& changes,
            int stdoutFd) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (const auto& [name, value] : changes) setenv(name.c_str(), value->c_str(), 1);
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(stdoutFd >= 0 ? stdoutFd : devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

SoundServer::SoundServer() {
  char folder[] = "/tmp/noughtcross-e2e-pulse-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  // Only this null sink and the local socket: no real device, no session bus.
  // The socket is the test's alone, in a folder of its own.
  std::ofstream(folder_ + "/server.pa")
      << "load-module module-null-sink sink_name=noughtcross rate=44100\n"
         "load-module module-native-protocol-unix auth-anonymous=1\n"
         "set-default-sink noughtcross\n";
  pid_ = Spawn({"pulseaudio", "-n", "-F", folder_ + "/server.pa", "--exit-idle-time=-1",
                "--daemonize=no", "--use-pid-file=no", "--disallow-exit", "--log-target=stderr"},
               {{"HOME", folder_},
                {"XDG_RUNTIME_DIR", folder_},
                {"PULSE_RUNTIME_PATH", folder_},
                {"PULSE_STATE_PATH", folder_}},
               -1);
  running_ = pid_ > 0 &&
             WaitUntil([&] { return SocketAnswers(folder_ + "/native"); }, Milliseconds(20000));
}

SoundServer::~SoundServer() {
  if (pid_ > 0) {
    kill(pid_, SIGCONT);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
}

std::vector<EnvironmentChange> SoundServer::ClientEnvironment() const {
  return {{"SDL_AUDIODRIVER", "pulseaudio"},
          {"PULSE_SERVER", "unix:" + folder_ + "/native"},
          {"PULSE_RUNTIME_PATH", folder_}};
}

void SoundServer::Freeze() {
  kill(pid_, SIGSTOP);
}

void SoundServer::Thaw() {
  kill(pid_, SIGCONT);
}

MonitorRecording::MonitorRecording(const SoundServer& server) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  // Small blocks, so that a block arrives soon after its samples were mixed.
  pid_ = Spawn(
      {"parec", "--server=unix:" + server.Folder() + "/native", "--device=noughtcross.monitor",
       "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=5", "--raw"},
      {}, pipeFds[1]);
  close(pipeFds[1]);
  fd_ = pipeFds[0];
  reader_ = std::thread([this] { Read(fd_); });
}

MonitorRecording::~MonitorRecording() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
}

bool MonitorRecording::Recording() {
  std::lock_guard<std::mutex> guard(lock_);
  return samples_ > 0;
}

std::vector<HeardSound> MonitorRecording::Sounds() {
  std::lock_guard<std::mutex> guard(lock_);
  return sounds_;
}

void MonitorRecording::Read(int fd) {
  char buffer[4096];
  size_t kept = 0;  // a byte of a sample cut in two by the pipe
  for (;;) {
    const ssize_t got = read(fd, buffer + kept, sizeof buffer - kept);
    if (got <= 0) return;
    const auto arrived = Clock::now();
    const size_t bytes = kept + static_cast<size_t>(got);
    const size_t count = bytes / 2;
    std::lock_guard<std::mutex> guard(lock_);
    for (size_t i = 0; i < count; ++i) {
      int16_t sample;
      std::memcpy(&sample, buffer + 2 * i, 2);
      const long long index = samples_ + static_cast<long long>(i);
      const bool loud = sample >= kLoud || sample <= -kLoud;
      if (loud && !inSound_) {
        inSound_ = true;
        const auto after = std::chrono::microseconds((count - i) * 1000000LL / kRate);
        current_ = {arrived - after, Milliseconds(0), index * 1000.0 / kRate};
      }
      if (loud) lastLoudSample_ = index;
      if (inSound_ && index - lastLoudSample_ > kQuietSamples) {
        inSound_ = false;
        current_.length = Milliseconds((lastLoudSample_ + 1) * 1000 / kRate -
                                       static_cast<long long>(current_.sampleMs));
        sounds_.push_back(current_);
      }
    }
    samples_ += static_cast<long long>(count);
    kept = bytes % 2;
    if (kept != 0) buffer[0] = buffer[bytes - 1];
  }
}
