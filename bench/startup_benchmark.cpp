// One measurement of the real program on the X display in $DISPLAY:
//   startup_benchmark <program>
// Prints the time from exec to the complete first screen, the CPU it uses
// while idle for 10 s and its peak resident memory, then closes its window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdlePeriod = std::chrono::seconds(10);
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

pid_t WindowPid(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  pid_t pid = -1;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

Window FindMappedWindow(Display* display, pid_t pid) {
  Window root, parent, *children = nullptr, found = None;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return None;
  }
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && WindowPid(display, children[i]) == pid) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Counts the pixels of the given 24-bit colour and of all others in a rectangle.
struct Counts {
  int matching = 0, others = 0;
};
Counts CountColour(Display* display, Window window, int x, int y, int width, int height,
                   unsigned long rgb) {
  Counts counts;
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return counts;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      ++((XGetPixel(image, column, row) & 0xFFFFFF) == rgb ? counts.matching : counts.others);
    }
  }
  XDestroyImage(image);
  return counts;
}

// The first screen is complete once Player 1's selected "Comfy" label (the
// last thing drawn: black on grey) and the footer text (grey) are shown.
bool FirstScreenShown(Display* display, Window window) {
  constexpr unsigned long kBlack = 0x000000, kGrey = 0xB6B6B6;
  const Counts label = CountColour(display, window, 520, 240, 40, 16, kBlack);
  const Counts labelFace = CountColour(display, window, 520, 240, 40, 16, kGrey);
  const Counts footer = CountColour(display, window, 8, 464, 624, 16, kGrey);
  return label.matching >= 20 && label.matching + labelFace.matching == 40 * 16 &&
         footer.matching >= 20;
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

void SendDeleteWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

int EndProgram(pid_t pid, Display* display, Window window) {
  SendDeleteWindow(display, window);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_benchmark <program>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_benchmark: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);

  const auto started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = None;
  bool shown = false;
  while (!shown && Clock::now() - started < kStartTimeout) {
    if (window == None) window = FindMappedWindow(display, pid);
    shown = window != None && FirstScreenShown(display, window);
    if (!shown) std::this_thread::sleep_for(kPollInterval);
  }
  const double startupMs =
      std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  if (!shown) {
    std::fprintf(stderr, "startup_benchmark: the first screen never completed\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }

  const CpuTime before = ReadCpuTime(pid);
  std::this_thread::sleep_for(kIdlePeriod);
  const CpuTime after = ReadCpuTime(pid);
  const double seconds = std::chrono::duration<double>(kIdlePeriod).count();
  const double idleTicksPercent =
      100.0 * static_cast<double>(after.ticks - before.ticks) / sysconf(_SC_CLK_TCK) / seconds;
  const double idlePercent =
      100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / seconds;
  const long peakRss = PeakRssKilobytes(pid);

  const int status = EndProgram(pid, display, window);
  XCloseDisplay(display);
  std::printf(
      "startup_ms %.1f idle_cpu_percent %.2f idle_cpu_percent_exact %.3f peak_rss_kb %ld "
      "exit_status %d\n",
      startupMs, idleTicksPercent, idlePercent, peakRss, status);
  return status == 0 ? 0 : 1;
}
