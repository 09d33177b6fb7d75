/*
 * Starts a private sound server with one null sink, plays raw samples into it and turns a
 * recording of its monitor into timed sounds. The helper programs run as child processes made by
 * Spawn, and SocketAnswers and OutputOf poll them until they are ready. The D-Bus bus comes up
 * first and outlives a Kill, so Start can bring the server back in the same folder. A recording
 * has a thread of its own that reads parec's pipe and finds sounds sample by sample; it shares its
 * state with the caller under one lock.
 */
#include "e2e/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

// The same rate is written out in the null sink's module line and in parec's arguments; sample
// counts turn into wrong times if they differ.
constexpr int kRate = 44100;
// About -30 dBFS: far below every cue's peak, far above the null sink's
// silence, which is exactly zero.
constexpr int kLoud = 1000;
// 80 ms is 3528 samples. Multiplying before dividing keeps the integer arithmetic from rounding 80
// / 1000 to zero.
constexpr long long kQuietSamples = kRate * 80 / 1000;
// A cue's tones are never quiet for this long; a longer quiet inside a sound
// is a gap the sink left when its stream ran late, which a sound's length
// leaves out.
constexpr long long kGapSamples = kRate * 5 / 1000;

// Connects instead of looking for the file: a socket file can outlive the server that made it, and
// then connect is refused.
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

// Runs `argv` with standard output to `stdoutFd` (or /dev/null when -1),
// standard input from `stdinFd` (or /dev/null) and standard error to
// /dev/null; the child dies with the test.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<EnvironmentChange>& changes,
            int stdoutFd, int stdinFd = -1) {
  // A failed fork returns -1 here, so callers test for pid > 0 before they signal or wait.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (const auto& [name, value] : changes) setenv(name.c_str(), value->c_str(), 1);
  const int devNull = open("/dev/null", O_RDWR);
  // dup2 leaves close-on-exec off on the copy, so the child keeps its end of a pipe as a standard
  // stream while the O_CLOEXEC originals close at exec.
  dup2(stdinFd >= 0 ? stdinFd : devNull, STDIN_FILENO);
  dup2(stdoutFd >= 0 ? stdoutFd : devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails. _exit skips the exit handlers and buffered output that the
  // child copied from the test.
  _exit(127);
}

// Runs `argv` to its end; what it wrote to standard output.
std::string OutputOf(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
  const pid_t pid = Spawn(argv, {}, pipeFds[1]);
  // While this process holds a write end, read would never report the end of the output.
  close(pipeFds[1]);
  std::string output;
  char buffer[1024];
  // Reads to the end before waiting: a child blocked on a full pipe would never exit. After a
  // failed fork no writer is left, so the result is empty.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, got);
  close(pipeFds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return output;
}

// Needs pid > 0, since kill(-1) signals every process the user may signal. Returns once the child
// is reaped, so no old process still runs when Start follows.
void KillAndWait(pid_t pid) {
  kill(pid, SIGCONT);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

const char* SoundServerName(SoundServerKind kind) {
  return kind == SoundServerKind::kPulseAudio ? "PulseAudio" : "PipeWire";
}

SoundServer::SoundServer(SoundServerKind kind) : kind_(kind) {
  char folder[] = "/tmp/noughtcross-e2e-sound-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  // Only the null sink and the local socket: no real device. The socket is
  // the test's alone, in a folder of its own. Both servers suspend a sink
  // after 5 s without sound, as on a desktop.
  std::ofstream(folder_ + "/server.pa")
      << "load-module module-null-sink sink_name=noughtcross rate=44100\n"
         "load-module module-native-protocol-unix auth-anonymous=1\n"
         "load-module module-suspend-on-idle\n"
         "set-default-sink noughtcross\n";
  mkdir((folder_ + "/config").c_str(), 0700);
  mkdir((folder_ + "/config/pipewire").c_str(), 0700);
  mkdir((folder_ + "/config/pipewire/pipewire.conf.d").c_str(), 0700);
  std::ofstream(folder_ + "/config/pipewire/pipewire.conf.d/noughtcross.conf")
      << "context.objects = [\n"
         "  { factory = adapter\n"
         "    args = {\n"
         "      factory.name = support.null-audio-sink\n"
         "      node.name = noughtcross\n"
         "      media.class = Audio/Sink\n"
         "      audio.position = [ FL FR ]\n"
         "      monitor.channel-volumes = true\n"
         "    }\n"
         "  }\n"
         "]\n";
  // The bus must answer before Start, whose environment points the servers at it. If it does not,
  // running_ stays false.
  const std::string bus = folder_ + "/bus";
  bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus}, {}, -1);
  if (bus_ > 0 && WaitUntil([&] { return SocketAnswers(bus); }, Milliseconds(20000))) Start();
}

// Servers go before the bus they use, and the folder with their sockets goes last.
SoundServer::~SoundServer() {
  Kill();
  if (bus_ > 0) KillAndWait(bus_);
  if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
}

// Expects pids_ to be empty, as after construction or Kill, because it appends. On failure the
// processes already started stay in pids_ for Kill to end.
bool SoundServer::Start() {
  const std::vector<EnvironmentChange> environment = {
      {"HOME", folder_},
      {"XDG_RUNTIME_DIR", folder_},
      {"XDG_CONFIG_HOME", folder_ + "/config"},
      {"XDG_STATE_HOME", folder_ + "/state"},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_ + "/bus"},
      {"PULSE_RUNTIME_PATH", folder_},
      {"PULSE_STATE_PATH", folder_}};
  if (kind_ == SoundServerKind::kPulseAudio) {
    pids_.push_back(
        Spawn({"pulseaudio", "-n", "-F", folder_ + "/server.pa", "--exit-idle-time=-1",
               "--daemonize=no", "--use-pid-file=no", "--disallow-exit", "--log-target=stderr"},
              environment, -1));
  } else {
    // The session manager and the PulseAudio service give up when PipeWire
    // does not answer yet.
    pids_.push_back(Spawn({"pipewire"}, environment, -1));
    if (!WaitUntil([&] { return SocketAnswers(folder_ + "/pipewire-0"); }, Milliseconds(20000))) {
      return false;
    }
    pids_.push_back(Spawn({"wireplumber"}, environment, -1));
    pids_.push_back(Spawn({"pipewire-pulse"}, environment, -1));
  }
  // Drops the five characters of "unix:", which leaves the plain path that connect needs.
  const std::string socket = Address().substr(5);
  // The socket may answer before the sink exists or is the default, so pactl is asked as well; its
  // answer ends in a newline.
  running_ = WaitUntil([&] { return SocketAnswers(socket); }, Milliseconds(20000)) &&
             WaitUntil(
                 [&] {
                   return OutputOf({"pactl", "--server=" + Address(), "get-default-sink"}) ==
                          "noughtcross\n";
                 },
                 Milliseconds(20000), Milliseconds(20));
  return running_;
}

// Clearing pids_ makes a second call harmless, such as the destructor's after a test's own Kill.
void SoundServer::Kill() {
  for (const pid_t pid : pids_) {
    if (pid > 0) KillAndWait(pid);
  }
  pids_.clear();
  running_ = false;
}

std::string SoundServer::Address() const {
  // Both servers make their socket in PULSE_RUNTIME_PATH.
  return "unix:" + folder_ + "/native";
}

std::vector<EnvironmentChange> SoundServer::ClientEnvironment() const {
  return {{"SDL_AUDIODRIVER", "pulseaudio"},
          {"PULSE_SERVER", Address()},
          {"PULSE_RUNTIME_PATH", folder_}};
}

// The bus is not in pids_ and keeps running.
void SoundServer::Freeze() {
  for (const pid_t pid : pids_) kill(pid, SIGSTOP);
}

void SoundServer::Thaw() {
  for (const pid_t pid : pids_) kill(pid, SIGCONT);
}

std::string SoundServer::SinkState() const {
  const std::string sinks = OutputOf({"pactl", "--server=" + Address(), "list", "short", "sinks"});
  // Takes the last tab-separated field of the first line: a line ending in "\tIDLE\n" gives
  // "IDLE". Empty output has no newline and gives "".
  const size_t end = sinks.find('\n');
  const size_t start = sinks.rfind('\t', end);
  return end == std::string::npos || start == std::string::npos
             ? ""
             : sinks.substr(start + 1, end - start - 1);
}

MonitorRecording::MonitorRecording(const SoundServer& server) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  // Small blocks, so that a block arrives soon after its samples were mixed.
  pid_ = Spawn({"parec", "--server=" + server.Address(), "--device=noughtcross.monitor",
                "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=5", "--raw"},
               {}, pipeFds[1]);
  // Leaves parec as the only writer, so its death ends the reader's loop.
  close(pipeFds[1]);
  fd_ = pipeFds[0];
  reader_ = std::thread([this] { Read(fd_); });
}

MonitorRecording::~MonitorRecording() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // The killed parec ends the pipe, which lets Read return. Closing fd_ before the join could
  // leave the thread reading a descriptor number already reused.
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
}

bool MonitorRecording::Recording() {
  std::lock_guard<std::mutex> guard(lock_);
  return samples_ > 0;
}

// Returns a copy, so the caller can go through it without the lock. A sound still inside its 80 ms
// of closing quiet is not in it yet.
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
    // Taken before the lock, so that waiting for a caller does not make the sound look late.
    const auto arrived = Clock::now();
    const size_t bytes = kept + static_cast<size_t>(got);
    const size_t count = bytes / 2;
    std::lock_guard<std::mutex> guard(lock_);
    for (size_t i = 0; i < count; ++i) {
      // s16le whatever this machine's byte order.
      const auto low = static_cast<unsigned char>(buffer[2 * i]);
      const auto high = static_cast<unsigned char>(buffer[2 * i + 1]);
      // Joins the bytes unsigned, then reads them as signed: 0x18 0xFC gives 0xFC18, which is
      // -1000 and just loud enough.
      const auto sample = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
      const long long index = samples_ + static_cast<long long>(i);
      const bool loud = sample >= kLoud || sample <= -kLoud;
      if (loud && !inSound_) {
        inSound_ = true;
        current_ = {arrived, Milliseconds(0), index * 1000.0 / kRate};
        soundingSamples_ = 0;
        // Makes the first loud sample add exactly one to the sounding length.
        lastLoudSample_ = index - 1;
      }
      if (loud) {
        // Quiet between loud samples counts up to 220 samples: a step of 50 adds 50, a hole of
        // 2000 adds only 220.
        soundingSamples_ += std::min(index - lastLoudSample_, kGapSamples);
        lastLoudSample_ = index;
      }
      // The 3529th quiet sample in a row ends the sound. That closing quiet is not in the length:
      // 4410 sounding samples give 100 ms.
      if (inSound_ && index - lastLoudSample_ > kQuietSamples) {
        inSound_ = false;
        current_.length = Milliseconds(soundingSamples_ * 1000 / kRate);
        sounds_.push_back(current_);
      }
    }
    samples_ += static_cast<long long>(count);
    // An odd byte moves to the front and the next read goes in behind it: 5 bytes make two samples
    // and keep one byte.
    kept = bytes % 2;
    if (kept != 0) buffer[0] = buffer[bytes - 1];
  }
}

OpenStream::OpenStream(const SoundServer& server, int rate, int latencyMs) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  pid_ = Spawn({"pacat", "--server=" + server.Address(), "--device=noughtcross", "--format=s16le",
                "--rate=" + std::to_string(rate), "--channels=1",
                "--latency-msec=" + std::to_string(latencyMs), "--raw"},
               {}, -1, pipeFds[0]);
  close(pipeFds[0]);
  fd_ = pipeFds[1];
}

// Kills pacat without waiting for it to play out, so samples still queued may be lost.
OpenStream::~OpenStream() {
  if (fd_ >= 0) close(fd_);
  if (pid_ > 0) KillAndWait(pid_);
}

// A write may take only part of the samples, hence the loop. True means that the pipe took them
// all, not that they have been played.
bool OpenStream::Play(const std::vector<char>& samples) {
  size_t written = 0;
  while (written < samples.size()) {
    const ssize_t n = write(fd_, samples.data() + written, samples.size() - written);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}
