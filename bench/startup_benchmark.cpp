// One run of the real program under the X server named by DISPLAY, printed as
// one line of name-value pairs:
//   startup_benchmark [--dpi N] <program>
//     the time from exec to the window's mapping and to the complete first
//     screen, the CPU it uses while idle and its peak resident memory; with
//     --dpi, with Xft.dpi N in the server's resource database (a whole-number
//     scale: the first screen is recognised in whole blocks);
//   startup_benchmark --desktop ID <program>
//     the same on a desktop of its own (an id of tests/desktop's table:
//     gnome-x11, xfce, sway, ...), and the CPU the
//     desktop's processes use while the program idles and, before it starts,
//     while the desktop is alone; both idle periods begin once the desktop has
//     settled for 5 s;
//   startup_benchmark --click-to-sound <program>
//     one line for each sound server, PulseAudio and then PipeWire, each of
//     its own: from a press on a cell to the click cue's first samples at the
//     sink's monitor, for the run's first press and for 8 presses after it,
//     alternately 1.5 s and 6 s apart (median and worst), and for the same
//     presses from the moment the game asked for the cue (its sound thread
//     opening the cue's file; the rest is the game's wait for the pointer's
//     next sample, every 20 ms); beside them, halfway between two presses, the
//     same click written into a stream that another client holds open (the
//     fastest the server allows); then, for 10 s after the last cue, the CPU
//     of the program and of the server, and the sink's state at the end.
#include <X11/keysym.h>
#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop_session.h"
#include "e2e/sound_server.h"
#include "e2e/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdlePeriod = std::chrono::seconds(10);
constexpr auto kDesktopSettling = std::chrono::seconds(5);
constexpr Milliseconds kStartTimeout{20000};
constexpr Milliseconds kPollInterval{2};
// Presses on a cell, alternately this far apart.
constexpr size_t kPresses = 8;
constexpr Milliseconds kShortGap{1500};
constexpr Milliseconds kLongGap{6000};
// The game's cues are 22050 Hz mono; the open stream plays the click as it is,
// with the latency the game's own stream asks for.
constexpr int kCueRate = 22050;
constexpr int kOpenStreamLatencyMs = 20;

// The first screen is complete once Player 1's selected "Comfy" label (the
// last thing drawn: black on grey) and the footer text (grey) are shown. Only
// those two strips are read, so that polling costs the X server little. On
// a scaled display each screen pixel is `scale` window pixels wide and high.
bool FirstScreenShown(XClient& x, Window window, int scale) {
  constexpr Colour kBlack{0, 0, 0}, kGrey{182, 182, 182};
  const Screenshot label = x.Capture(window, 520 * scale, 240 * scale, 40 * scale, 16 * scale);
  const Screenshot footer = x.Capture(window, 8 * scale, 464 * scale, 624 * scale, 16 * scale);
  if (label.pixels.empty() || footer.pixels.empty()) return false;
  int glyph = 0, text = 0;
  for (const Colour c : label.pixels) {
    if (c != kBlack && c != kGrey) return false;
    glyph += c == kBlack;
  }
  for (const Colour c : footer.pixels) text += c == kGrey;
  return glyph >= 20 * scale * scale && text >= 20 * scale * scale;
}

// CPU time of all the program's threads: clock ticks from /proc/<pid>/stat
// and nanoseconds from each thread's schedstat.
struct CpuTime {
  long ticks = 0;
  long long nanoseconds = 0;
};
CpuTime ReadCpuTime(pid_t pid) {
  CpuTime time;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after the command name, which ends with the last ')'.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) time.ticks += std::stol(field);
  }
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      long long running = 0;
      if (schedstat >> running) time.nanoseconds += running;
    }
    closedir(dir);
  }
  return time;
}

// How long each process has run, in nanoseconds (0 once it has ended).
std::vector<long long> RunningNanoseconds(const std::vector<pid_t>& processes) {
  std::vector<long long> running;
  for (const pid_t pid : processes) running.push_back(ReadCpuTime(pid).nanoseconds);
  return running;
}

// How long the processes ran between two readings, leaving out any that ended
// in between.
long long RanBetween(const std::vector<long long>& before, const std::vector<long long>& after) {
  long long ran = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i] >= before[i]) ran += after[i] - before[i];
  }
  return ran;
}

long PeakRssKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double PercentOfOneCore(long long nanoseconds, Clock::duration period) {
  return 100.0 * static_cast<double>(nanoseconds) / 1e9 /
         std::chrono::duration<double>(period).count();
}

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// When a press was made and when its sound began.
struct PressHeard {
  Clock::time_point pressed, sounded;
};

// Presses the left button on the centre cell until the monitor has heard one
// more sound than `heard`.
std::optional<PressHeard> PressUntilHeard(XClient& x, Window window, MonitorRecording& monitor,
                                          size_t heard) {
  x.MovePointer(window, 228, 267);
  const auto pressed = Clock::now();
  x.SetButton(1, true);
  const bool got =
      WaitUntil([&] { return monitor.Sounds().size() > heard; }, Milliseconds(5000), kPollInterval);
  x.SetButton(1, false);
  if (!got) return std::nullopt;
  return PressHeard{pressed, monitor.Sounds()[heard].start};
}

// When files in a folder are opened: the game's sound thread opens a cue's
// file as soon as the game asks for the cue, so this is when it asked, seen
// from outside.
class FileOpens {
 public:
  explicit FileOpens(const std::string& folder)
      : fd_(inotify_init1(IN_CLOEXEC)), watch_(inotify_add_watch(fd_, folder.c_str(), IN_OPEN)) {
    reader_ = std::thread([this] { Read(); });
  }
  ~FileOpens() {
    // Removing the watch wakes the reader with a last event.
    inotify_rm_watch(fd_, watch_);
    reader_.join();
    close(fd_);
  }
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  // The first opening of `name` after `time`, if any.
  std::optional<Clock::time_point> FirstAfter(const std::string& name, Clock::time_point time) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [opened, when] : opens_) {
      if (opened == name && when > time) return when;
    }
    return std::nullopt;
  }

 private:
  void Read() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;
      const auto now = Clock::now();
      std::lock_guard<std::mutex> guard(lock_);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_IGNORED) return;
        if (event->len > 0) opens_.emplace_back(event->name, now);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  int fd_;
  int watch_;
  std::thread reader_;
  std::mutex lock_;
  std::vector<std::pair<std::string, Clock::time_point>> opens_;
};

// Writes `samples` into the open stream; the time from the write to their
// first samples at the monitor.
std::optional<double> WriteUntilHeard(OpenStream& stream, const std::vector<char>& samples,
                                      MonitorRecording& monitor) {
  const size_t heard = monitor.Sounds().size();
  const auto written = Clock::now();
  if (!stream.Play(samples) || !WaitUntil([&] { return monitor.Sounds().size() > heard; },
                                          Milliseconds(5000), kPollInterval)) {
    return std::nullopt;
  }
  return Ms(monitor.Sounds()[heard].start - written);
}

// The samples of a 16-bit mono WAV file (the game's cues are such files).
std::vector<char> WaveSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string wave((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t data = wave.find("data");
  if (data == std::string::npos || data + 8 > wave.size()) return {};
  return std::vector<char>(wave.begin() + static_cast<std::ptrdiff_t>(data) + 8, wave.end());
}

std::string Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", (values[(n - 1) / 2] + values[n / 2]) / 2);
  return text;
}

std::string Worst(const std::vector<double>& values) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *std::max_element(values.begin(), values.end()));
  return text;
}

// One line of figures for one server; false when something was not heard.
bool ClickToSound(XClient& x, const char* program, SoundServerKind kind) {
  const std::string name = SoundServerName(kind);
  SoundServer server(kind);
  auto monitor = std::make_unique<MonitorRecording>(server);
  auto stream = std::make_unique<OpenStream>(server, kCueRate, kOpenStreamLatencyMs);
  const std::string directory = std::string(program).substr(0, std::string(program).rfind('/'));
  const std::vector<char> click = WaveSamples(directory + "/click.wav");
  if (!server.Running() || click.empty() ||
      !WaitUntil([&] { return monitor->Recording(); }, kStartTimeout, kPollInterval)) {
    std::fprintf(stderr, "startup_benchmark: %s, parec or the click cue is missing\n",
                 name.c_str());
    return false;
  }
  ProgramProcess game(program, server.ClientEnvironment());
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout, kPollInterval);
  if (window == None || !WaitUntil([&] { return FirstScreenShown(x, window, 1); }, kStartTimeout)) {
    std::fprintf(stderr, "startup_benchmark: the first screen never completed\n");
    return false;
  }
  // The first press places an X in the centre cell (the run's first cue,
  // which brings it to the server) and the computer answers; every later
  // press on the taken cell plays the click alone. Between two presses the
  // open stream plays the same click once.
  FileOpens opens(directory);
  const std::optional<PressHeard> firstOfRun = PressUntilHeard(x, window, *monitor, 0);
  WaitUntil([&] { return monitor->Sounds().size() >= 2; }, Milliseconds(5000));
  std::vector<double> pressMs, cueMs, openMs;
  for (size_t press = 0; firstOfRun && press < kPresses; ++press) {
    const auto gap = press % 2 == 0 ? kShortGap : kLongGap;
    std::this_thread::sleep_for(gap / 2);
    const std::optional<double> floor = WriteUntilHeard(*stream, click, *monitor);
    std::this_thread::sleep_for(gap / 2);
    const std::optional<PressHeard> heard =
        PressUntilHeard(x, window, *monitor, monitor->Sounds().size());
    const std::optional<Clock::time_point> asked =
        heard ? opens.FirstAfter("click.wav", heard->pressed) : std::nullopt;
    if (!floor || !heard || !asked) break;
    openMs.push_back(*floor);
    pressMs.push_back(Ms(heard->sounded - heard->pressed));
    cueMs.push_back(Ms(heard->sounded - *asked));
  }
  if (!firstOfRun || pressMs.size() != kPresses) {
    std::fprintf(stderr, "startup_benchmark: %s: a click was not heard\n", name.c_str());
    return false;
  }
  // The recording and the open stream keep the sink running: they end with
  // the last cue.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  monitor.reset();
  stream.reset();
  const auto lastCue = Clock::now();
  const CpuTime gameBefore = ReadCpuTime(game.Pid());
  const std::vector<long long> serverBefore = RunningNanoseconds(server.Pids());
  std::this_thread::sleep_for(kIdlePeriod);
  const CpuTime gameAfter = ReadCpuTime(game.Pid());
  const double idleServer =
      PercentOfOneCore(RanBetween(serverBefore, RunningNanoseconds(server.Pids())), kIdlePeriod);
  const double idleGameExact =
      PercentOfOneCore(gameAfter.nanoseconds - gameBefore.nanoseconds, kIdlePeriod);
  // Ticks count the threads that ended in the meantime too.
  const double idleGame = 100.0 * static_cast<double>(gameAfter.ticks - gameBefore.ticks) /
                          sysconf(_SC_CLK_TCK) / std::chrono::duration<double>(kIdlePeriod).count();
  const std::string sink = server.SinkState();
  const double sinkAfterMs = Ms(Clock::now() - lastCue);

  const auto escape = Clock::now();
  x.TapKey(XK_Escape);
  const int status = game.WaitForExit(Milliseconds(10000)).value_or(-1);
  std::printf(
      "server %s first_cue_of_run_ms %.1f click_to_sound_median_ms %s click_to_sound_worst_ms %s "
      "cue_to_sound_median_ms %s cue_to_sound_worst_ms %s "
      "open_stream_median_ms %s open_stream_worst_ms %s "
      "idle_cpu_percent_with_server %.2f idle_cpu_percent_with_server_exact %.3f "
      "server_idle_cpu_percent %.3f sink_state %s sink_state_after_ms %.0f exit_ms %.0f "
      "exit_status %d\n",
      name.c_str(), Ms(firstOfRun->sounded - firstOfRun->pressed), Median(pressMs).c_str(),
      Worst(pressMs).c_str(), Median(cueMs).c_str(), Worst(cueMs).c_str(), Median(openMs).c_str(),
      Worst(openMs).c_str(), idleGame, idleGameExact, idleServer, sink.empty() ? "-" : sink.c_str(),
      sinkAfterMs, Ms(Clock::now() - escape), status);
  std::fflush(stdout);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  std::optional<std::string> resources;
  if (argc == 4 && std::string(argv[1]) == "--dpi") {
    resources = "Xft.dpi:\t" + std::string(argv[2]) + "\n";
    argc -= 2;
    argv += 2;
  }
  const bool sound = argc == 3 && std::string(argv[1]) == "--click-to-sound";
  const DesktopRow* desktopRow =
      argc == 4 && std::string(argv[1]) == "--desktop" ? DesktopWithId(argv[2]) : nullptr;
  if ((argc != 2 && !sound && desktopRow == nullptr) ||
      (display == nullptr && desktopRow == nullptr)) {
    std::fprintf(stderr,
                 "usage: DISPLAY=:N startup_benchmark [--click-to-sound | --dpi N] <program>\n"
                 "       startup_benchmark --desktop ID (gnome-x11, xfce, sway, ...) "
                 "<program>\n");
    return 2;
  }
  const char* program = argv[argc - 1];

  std::unique_ptr<DesktopSession> desktop;
  std::vector<EnvironmentChange> environment;
  double desktopAlonePercent = 0;
  if (desktopRow != nullptr) {
    desktop = std::make_unique<DesktopSession>(*desktopRow);
    if (desktop->DisplayName().empty()) {
      std::fprintf(stderr, "startup_benchmark: the desktop did not start:\n%s\n",
                   desktop->Log().c_str());
      return 1;
    }
    environment = desktop->Environment();
    display = desktop->DisplayName().c_str();
    // Once the desktop has settled after its start.
    std::this_thread::sleep_for(kDesktopSettling);
    const std::vector<pid_t> processes = desktop->Processes();
    const std::vector<long long> before = RunningNanoseconds(processes);
    std::this_thread::sleep_for(kIdlePeriod);
    desktopAlonePercent =
        PercentOfOneCore(RanBetween(before, RunningNanoseconds(processes)), kIdlePeriod);
  }
  XClient x(display);
  if (!x.Connected()) {
    std::fprintf(stderr, "startup_benchmark: cannot open display %s\n", display);
    return 2;
  }
  if (sound) {
    // A write to an open stream whose client has gone fails rather than
    // ending the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    bool heard = true;
    for (const SoundServerKind kind : {SoundServerKind::kPulseAudio, SoundServerKind::kPipeWire}) {
      heard = ClickToSound(x, program, kind) && heard;
    }
    return heard ? 0 : 1;
  }
  if (resources) x.SetResources(resources);

  const auto started = Clock::now();
  ProgramProcess game(program, environment);
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout, kPollInterval);
  const double mappedMs = Ms(Clock::now() - started);
  int width = 0, height = 0;
  if (window != None) x.ClientSize(window, width, height);
  const int scale = std::max(1, width / 642);
  const bool shown = window != None && WaitUntil([&] { return FirstScreenShown(x, window, scale); },
                                                 kStartTimeout, kPollInterval);
  const double startupMs = Ms(Clock::now() - started);
  if (resources) x.SetResources(std::nullopt);
  if (!shown) {
    std::fprintf(stderr, "startup_benchmark: the first screen never completed\n");
    return 1;
  }

  // A desktop composites the newly shown window for up to a second.
  if (desktop) std::this_thread::sleep_for(kDesktopSettling);
  const std::vector<pid_t> desktopProcesses = desktop ? desktop->Processes() : std::vector<pid_t>{};
  const std::vector<long long> desktopBefore = RunningNanoseconds(desktopProcesses);
  const CpuTime before = ReadCpuTime(game.Pid());
  std::this_thread::sleep_for(kIdlePeriod);
  const CpuTime after = ReadCpuTime(game.Pid());
  const long long desktopRunning = RanBetween(desktopBefore, RunningNanoseconds(desktopProcesses));
  const double seconds = std::chrono::duration<double>(kIdlePeriod).count();
  const double idleTicksPercent =
      100.0 * static_cast<double>(after.ticks - before.ticks) / sysconf(_SC_CLK_TCK) / seconds;
  const double idlePercent = PercentOfOneCore(after.nanoseconds - before.nanoseconds, kIdlePeriod);
  const long peakRss = PeakRssKilobytes(game.Pid());

  x.SendDeleteWindow(window);
  const int status = game.WaitForExit(Milliseconds(10000)).value_or(-1);
  std::printf(
      "mapped_ms %.1f startup_ms %.1f idle_cpu_percent %.2f idle_cpu_percent_exact %.3f "
      "peak_rss_kb %ld exit_status %d",
      mappedMs, startupMs, idleTicksPercent, idlePercent, peakRss, status);
  if (desktop) {
    std::printf(" desktop_alone_idle_cpu_percent %.3f desktop_idle_cpu_percent %.3f",
                desktopAlonePercent, PercentOfOneCore(desktopRunning, kIdlePeriod));
  }
  std::printf("\n");
  return status == 0 ? 0 : 1;
}
