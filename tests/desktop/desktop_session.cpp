/*
 * Runs a whole desktop as child processes and takes it down again. The constructor makes a private
 * folder, has Start launch the compositor or window manager under its own D-Bus session, then
 * waits until a window manager answers on the display. An empty display_ is the one sign of
 * failure, and the log stays readable until destruction. Start forks the session into its own
 * process group, which the destructor signals and Processes searches for. On X11 the display comes
 * from Xvfb; on Wayland a script started by the compositor reports it through a file in the
 * folder.
 */
#include "desktop/desktop_session.h"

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

namespace {

// Bounds each wait by itself: a GNOME Wayland start waits in turn for the reporter, the window
// manager and the primary monitor.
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
  // Called with size 0, getxattr returns the attribute's length, so zero or less means there is no
  // capability to refuse.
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
  // The file appears under its final name by a rename within one folder, so a reader that can open
  // it finds all four lines. `exec` keeps the shell's process id, so the `$$` written earlier is
  // the id of the sleep.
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

// GNOME keeps the arrangement of the monitors that its settings make in the
// user's monitors.xml: here the second monitor, right of the first, primary.
void WriteMonitorsConfiguration(const std::string& home) {
  // The area equal to kRightPrimaryMonitor gets the primary element, so exactly one of the two
  // monitors below has it.
  const auto monitor = [](const char* connector, const char* serial, const MonitorArea& area) {
    return std::string("<logicalmonitor><x>") + std::to_string(area.x) + "</x><y>" +
           std::to_string(area.y) + "</y><scale>1</scale>" +
           (area == kRightPrimaryMonitor ? "<primary>yes</primary>" : "") +
           "<monitor><monitorspec><connector>" + connector +
           "</connector><vendor>MetaVendor</vendor><product>MetaVirtualMonitor</product><serial>" +
           serial + "</serial></monitorspec><mode><width>" + std::to_string(area.width) +
           "</width><height>" + std::to_string(area.height) +
           "</height><rate>60.000</rate></mode></monitor></logicalmonitor>";
  };
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/monitors.xml")
      << "<monitors version=\"2\"><configuration>" << monitor("Meta-0", "0x00", kLeftMonitor)
      << monitor("Meta-1", "0x01", kRightPrimaryMonitor) << "</configuration></monitors>\n";
}

// Besides choosing the words, this writes the files they depend on into `folder`, so it has to run
// before the command does. Start makes the same folder the session's HOME, where mutter looks for
// .config/monitors.xml.
std::vector<std::string> Command(DesktopKind kind, const std::string& folder) {
  switch (kind) {
    case DesktopKind::kGnomeX11:
    case DesktopKind::kGnomeX11At200Percent:
      return {"mutter", "--x11", "--replace"};
    case DesktopKind::kKdeX11:
      return {"kwin_x11", "--replace"};
    case DesktopKind::kGnomeWayland:
      WriteMonitorsConfiguration(folder);
      return {"mutter",
              "--wayland",
              "--headless",
              "--virtual-monitor",
              Mode(kLeftMonitor),
              "--virtual-monitor",
              Mode(kRightPrimaryMonitor),
              "--",
              WriteReporter(folder)};
    case DesktopKind::kKdeWayland:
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

}  // namespace

DesktopSession::DesktopSession(DesktopKind kind) {
  char folder[] = "/tmp/noughtcross-desktop-XXXXXX";
  // On failure folder_ stays empty, and the destructor then removes nothing.
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  runtime_ = folder_ + "/runtime";
  mkdir(runtime_.c_str(), 0700);
  Start(kind);
  // Xlib reads XAUTHORITY when it connects, so this comes before the first XClient. The variable
  // belongs to the whole process.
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
  primary_ = ReadPrimaryMonitor();
}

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

void DesktopSession::Start(DesktopKind kind) {
  const bool wayland = kind == DesktopKind::kGnomeWayland || kind == DesktopKind::kKdeWayland;
  if (kind == DesktopKind::kGnomeX11At200Percent) {
    xvfb_ = std::make_unique<XvfbServer>(24, 3840, 2160);
    if (xvfb_->Name().empty()) return;
    XClient(xvfb_->Name()).SetResources("Xft.dpi:\t192\n");
  } else if (!wayland) {
    xvfb_ = std::make_unique<XvfbServer>();
    if (xvfb_->Name().empty()) return;
  }
  std::vector<std::string> command = {"dbus-run-session", "--"};
  // Runs in the parent, so the script and settings exist before the fork.
  for (std::string& word : Command(kind, folder_)) command.push_back(std::move(word));

  group_ = fork();
  if (group_ == 0) {
    // Parent and child both set the group: whichever runs first, it exists before the parent can
    // signal it.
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
    // Variables inherited from the tester's own desktop would let the session attach to that one.
    for (const char* name :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
      unsetenv(name);
    if (!wayland) setenv("DISPLAY", xvfb_->Name().c_str(), 1);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec fails; _exit skips the exit handlers and buffered output copied from
    // the test process.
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
  // A successful open clears the fail state left by earlier attempts, so one stream serves all the
  // polling.
  if (!WaitUntil(
          [&] {
            session.open(folder_ + "/session");
            return session.is_open();
          },
          kDesktopStartTimeout, Milliseconds(50))) {
    return;
  }
  // The order is that of the reporter's printf. An unset variable still takes up an empty line, so
  // later values keep their places.
  std::getline(session, display_);
  std::getline(session, authority_);
  std::getline(session, wayland_);
  session >> reporter_;
}

DesktopSession::~DesktopSession() {
  if (group_ > 0) {
    // The negative id addresses the whole group. WNOHANG lets the wait poll, and the call that
    // sees the end also reaps the leader.
    kill(-group_, SIGTERM);
    const bool ended =
        WaitUntil([&] { return waitpid(group_, nullptr, WNOHANG) == group_; }, kDesktopStopTimeout);
    // Whatever outlived the session's end (Xwayland, services the bus started).
    kill(-group_, SIGKILL);
    // Only an unreaped leader is waited for here; after SIGKILL the blocking wait ends.
    if (!ended) waitpid(group_, nullptr, 0);
  }
  // Under KWin the reporter has its own group, which the signals above do not reach.
  if (reporter_ > 0) kill(reporter_, SIGKILL);
  xvfb_.reset();
  unsetenv("XAUTHORITY");
  // Comes last, once the processes that use the folder have been signalled.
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
