#include "desktop/desktop_session.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr Milliseconds kDesktopStartTimeout{60000};
constexpr Milliseconds kDesktopStopTimeout{10000};
// GNOME on Wayland's two monitors.
constexpr MonitorArea kLeftMonitor{0, 0, 1920, 1080};
constexpr MonitorArea kRightPrimaryMonitor{1920, 0, 1280, 1024};

// The installed kwin_wayland carries the capability to raise its own limits.
// Where this process's bounding set lacks it (a container), exec refuses such
// a file; a copy without the capability runs instead.
std::string KWinWayland(const std::string& folder) {
  const std::string installed = "/usr/bin/kwin_wayland";
  if (getxattr(installed.c_str(), "security.capability", nullptr, 0) <= 0 ||
      prctl(PR_CAPBSET_READ, CAP_SYS_RESOURCE) == 1) {
    return installed;
  }
  const std::string copy = folder + "/kwin_wayland";
  std::filesystem::copy_file(installed, copy);
  return copy;
}

// A command for the Wayland compositors to start once their Xwayland runs: it
// writes the variables the compositor gave it and its own process id to
// `folder`/session, then waits to be ended (mutter quits when it ends; KWin
// starts it in a process group of its own).
std::string WriteReporter(const std::string& folder) {
  const std::string path = folder + "/report-session";
  std::ofstream(path)
      << "#!/bin/sh\n"
      << "printf '%s\\n%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$WAYLAND_DISPLAY\" $$ >"
      << folder << "/session.new\n"
      << "mv " << folder << "/session.new " << folder << "/session\n"
      << "exec sleep infinity\n";
  chmod(path.c_str(), 0755);
  return path;
}

std::string Mode(const MonitorArea& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height);
}

// A monitor of mutter's headless session and how GNOME's settings keep it.
struct VirtualMonitor {
  MonitorArea area;
  int scale = 1;
  bool primary = false;
};
// GNOME on Wayland's two monitors, the right one primary.
const std::vector<VirtualMonitor> kTwoMonitors = {{kLeftMonitor}, {kRightPrimaryMonitor, 1, true}};
const std::vector<VirtualMonitor> kMonitorAt200Percent = {{{0, 0, 3840, 2160}, 2, true}};

// GNOME keeps the arrangement and the scale of the monitors that its settings
// make in the user's monitors.xml; mutter names its virtual monitors Meta-0,
// Meta-1, ... in the order of the command line.
void WriteMonitorsConfiguration(const std::string& home,
                                const std::vector<VirtualMonitor>& monitors) {
  std::string logical;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const MonitorArea& area = monitors[i].area;
    logical += "<logicalmonitor><x>" + std::to_string(area.x) + "</x><y>" + std::to_string(area.y) +
               "</y><scale>" + std::to_string(monitors[i].scale) + "</scale>" +
               (monitors[i].primary ? "<primary>yes</primary>" : "") +
               "<monitor><monitorspec><connector>Meta-" + std::to_string(i) +
               "</connector><vendor>MetaVendor</vendor><product>MetaVirtualMonitor</product>"
               "<serial>0x0" +
               std::to_string(i) + "</serial></monitorspec><mode><width>" +
               std::to_string(area.width) + "</width><height>" + std::to_string(area.height) +
               "</height><rate>60.000</rate></mode></monitor></logicalmonitor>";
  }
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/monitors.xml")
      << "<monitors version=\"2\"><configuration>" << logical << "</configuration></monitors>\n";
}

// mutter as a headless Wayland compositor with these monitors.
std::vector<std::string> MutterOnWayland(const std::string& folder,
                                         const std::vector<VirtualMonitor>& monitors) {
  WriteMonitorsConfiguration(folder, monitors);
  std::vector<std::string> command = {"mutter", "--wayland", "--headless"};
  for (const VirtualMonitor& monitor : monitors) {
    command.push_back("--virtual-monitor");
    command.push_back(Mode(monitor.area));
  }
  command.push_back("--");
  command.push_back(WriteReporter(folder));
  return command;
}

// KWin 6.7 sends Xwayland's XTest input through its eis plugin and asks the
// user whether the client may control the pointer and keyboard, which nobody
// answers in a headless session. Without the plugin XTest goes straight to
// Xwayland's clients, as under earlier KWins and mutter.
void WriteKWinConfiguration(const std::string& home) {
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/kwinrc") << "[Plugins]\neisEnabled=false\n";
}

std::vector<std::string> Command(DesktopKind kind, const std::string& folder) {
  switch (kind) {
    case DesktopKind::kGnomeX11:
    case DesktopKind::kGnomeX11At200Percent:
      return {"mutter", "--x11", "--replace"};
    case DesktopKind::kKdeX11:
      return {"kwin_x11", "--replace"};
    case DesktopKind::kGnomeWayland:
      return MutterOnWayland(folder, kTwoMonitors);
    case DesktopKind::kGnomeWaylandAt200Percent:
      return MutterOnWayland(folder, kMonitorAt200Percent);
    case DesktopKind::kKdeWayland:
      WriteKWinConfiguration(folder);
      return {KWinWayland(folder),
              "--virtual",
              "--xwayland",
              "--width",
              "1920",
              "--height",
              "1080",
              "--no-lockscreen",
              WriteReporter(folder)};
  }
  return {};
}

bool At200Percent(DesktopKind kind) {
  return kind == DesktopKind::kGnomeX11At200Percent ||
         kind == DesktopKind::kGnomeWaylandAt200Percent;
}

}  // namespace

bool MutterHasX11Mode() {
  static const bool has = [] {
    FILE* help = popen("mutter --help 2>/dev/null", "r");
    if (help == nullptr) return false;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, n);
    pclose(help);
    return text.find("--x11") != std::string::npos;
  }();
  return has;
}

DesktopSession::DesktopSession(DesktopKind kind) {
  char folder[] = "/tmp/noughtcross-desktop-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  runtime_ = folder_ + "/runtime";
  mkdir(runtime_.c_str(), 0700);
  Start(kind);
  if (authority_.empty()) {
    unsetenv("XAUTHORITY");
  } else {
    setenv("XAUTHORITY", authority_.c_str(), 1);
  }
  XClient x(display_);
  if (display_.empty() || !x.Connected() ||
      !WaitUntil([&] { return x.WindowManagerRunning(); }, kDesktopStartTimeout)) {
    display_.clear();
    return;
  }
  // Mutter names its primary monitor to Xwayland a moment after it has started.
  if (kind == DesktopKind::kGnomeWayland &&
      !WaitUntil([&] { return ReadPrimaryMonitor() == kRightPrimaryMonitor; },
                 kDesktopStartTimeout)) {
    display_.clear();
    return;
  }
  // With KWin's eis plugin off, Xwayland drops the first XTest event it gets
  // (KWin 6.7): a motion to where the pointer is, a second before the tests'.
  if (kind == DesktopKind::kKdeWayland) {
    Display* display = XOpenDisplay(display_.c_str());
    if (display != nullptr) {
      Window root, child;
      int x = 0, y = 0, windowX = 0, windowY = 0;
      unsigned int mask = 0;
      XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                    &mask);
      XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
      XCloseDisplay(display);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
  // What GNOME's settings daemon publishes at 200 %; the bare compositor publishes none.
  if (At200Percent(kind)) x.SetResources("Xft.dpi:\t192\n");
  primary_ = ReadPrimaryMonitor();
}

MonitorArea DesktopSession::ReadPrimaryMonitor() const {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return {};
  const Window root = DefaultRootWindow(display);
  MonitorArea area = {0, 0, DisplayWidth(display, DefaultScreen(display)),
                      DisplayHeight(display, DefaultScreen(display))};
  const RROutput primary = XRRGetOutputPrimary(display, root);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  XRROutputInfo* output = primary != 0 && resources != nullptr
                              ? XRRGetOutputInfo(display, resources, primary)
                              : nullptr;
  XRRCrtcInfo* crtc = output != nullptr && output->crtc != 0
                          ? XRRGetCrtcInfo(display, resources, output->crtc)
                          : nullptr;
  if (crtc != nullptr) {
    area = {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
    XRRFreeCrtcInfo(crtc);
  }
  if (output != nullptr) XRRFreeOutputInfo(output);
  if (resources != nullptr) XRRFreeScreenResources(resources);
  XCloseDisplay(display);
  return area;
}

void DesktopSession::Start(DesktopKind kind) {
  const bool wayland = kind == DesktopKind::kGnomeWayland || kind == DesktopKind::kKdeWayland ||
                       kind == DesktopKind::kGnomeWaylandAt200Percent;
  if (kind == DesktopKind::kGnomeX11At200Percent) {
    xvfb_ = std::make_unique<XvfbServer>(24, 3840, 2160);
    if (xvfb_->Name().empty()) return;
  } else if (!wayland) {
    xvfb_ = std::make_unique<XvfbServer>();
    if (xvfb_->Name().empty()) return;
  }
  // The folder of X sockets, which the system makes at boot: KWin will not
  // start Xwayland without it, where no X server has run since (a fresh /tmp).
  if (wayland && mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
  std::vector<std::string> command = {"dbus-run-session", "--"};
  for (std::string& word : Command(kind, folder_)) command.push_back(std::move(word));

  group_ = fork();
  if (group_ == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const std::string log = folder_ + "/log";
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    // No GPU: the compositors draw with Mesa's software renderer wherever they run.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    for (const char* name :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
      unsetenv(name);
    if (!wayland) setenv("DISPLAY", xvfb_->Name().c_str(), 1);
    // GNOME's own defaults for mutter, which its schemas override for the GNOME
    // desktop: in mutter 50 monitors laid out in logical pixels, and Xwayland's
    // clients drawing at the monitor's scale themselves.
    if (kind == DesktopKind::kGnomeWaylandAt200Percent) setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (group_ < 0) return;
  setpgid(group_, group_);

  if (!wayland) {
    display_ = xvfb_->Name();
    return;
  }
  // The compositor starts the reporter once Xwayland runs.
  std::ifstream session;
  if (!WaitUntil(
          [&] {
            session.open(folder_ + "/session");
            return session.is_open();
          },
          kDesktopStartTimeout, Milliseconds(50))) {
    return;
  }
  std::getline(session, display_);
  std::getline(session, authority_);
  std::getline(session, wayland_);
  session >> reporter_;
}

DesktopSession::~DesktopSession() {
  if (group_ > 0) {
    kill(-group_, SIGTERM);
    const bool ended =
        WaitUntil([&] { return waitpid(group_, nullptr, WNOHANG) == group_; }, kDesktopStopTimeout);
    // Whatever outlived the session's end (Xwayland, services the bus started).
    kill(-group_, SIGKILL);
    if (!ended) waitpid(group_, nullptr, 0);
  }
  if (reporter_ > 0) kill(reporter_, SIGKILL);
  xvfb_.reset();
  unsetenv("XAUTHORITY");
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::vector<EnvironmentChange> DesktopSession::Environment() const {
  const auto valueOrUnset = [](const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
  };
  return {{"DISPLAY", display_},
          {"XAUTHORITY", valueOrUnset(authority_)},
          {"WAYLAND_DISPLAY", valueOrUnset(wayland_)},
          {"XDG_RUNTIME_DIR", runtime_}};
}

std::vector<pid_t> DesktopSession::Processes() const {
  std::vector<pid_t> processes;
  if (xvfb_ != nullptr) processes.push_back(xvfb_->Pid());
  if (reporter_ > 0) processes.push_back(reporter_);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (group_ > 0 && getpgid(pid) == group_) processes.push_back(pid);
  }
  return processes;
}

std::string DesktopSession::Log() const {
  std::ifstream file(folder_ + "/log");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
