// A whole desktop's window manager or compositor, headless and started by the
// test as the desktop's own session starts it, with a home folder of its own:
// on an Xvfb of its own (X11) or as the Wayland compositor with its own
// Xwayland, which is where the program runs. The desktops are one table
// (kDesktops): what each is, how its session starts it, how a person's
// requests reach it from outside the window, and what it cannot do.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/x_session.h"

// A monitor's place on the X screen.
struct MonitorArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const MonitorArea&) const = default;
};

// How a person's requests reach the window manager from outside the window
// (a pager's close, the window menu's full screen, a click on another
// window), and how the test makes them.
enum class DesktopControls {
  // Extended Window Manager Hints messages to the root window; XTest's
  // clicks pass through the window manager, which activates the window
  // clicked.
  kX11,
  // The same messages, which Xwayland's window manager in the compositor
  // takes; XTest's clicks reach Xwayland without passing the compositor,
  // which is what activates windows.
  kWaylandXTest,
  // sway's own commands (swaymsg), its seat's cursor included, with a
  // pointer device of the session's that lets the cursor's clicks reach
  // Xwayland: sway takes no close or activation request from an X11 pager,
  // and only its own input activates windows.
  kSway,
  // The wlroots protocols for foreign toplevels and a virtual pointer
  // (wlrctl): labwc takes no close request from an X11 pager, nor activates a
  // window that XTest clicks.
  kLabwc,
};

struct DesktopRow {
  const char* name;  // in the tests' names
  const char* id;    // on the benchmark's command line
  bool wayland;      // the session is a Wayland compositor with Xwayland
  // The session's command for sh, run on the desktop's own D-Bus session with
  // $HOME/bin first on its path; a Wayland compositor starts `report-session`
  // once its Xwayland runs.
  const char* session;
  // What the session reads besides (configuration in its home folder);
  // `home` is the session's home.
  void (*prepare)(const std::string& home) = nullptr;
  // The X screen of an X11 desktop, the dots per inch it reports (0: Xvfb's
  // own) and the root window's resource database as the desktop's settings
  // daemon leaves it (empty: none).
  int width = 1920, height = 1080, dpi = 0;
  const char* resources = "";
  // The primary monitor the session's configuration names, which the
  // compositor tells Xwayland a moment after it started (empty: whatever the
  // server names).
  MonitorArea primary{};
  DesktopControls controls = DesktopControls::kX11;
  // The compositor refuses to run as root: under root (as in CI) its session
  // runs as nobody, in a home and runtime folder of nobody's.
  bool refusesRoot = false;
  // Xwayland drops the first XTest event it gets (KWin 6.7 without its eis
  // plugin; Debian 14's Xwayland under labwc and sway): the session sends one
  // harmless event before the tests'.
  bool dropsFirstXTestEvent = false;
  // Why the desktop announces no allowed actions (_NET_WM_ALLOWED_ACTIONS)
  // for any X11 window; null where it does.
  const char* actionsUnannounced = nullptr;
  // Why the picker's squares cannot move the window here, as for every X11
  // program; null where they can.
  const char* pickerCannot = nullptr;
};

// The desktops the table runs on, in the order it runs them.
extern const DesktopRow kDesktops[10];
// GNOME on a 3840x2160 screen set to 200 %, which its settings daemon
// publishes as Xft.dpi 192, on X11 and on Wayland.
extern const DesktopRow kDesktopsAt200Percent[2];
// The row named `id` on the benchmark's command line; null for none.
const DesktopRow* DesktopWithId(const std::string& id);

// Whether the installed mutter offers its X11 mode, as its --help says:
// mutter 50 has none, and GNOME is a Wayland desktop only.
bool MutterHasX11Mode();

class DesktopSession {
 public:
  explicit DesktopSession(const DesktopRow& row);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const DesktopRow& Row() const { return row_; }
  // Why the session cannot start on this system (its window manager is not
  // installed, or has no X11 mode); empty where it can, and it starts only
  // then.
  std::string Unavailable() const;
  // The X display the program joins; empty when the desktop did not start.
  // While the session runs, this process's XAUTHORITY names the display's
  // authority file (unset when the server asks for none), so that the test's
  // own X clients connect too.
  const std::string& DisplayName() const { return display_; }
  // The session's variables, as a program started in it gets them: DISPLAY,
  // XAUTHORITY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
  std::vector<EnvironmentChange> Environment() const;
  // What the desktop's processes printed, for a failure message.
  std::string Log() const;
  // Every process of the session running now: the X server, the window
  // manager or compositor, its Xwayland and the services of its bus.
  std::vector<pid_t> Processes() const;
  // The primary monitor, which programs open on; the whole X screen where no
  // output is primary.
  MonitorArea PrimaryMonitor() const { return primary_; }

  // A person's requests, made the desktop's way (DesktopControls): close
  // `window` as a taskbar does, make it full screen as the window menu or
  // the desktop's binding does, make it the active window as a pager does.
  void Close(XClient& x, Window window);
  void MakeFullScreen(XClient& x, Window window);
  void Activate(XClient& x, Window window);
  // A zero-length left click at (x, y) of the window's client area that
  // passes through the desktop, which activates the window under it; false
  // where the test has no such click (GNOME and KDE on Wayland).
  bool ClickThroughDesktop(XClient& x, Window window, int clientX, int clientY);
  // Why the test cannot tell whether a click through the desktop plays on
  // the inactive window (without wlrctl under labwc, or without the tests'
  // pointer device under sway); null
  // where it can, or where it knows that such a click is ignored.
  const char* ClickThroughDesktopMissing() const;

 private:
  void Start();
  // Gives the compositor's seat a pointer device that lasts the session
  // (tests/desktop/seat_pointer); true once the compositor has it.
  bool StartSeatPointer();
  // The primary monitor as the X server names it.
  MonitorArea ReadPrimaryMonitor() const;
  // Runs a command of the compositor's own tools in the session; true when
  // it succeeded.
  bool RunInSession(const std::vector<std::string>& command) const;

  const DesktopRow& row_;
  std::string folder_;  // home, runtime folder and log of the session
  std::unique_ptr<XvfbServer> xvfb_;
  pid_t group_ = -1;        // the session's process group
  pid_t reporter_ = -1;     // what a Wayland compositor started (report-session)
  pid_t seatPointer_ = -1;  // tests/desktop/seat_pointer, under sway
  std::string runtime_;     // XDG_RUNTIME_DIR
  std::string display_, authority_, wayland_, swaySocket_;
  MonitorArea primary_;
};
