// One run of the real program under the X server named by DISPLAY, printed as
// one line of name-value pairs:
//   startup_benchmark [--dpi N] <program>
//     the time from exec to the window's mapping and to the complete first
//     screen, the CPU it uses while idle and its peak resident memory; with
//     --dpi, with Xft.dpi N in the server's resource database (a whole-number
//     scale: the first screen is recognised in whole blocks);
//   startup_benchmark --desktop gnome-x11|gnome-wayland|kde-x11|kde-wayland <program>
//     the same on a desktop of its own (tests/desktop), and the CPU the
//     desktop's processes use while the program idles and, before it starts,
//     while the desktop is alone; both idle periods begin once the desktop has
//     settled for 5 s;
//   startup_benchmark --click-to-sound <program>
//     with a PulseAudio server of its own: from a press on a cell to the
//     click cue's first samples at the sink's monitor, for the run's first
//     press, for the first press after 10 s of silence and for 20 presses
//     after it (median and worst); then the CPU of the program and of the
//     server while idle.
#include <X11/keysym.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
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

// Percent of one core that each of two processes used over the same
// `period`, from schedstat.
std::pair<double, double> CpuPercentOver(pid_t first, pid_t second, Clock::duration period) {
  const CpuTime before[] = {ReadCpuTime(first), ReadCpuTime(second)};
  std::this_thread::sleep_for(period);
  const CpuTime after[] = {ReadCpuTime(first), ReadCpuTime(second)};
  const auto percent = [&](int i) {
    return 100.0 * static_cast<double>(after[i].nanoseconds - before[i].nanoseconds) / 1e9 /
           std::chrono::duration<double>(period).count();
  };
  return {percent(0), percent(1)};
}

double PercentOfOneCore(long long nanoseconds, Clock::duration period) {
  return 100.0 * static_cast<double>(nanoseconds) / 1e9 /
         std::chrono::duration<double>(period).count();
}

std::optional<DesktopKind> DesktopNamed(const std::string& name) {
  const std::pair<const char*, DesktopKind> names[] = {
      {"gnome-x11", DesktopKind::kGnomeX11},
      {"gnome-wayland", DesktopKind::kGnomeWayland},
      {"kde-x11", DesktopKind::kKdeX11},
      {"kde-wayland", DesktopKind::kKdeWayland},
  };
  for (const auto& [text, kind] : names) {
    if (name == text) return kind;
  }
  return std::nullopt;
}

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Presses the left button on (x, y) until the monitor has heard one more
// sound than `heard`; the time from the press to that sound's first samples.
std::optional<double> PressUntilHeard(XClient& x, Window window, MonitorRecording& monitor,
                                      size_t heard) {
  x.MovePointer(window, 228, 267);
  const auto pressed = Clock::now();
  x.SetButton(1, true);
  const bool got =
      WaitUntil([&] { return monitor.Sounds().size() > heard; }, Milliseconds(5000), kPollInterval);
  x.SetButton(1, false);
  if (!got) return std::nullopt;
  return Ms(monitor.Sounds()[heard].start - pressed);
}

int ClickToSound(XClient& x, const char* program) {
  SoundServer server;
  MonitorRecording monitor(server);
  if (!server.Running() ||
      !WaitUntil([&] { return monitor.Recording(); }, kStartTimeout, kPollInterval)) {
    std::fprintf(stderr, "startup_benchmark: pulseaudio or parec did not start\n");
    return 1;
  }
  ProgramProcess game(program, server.ClientEnvironment());
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout);
  if (window == None || !WaitUntil([&] { return FirstScreenShown(x, window, 1); }, kStartTimeout)) {
    std::fprintf(stderr, "startup_benchmark: the first screen never completed\n");
    return 1;
  }
  // The first press places an X in the centre cell (the run's first cue,
  // which brings it to the server or opens the audio device) and the
  // computer answers; every later press on the taken cell plays the click
  // alone.
  const std::optional<double> firstOfRun = PressUntilHeard(x, window, monitor, 0);
  WaitUntil([&] { return monitor.Sounds().size() >= 2; }, Milliseconds(5000));
  std::this_thread::sleep_for(kIdlePeriod);
  const std::optional<double> first = PressUntilHeard(x, window, monitor, 2);
  std::vector<double> later;
  for (int press = 0; first && press < 20; ++press) {
    std::this_thread::sleep_for(Milliseconds(400 + 37 * (press % 7)));
    const std::optional<double> ms = PressUntilHeard(x, window, monitor, monitor.Sounds().size());
    if (!ms) break;
    later.push_back(*ms);
  }
  if (!firstOfRun || !first || later.size() != 20) {
    std::fprintf(stderr, "startup_benchmark: a click was not heard\n");
    return 1;
  }
  std::sort(later.begin(), later.end());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long ticksBefore = ReadCpuTime(game.Pid()).ticks;
  const auto [idleGameExact, idleServer] = CpuPercentOver(game.Pid(), server.Pid(), kIdlePeriod);
  // Ticks count the threads that ended in the meantime too.
  const double idleGame = 100.0 * static_cast<double>(ReadCpuTime(game.Pid()).ticks - ticksBefore) /
                          sysconf(_SC_CLK_TCK) / std::chrono::duration<double>(kIdlePeriod).count();

  const auto escape = Clock::now();
  x.TapKey(XK_Escape);
  const int status = game.WaitForExit(Milliseconds(10000)).value_or(-1);
  std::printf(
      "first_cue_of_run_ms %.1f first_click_to_sound_ms %.1f click_to_sound_median_ms %.1f "
      "click_to_sound_worst_ms %.1f "
      "idle_cpu_percent_with_server %.2f idle_cpu_percent_with_server_exact %.3f "
      "server_idle_cpu_percent %.3f exit_ms %.0f exit_status %d\n",
      *firstOfRun, *first, (later[9] + later[10]) / 2, later.back(), idleGame, idleGameExact,
      idleServer, Ms(Clock::now() - escape), status);
  return status == 0 ? 0 : 1;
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
  const std::optional<DesktopKind> desktopKind =
      argc == 4 && std::string(argv[1]) == "--desktop" ? DesktopNamed(argv[2]) : std::nullopt;
  if ((argc != 2 && !sound && !desktopKind) || (display == nullptr && !desktopKind)) {
    std::fprintf(stderr,
                 "usage: DISPLAY=:N startup_benchmark [--click-to-sound | --dpi N] <program>\n"
                 "       startup_benchmark --desktop gnome-x11|gnome-wayland|kde-x11|kde-wayland "
                 "<program>\n");
    return 2;
  }
  const char* program = argv[argc - 1];

  std::unique_ptr<DesktopSession> desktop;
  std::vector<EnvironmentChange> environment;
  double desktopAlonePercent = 0;
  if (desktopKind) {
    desktop = std::make_unique<DesktopSession>(*desktopKind);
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
  if (sound) return ClickToSound(x, program);
  if (resources) x.SetResources(resources);

  const auto started = Clock::now();
  ProgramProcess game(program, environment);
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout);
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
