// One run of the real program under the X server named by DISPLAY: the time
// from exec to the complete first screen, the CPU it uses while idle and its
// peak resident memory, printed as one line of name-value pairs.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdlePeriod = std::chrono::seconds(10);
constexpr Milliseconds kStartTimeout{20000};
constexpr Milliseconds kPollInterval{2};

// The first screen is complete once Player 1's selected "Comfy" label (the
// last thing drawn: black on grey) and the footer text (grey) are shown. Only
// those two strips are read, so that polling costs the X server little.
bool FirstScreenShown(XClient& x, Window window) {
  constexpr Colour kBlack{0, 0, 0}, kGrey{182, 182, 182};
  const Screenshot label = x.Capture(window, 520, 240, 40, 16);
  const Screenshot footer = x.Capture(window, 8, 464, 624, 16);
  if (label.pixels.empty() || footer.pixels.empty()) return false;
  int glyph = 0, text = 0;
  for (const Colour c : label.pixels) {
    if (c != kBlack && c != kGrey) return false;
    glyph += c == kBlack;
  }
  for (const Colour c : footer.pixels) text += c == kGrey;
  return glyph >= 20 && text >= 20;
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

long PeakRssKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (argc != 2 || display == nullptr) {
    std::fprintf(stderr, "usage: DISPLAY=:N startup_benchmark <program>\n");
    return 2;
  }
  XClient x(display);
  if (!x.Connected()) {
    std::fprintf(stderr, "startup_benchmark: cannot open display %s\n", display);
    return 2;
  }

  const auto started = Clock::now();
  ProgramProcess game(argv[1], {});
  const Window window = x.WaitForWindow("Noughtcross", game.Pid(), kStartTimeout);
  const bool shown = window != None && WaitUntil([&] { return FirstScreenShown(x, window); },
                                                 kStartTimeout, kPollInterval);
  const double startupMs =
      std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  if (!shown) {
    std::fprintf(stderr, "startup_benchmark: the first screen never completed\n");
    return 1;
  }

  const CpuTime before = ReadCpuTime(game.Pid());
  std::this_thread::sleep_for(kIdlePeriod);
  const CpuTime after = ReadCpuTime(game.Pid());
  const double seconds = std::chrono::duration<double>(kIdlePeriod).count();
  const double idleTicksPercent =
      100.0 * static_cast<double>(after.ticks - before.ticks) / sysconf(_SC_CLK_TCK) / seconds;
  const double idlePercent =
      100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / seconds;
  const long peakRss = PeakRssKilobytes(game.Pid());

  x.SendDeleteWindow(window);
  const int status = game.WaitForExit(Milliseconds(10000)).value_or(-1);
  std::printf(
      "startup_ms %.1f idle_cpu_percent %.2f idle_cpu_percent_exact %.3f peak_rss_kb %ld "
      "exit_status %d\n",
      startupMs, idleTicksPercent, idlePercent, peakRss, status);
  return status == 0 ? 0 : 1;
}
