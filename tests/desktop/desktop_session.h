// A whole desktop's window manager and compositor, headless and started by
// the test: GNOME's and KDE's, each on an Xvfb of its own (X11) or as the
// Wayland compositor with its own Xwayland, which is where the program runs.
// GNOME on Wayland has two monitors, as a laptop with an external screen: a
// 1920x1080 one on the left and a 1280x1024 one on its right, made primary.
// Where mutter has no X11 mode (mutter 50), GNOME runs on Wayland only.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/x_session.h"

// The two at 200 %: GNOME on a 3840x2160 screen set to 200 %, which its
// settings daemon publishes as Xft.dpi 192, on X11 and on Wayland.
enum class DesktopKind {
  kGnomeX11,
  kGnomeWayland,
  kKdeX11,
  kKdeWayland,
  kGnomeX11At200Percent,
  kGnomeWaylandAt200Percent
};

// Whether the installed mutter offers its X11 mode, as its --help says:
// mutter 50 has none, and GNOME is a Wayland desktop only.
bool MutterHasX11Mode();

// A monitor's place on the X screen.
struct MonitorArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const MonitorArea&) const = default;
};

class DesktopSession {
 public:
  explicit DesktopSession(DesktopKind kind);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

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

 private:
  void Start(DesktopKind kind);
  // The primary monitor as the X server names it.
  MonitorArea ReadPrimaryMonitor() const;

  std::string folder_;  // home, runtime folder and log of the session
  std::unique_ptr<XvfbServer> xvfb_;
  pid_t group_ = -1;     // the session's process group
  pid_t reporter_ = -1;  // what a Wayland compositor started (see WriteReporter)
  std::string runtime_;  // XDG_RUNTIME_DIR
  std::string display_, authority_, wayland_;
  MonitorArea primary_;
};
