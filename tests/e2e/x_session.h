// The pieces the end-to-end tests drive the real program with: an Xvfb server
// of their own, the program as a child process, and an X client that finds
// its window, reads its pixels back and sends it pointer and key events.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using Milliseconds = std::chrono::milliseconds;

// The time the threads of these processes have spent ready to run but
// waiting for a CPU, in all (the kernel's schedstat), and the time a virtual
// machine's host took its CPUs away (steal in /proc/stat, which schedstat
// does not see): what a busy machine adds to their delays. A thread that has
// ended no longer counts.
Milliseconds TimeWaitingForCpu(const std::vector<pid_t>& pids);

// Polls `condition` every `interval` until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               Milliseconds interval = Milliseconds(10));

// An Xvfb of 1920x1080 (or `width` x `height`) at 24 bits (or `depth`) on a
// display number that Xvfb picks itself, reporting `dpi` dots per inch
// (0: Xvfb's own choice).
class XvfbServer {
 public:
  explicit XvfbServer(int depth = 24, int width = 1920, int height = 1080, int dpi = 0);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  // ":N", or empty when the server did not start.
  const std::string& Name() const { return name_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A window manager (fluxbox, in a home folder of its own) on an X server: it
// frames, places and focuses windows as on a desktop.
class WindowManager {
 public:
  explicit WindowManager(const std::string& displayName);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  // True once the manager has announced itself on the root window.
  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  std::string home_;
  bool running_ = false;
};

// Sends `window` the WM_PROTOCOLS message `protocol` (WM_DELETE_WINDOW,
// WM_TAKE_FOCUS, ...), as a window manager does; the caller flushes.
void SendWindowManagerProtocol(Display* display, Window window, const char* protocol);

// A display name on which no X server answers.
std::string UnusedDisplayName();

// The program under test. Each change sets (or, without a value, removes) one
// variable of the inherited environment. Standard error goes to a file. With a
// launcher (such as an emulator that becomes the program's process), the
// launcher runs with the program's path as its argument.
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;
class ProgramProcess {
 public:
  ProgramProcess(const std::string& path, const std::vector<EnvironmentChange>& changes,
                 const std::string& launcher = "");
  ~ProgramProcess();  // kills the program if it still runs
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status (128 + signal for a killed program), or nothing while it
  // still runs after `timeout`.
  std::optional<int> WaitForExit(Milliseconds timeout);
  std::string StandardError() const;

 private:
  pid_t pid_ = -1;
  std::string stderrPath_;
  std::optional<int> status_;
};

struct Colour {
  uint8_t red, green, blue;
  bool operator==(const Colour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colour& colour);

// The client area as read back from the X server.
// A rectangle of the client area as read back; At takes client-area
// coordinates.
struct Screenshot {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<Colour> pixels;
  Colour At(int x, int y) const { return pixels[(y - top) * width + (x - left)]; }
};

class XClient {
 public:
  explicit XClient(const std::string& displayName);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool Connected() const { return display_ != nullptr; }

  // A mapped top-level window of process `pid` whose title is exactly
  // `title`; None if none appears within `timeout`. The pid tells it from the
  // window of a program just ended, which the server may not have removed yet;
  // pid 0 takes any process's window (a program started by another). Looks
  // every `interval`.
  Window WaitForWindow(const std::string& title, pid_t pid, Milliseconds timeout,
                       Milliseconds interval = Milliseconds(10));
  std::string Title(Window window);
  pid_t WindowPid(Window window);
  // The widths of the window manager's frame around `window`, as it
  // announces them; all 0 without a window manager.
  struct Frame {
    long left = 0, right = 0, top = 0, bottom = 0;
  };
  Frame FrameExtents(Window window);
  // A window manager has announced itself on the root window.
  bool WindowManagerRunning();
  // The root window's RESOURCE_MANAGER property, as `xrdb` writes it (where a
  // desktop publishes Xft.dpi); none at all for no text.
  void SetResources(const std::optional<std::string>& text);
  // The 32-bit values of a property of `window` (of any type); empty when
  // it has none.
  std::vector<unsigned long> Property(Window window, const char* name, long count);
  std::string AtomName(unsigned long atom);
  // The window the window manager names active; None when none is.
  Window ActiveWindow();
  // What a taskbar or pager asks of the window manager: to make `window`
  // the active one, or to close it.
  void RequestActivation(Window window);
  void RequestClose(Window window);
  // What the window menu's "Fullscreen" asks of the window manager.
  void RequestFullScreen(Window window);
  // What a window manager does that makes `window` full screen whatever it
  // asks: puts it in the full-screen state and gives it the whole screen.
  void ForceFullScreen(Window window);
  // A plain top-level window of this client's own at (x, y) on the screen,
  // which stays until it is destroyed or the client disconnects.
  Window OpenWindow(int x, int y, int width, int height);
  void DestroyWindow(Window window);
  // Asks for `window` to be mapped; Viewable once it and all its ancestors
  // are.
  void MapWindow(Window window);
  bool Viewable(Window window);
  // Where the client area's top-left corner lies on the screen, and its size.
  void ClientOrigin(Window window, int& x, int& y);
  void ClientSize(Window window, int& width, int& height);
  // Empty when the window cannot be read (for instance once it is gone).
  Screenshot Capture(Window window, int width, int height) {
    return Capture(window, 0, 0, width, height);
  }
  Screenshot Capture(Window window, int left, int top, int width, int height);
  // Paints the whole window with its own background, as the server does
  // where a window shows before its owner draws; unchanged where it has none.
  void ClearToBackground(Window window);

  // Pointer and keys through XTest, as a person would use them.
  void MovePointer(Window window, int x, int y);
  void SetButton(int button, bool down);
  // Press and release with no time between them, as `xdotool click` sends.
  void Click(int button);
  void TapKey(KeySym key);
  void SetKey(KeySym key, bool down);
  // What a window manager sends when the close button is clicked.
  void SendDeleteWindow(Window window);
  // What a window manager does for a new window: gives it the keyboard focus.
  void GiveFocus(Window window);

 private:
  Window FindWindow(Window parent, const std::string& title, pid_t pid, int depth);

  Display* display_ = nullptr;
};
