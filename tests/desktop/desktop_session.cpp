#include "desktop/desktop_session.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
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
constexpr Milliseconds kCommandTimeout{10000};
// GNOME on Wayland's two monitors.
constexpr MonitorArea kLeftMonitor{0, 0, 1920, 1080};
constexpr MonitorArea kRightPrimaryMonitor{1920, 0, 1280, 1024};

void WriteExecutable(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
  chmod(path.c_str(), 0755);
}

// What a Wayland compositor starts once its Xwayland runs: it writes the
// variables the compositor gave it and its own process id to $HOME/session,
// then waits to be ended (mutter quits when it ends; KWin starts it in a
// process group of its own).
void WriteReporter(const std::string& home) {
  WriteExecutable(home + "/bin/report-session",
                  "#!/bin/sh\n"
                  "printf '%s\\n%s\\n%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" "
                  "\"$WAYLAND_DISPLAY\" \"$SWAYSOCK\" $$ >\"$HOME/session.new\"\n"
                  "mv \"$HOME/session.new\" \"$HOME/session\"\n"
                  "exec sleep infinity\n");
}

// A monitor of mutter's headless session and how GNOME's settings keep it.
struct VirtualMonitor {
  MonitorArea area;
  int scale = 1;
  bool primary = false;
};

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

// GNOME on Wayland's two monitors, the right one primary.
void WriteTwoMonitors(const std::string& home) {
  WriteMonitorsConfiguration(home, {{kLeftMonitor}, {kRightPrimaryMonitor, 1, true}});
}

void WriteMonitorAt200Percent(const std::string& home) {
  WriteMonitorsConfiguration(home, {{{0, 0, 3840, 2160}, 2, true}});
}

// KWin 6.7 sends Xwayland's XTest input through its eis plugin and asks the
// user whether the client may control the pointer and keyboard, which nobody
// answers in a headless session. Without the plugin XTest goes straight to
// Xwayland's clients, as under earlier KWins and mutter.
void WriteKWinConfiguration(const std::string& home) {
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/kwinrc") << "[Plugins]\neisEnabled=false\n";
}

// KWin's configuration, and the installed kwin_wayland, which carries the
// capability to raise its own limits.
// Where this process's bounding set lacks it (a container), exec refuses such
// a file; a copy without the capability, first on the session's path, runs
// instead.
void PrepareKWinWayland(const std::string& home) {
  WriteKWinConfiguration(home);
  const std::string installed = "/usr/bin/kwin_wayland";
  if (getxattr(installed.c_str(), "security.capability", nullptr, 0) <= 0 ||
      prctl(PR_CAPBSET_READ, CAP_SYS_RESOURCE) == 1) {
    return;
  }
  std::filesystem::create_directories(home + "/bin");
  std::filesystem::copy_file(installed, home + "/bin/kwin_wayland");
}

// The user's sway configuration as a session starts with it: Debian's own,
// on the headless output of the screen's size, and the reporter. Run as
// nobody, Xwayland lets the test's clients of root in too.
void WriteSwayConfiguration(const std::string& home) {
  std::filesystem::create_directories(home + "/.config/sway");
  std::ofstream(home + "/.config/sway/config")
      << "include /etc/sway/config\n"
         "output HEADLESS-1 mode 1920x1080\n"
         "exec sh -c 'xhost +si:localuser:root && exec report-session'\n";
}

}  // namespace

constexpr const char* kWlrootsAnnouncesNoActions =
    "wlroots' X11 window manager announces no allowed actions for any window";

// The wlroots compositors run on wlroots' headless backend, drawing with its
// software renderer, with no input devices but those the test makes.
const DesktopRow kDesktops[10] = {
    {.name = "GnomeX11",
     .id = "gnome-x11",
     .wayland = false,
     .session = "exec mutter --x11 --replace"},
    {.name = "GnomeWayland",
     .id = "gnome-wayland",
     .wayland = true,
     .session = "exec mutter --wayland --headless --virtual-monitor 1920x1080 "
                "--virtual-monitor 1280x1024 -- report-session",
     .prepare = WriteTwoMonitors,
     .primary = kRightPrimaryMonitor,
     .controls = DesktopControls::kWaylandXTest},
    {.name = "KdeX11", .id = "kde-x11", .wayland = false, .session = "exec kwin_x11 --replace"},
    {.name = "KdeWayland",
     .id = "kde-wayland",
     .wayland = true,
     .session = "exec kwin_wayland --virtual --xwayland --width 1920 --height 1080 "
                "--no-lockscreen report-session",
     .prepare = PrepareKWinWayland,
     .controls = DesktopControls::kWaylandXTest,
     .dropsFirstXTestEvent = true},
    // Xfce's session starts its settings daemon beside the window manager.
    {.name = "Xfce",
     .id = "xfce",
     .wayland = false,
     .session = "xfsettingsd --no-daemon & exec xfwm4 --replace"},
    // MATE's settings daemon reckons the Xft.dpi it publishes from the
    // display's size in millimetres.
    {.name = "Mate",
     .id = "mate",
     .wayland = false,
     .session = "mate-settings-daemon & exec marco --replace",
     .dpi = 96},
    // Cinnamon's own session runs muffin's X11 backend; muffin by itself
    // guesses the session's type, and muffin 6 at times fails to.
    {.name = "Cinnamon",
     .id = "cinnamon",
     .wayland = false,
     .session = "exec muffin --x11 --replace"},
    // LXDE's and LXQt's sessions both run openbox.
    {.name = "Openbox", .id = "openbox", .wayland = false, .session = "exec openbox --replace"},
    {.name = "Labwc",
     .id = "labwc",
     .wayland = true,
     .session = "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "
                "exec labwc -s report-session",
     .controls = DesktopControls::kLabwc,
     .dropsFirstXTestEvent = true,
     .actionsUnannounced = kWlrootsAnnouncesNoActions},
    {.name = "Sway",
     .id = "sway",
     .wayland = true,
     .session = "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman exec sway",
     .prepare = WriteSwayConfiguration,
     .controls = DesktopControls::kSway,
     .refusesRoot = true,
     .dropsFirstXTestEvent = true,
     .actionsUnannounced = kWlrootsAnnouncesNoActions,
     .pickerCannot = "sway puts an X11 window where it likes, not where the window asks"},
};

// GNOME's own defaults for mutter, which its schemas override for the GNOME
// desktop: in mutter 50 monitors laid out in logical pixels, and Xwayland's
// clients drawing at the monitor's scale themselves.
const DesktopRow kDesktopsAt200Percent[2] = {
    {.name = "GnomeX11At200Percent",
     .id = "gnome-x11-200",
     .wayland = false,
     .session = "exec mutter --x11 --replace",
     .width = 3840,
     .height = 2160,
     .resources = "Xft.dpi:\t192\n"},
    {.name = "GnomeWaylandAt200Percent",
     .id = "gnome-wayland-200",
     .wayland = true,
     .session = "XDG_CURRENT_DESKTOP=GNOME exec mutter --wayland --headless --virtual-monitor "
                "3840x2160 -- report-session",
     .prepare = WriteMonitorAt200Percent,
     .resources = "Xft.dpi:\t192\n",
     .controls = DesktopControls::kWaylandXTest},
};

const DesktopRow* DesktopWithId(const std::string& id) {
  for (const DesktopRow& row : kDesktops) {
    if (id == row.id) return &row;
  }
  for (const DesktopRow& row : kDesktopsAt200Percent) {
    if (id == row.id) return &row;
  }
  return nullptr;
}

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

namespace {

bool OnPath(const std::string& program) {
  const char* path = getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t start = 0;;) {
    const size_t end = folders.find(':', start);
    if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

}  // namespace

// The program the session's command ends in.
std::string DesktopSession::Unavailable() const {
  const std::string session = row_.session;
  const size_t exec = session.rfind("exec ");
  const std::string program =
      exec == std::string::npos ? ""
                                : session.substr(exec + 5, session.find(' ', exec + 5) - exec - 5);
  if (!program.empty() && !OnPath(program)) {
    return program + " is not installed: this release has none";
  }
  if (session.find("mutter --x11") != std::string::npos && !MutterHasX11Mode()) {
    return "mutter has no X11 mode: GNOME runs on Wayland only";
  }
  return "";
}

DesktopSession::DesktopSession(const DesktopRow& row) : row_(row) {
  if (!Unavailable().empty()) return;
  char folder[] = "/tmp/noughtcross-desktop-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  runtime_ = folder_ + "/runtime";
  mkdir(runtime_.c_str(), 0700);
  Start();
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
  // A window manager may announce itself before it takes map requests:
  // openbox drops those that come meanwhile, and a window then stays unmapped.
  // The session is ready once the manager has mapped a window of the test's,
  // asked again every half second until it has.
  const Window probe = x.OpenWindow(0, 0, 100, 100);
  const bool mapped = WaitUntil(
      [&] {
        if (x.Viewable(probe)) return true;
        x.MapWindow(probe);
        return false;
      },
      kDesktopStartTimeout, Milliseconds(500));
  x.DestroyWindow(probe);
  if (!mapped) {
    std::ofstream(folder_ + "/log", std::ios::app) << "the window manager mapped no window\n";
    display_.clear();
    return;
  }
  if (row_.primary != MonitorArea{} &&
      !WaitUntil([&] { return ReadPrimaryMonitor() == row_.primary; }, kDesktopStartTimeout)) {
    display_.clear();
    return;
  }
#ifdef SEAT_POINTER_PATH
  if (row_.controls == DesktopControls::kSway) {
    if (!StartSeatPointer()) {
      std::ofstream(folder_ + "/log", std::ios::app) << "the seat got no pointer device\n";
      display_.clear();
      return;
    }
  }
#endif
  // Xwayland drops the first XTest event it gets under KWin 6.7 with its eis
  // plugin off and, in Debian 14, under labwc and sway: a motion to where the
  // pointer is, a second before the tests'.
  if (row_.dropsFirstXTestEvent) {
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
  // What the desktop's settings daemon publishes; the bare compositors publish none.
  if (*row_.resources != '\0') x.SetResources(row_.resources);
  primary_ = ReadPrimaryMonitor();
}

#ifdef SEAT_POINTER_PATH
bool DesktopSession::StartSeatPointer() {
  const std::string ready = folder_ + "/seat-pointer";
  seatPointer_ = fork();
  if (seatPointer_ == 0) {
    const int readyFd = open(ready.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int logFd = open((folder_ + "/log").c_str(), O_WRONLY | O_APPEND);
    dup2(readyFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("WAYLAND_DISPLAY", wayland_.c_str(), 1);
    execl(SEAT_POINTER_PATH, SEAT_POINTER_PATH, nullptr);
    _exit(127);
  }
  return seatPointer_ > 0 && WaitUntil(
                                 [&] {
                                   std::string line;
                                   std::getline(std::ifstream(ready), line);
                                   return line == "ready";
                                 },
                                 kCommandTimeout, Milliseconds(20));
}
#endif

// Opens its own connection on each call and narrows the answer step by step: output, then its
// CRTC, then that CRTC's rectangle. Where a step yields nothing, the whole screen remains. With
// the two monitors side by side that is {0, 0, 3200, 1080}, which differs from {1920, 0, 1280,
// 1024}, so the constructor keeps waiting until a primary is named.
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
  // An output that is switched off has no CRTC and so no place on the screen.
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

void DesktopSession::Start() {
  if (!row_.wayland) {
    xvfb_ = std::make_unique<XvfbServer>(24, row_.width, row_.height, row_.dpi);
    if (xvfb_->Name().empty()) return;
  }
  // The folder of X sockets, which the system makes at boot: KWin will not
  // start Xwayland without it, where no X server has run since (a fresh /tmp).
  if (row_.wayland && mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
  WriteReporter(folder_);
  if (row_.prepare != nullptr) row_.prepare(folder_);
  std::vector<std::string> command = {"dbus-run-session", "--", "sh", "-c", row_.session};
  const bool asNobody = row_.refusesRoot && getuid() == 0;
  const passwd* nobody = asNobody ? getpwnam("nobody") : nullptr;
  if (asNobody) {
    if (nobody == nullptr) return;
    // Xwayland's socket folder, which a server of root's may have made first
    // (mode 0755 where wlroots made it), is everyone's.
    chmod("/tmp/.X11-unix", 01777);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
    }
    chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid);
  }

  group_ = fork();
  if (group_ == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const std::string log = folder_ + "/log";
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    if (nobody != nullptr && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                              setuid(nobody->pw_uid) != 0)) {
      _exit(126);
    }
    // Changing the user cleared the signal on the test's death.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    // No GPU: the compositors draw with Mesa's software renderer wherever they run.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* path = getenv("PATH");
    setenv("PATH", (folder_ + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    for (const char* name :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"})
      unsetenv(name);
    if (!row_.wayland) setenv("DISPLAY", xvfb_->Name().c_str(), 1);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (group_ < 0) return;
  setpgid(group_, group_);

  if (!row_.wayland) {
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
  std::getline(session, swaySocket_);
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
  if (seatPointer_ > 0) {
    kill(seatPointer_, SIGKILL);
    waitpid(seatPointer_, nullptr, 0);
  }
  xvfb_.reset();
  unsetenv("XAUTHORITY");
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::vector<EnvironmentChange> DesktopSession::Environment() const {
  // Keeps "not set" apart from "set to nothing": on X11 XAUTHORITY and WAYLAND_DISPLAY come out as
  // nullopt.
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
  // With an error code, an unreadable /proc gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    // A process that ended since the listing gives -1, which cannot equal a positive group_.
    if (group_ > 0 && getpgid(pid) == group_) processes.push_back(pid);
  }
  return processes;
}

// May be called while the session still writes; a log that does not exist reads as an empty
// string.
std::string DesktopSession::Log() const {
  std::ifstream file(folder_ + "/log");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool DesktopSession::RunInSession(const std::vector<std::string>& command) const {
  const pid_t pid = fork();
  if (pid == 0) {
    const int logFd = open((folder_ + "/log").c_str(), O_WRONLY | O_APPEND);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("WAYLAND_DISPLAY", wayland_.c_str(), 1);
    setenv("SWAYSOCK", swaySocket_.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 ||
      !WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kCommandTimeout)) {
    if (pid > 0) kill(pid, SIGKILL);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// sway's criteria name an Xwayland window by its X11 id.
std::string SwayWindow(Window window) {
  return "[id=" + std::to_string(window) + "] ";
}

// wlrctl matches foreign toplevels by their title.
std::string LabwcWindow(XClient& x, Window window) {
  return "title:" + x.Title(window);
}

}  // namespace

void DesktopSession::Close(XClient& x, Window window) {
  switch (row_.controls) {
    case DesktopControls::kX11:
    case DesktopControls::kWaylandXTest:
      x.RequestClose(window);
      break;
    case DesktopControls::kSway:
      RunInSession({"swaymsg", SwayWindow(window) + "kill"});
      break;
    case DesktopControls::kLabwc:
      RunInSession({"wlrctl", "toplevel", "close", LabwcWindow(x, window)});
      break;
  }
}

void DesktopSession::MakeFullScreen(XClient& x, Window window) {
  switch (row_.controls) {
    case DesktopControls::kX11:
    case DesktopControls::kWaylandXTest:
      x.RequestFullScreen(window);
      break;
    // As sway's binding ($mod+f) does.
    case DesktopControls::kSway:
      RunInSession({"swaymsg", SwayWindow(window) + "fullscreen enable"});
      break;
    case DesktopControls::kLabwc:
      RunInSession({"wlrctl", "toplevel", "fullscreen", LabwcWindow(x, window)});
      break;
  }
}

void DesktopSession::Activate(XClient& x, Window window) {
  switch (row_.controls) {
    case DesktopControls::kX11:
    case DesktopControls::kWaylandXTest:
      x.RequestActivation(window);
      break;
    case DesktopControls::kSway:
      RunInSession({"swaymsg", SwayWindow(window) + "focus"});
      break;
    case DesktopControls::kLabwc:
      RunInSession({"wlrctl", "toplevel", "focus", LabwcWindow(x, window)});
      break;
  }
}

const char* DesktopSession::ClickThroughDesktopMissing() const {
#ifndef SEAT_POINTER_PATH
  if (row_.controls == DesktopControls::kSway) {
    return "no pointer device for sway's seat: the tests were built without libwayland-client";
  }
#endif
  if (row_.controls == DesktopControls::kLabwc && !OnPath("wlrctl")) {
    return "no virtual pointer: this release has no wlrctl";
  }
  return nullptr;
}

bool DesktopSession::ClickThroughDesktop(XClient& x, Window window, int clientX, int clientY) {
  int originX = 0, originY = 0;
  x.ClientOrigin(window, originX, originY);
  const std::string screenX = std::to_string(originX + clientX);
  const std::string screenY = std::to_string(originY + clientY);
  switch (row_.controls) {
    case DesktopControls::kX11:
      x.MovePointer(window, clientX, clientY);
      x.Click(1);
      return true;
    case DesktopControls::kWaylandXTest:
      return false;
    // The seat's cursor, which the session's pointer device lets reach
    // Xwayland: the click passes through sway as a person's does.
    case DesktopControls::kSway:
      return RunInSession({"swaymsg", "seat seat0 cursor set " + screenX + " " + screenY}) &&
             RunInSession({"swaymsg", "seat seat0 cursor press button1"}) &&
             RunInSession({"swaymsg", "seat seat0 cursor release button1"});
    // The virtual pointer moves by steps: to the screen's corner first.
    case DesktopControls::kLabwc:
      return RunInSession({"wlrctl", "pointer", "move", "-100000", "-100000"}) &&
             RunInSession({"wlrctl", "pointer", "move", screenX, screenY}) &&
             RunInSession({"wlrctl", "pointer", "click", "left"});
  }
  return false;
}
