/*
 * Runs a real X display for the tests and acts on it from outside the program under test. The
 * server, the window manager and the program are forked child processes, each ended and reaped by
 * the object that started it. The server's display name ties them together: it exists once Xvfb
 * listens, and the manager, the program and the Xlib client connect by it. The client finds a
 * window by polling the window tree, reads its properties and pixels, and sends input through
 * XTest. Xlib buffers requests, so methods that only send end with a flush, or with a sync where
 * the server must have acted before the caller goes on.
 */
#include "e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Windows vanish while the tests look at them (the program ends); Xlib's
// default handler would end the test process.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib ignores this value. Returning at all lets the failed call carry on and report through its
  // own result, such as zero or null, which the callers check.
  return 0;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Reads the display number Xvfb writes to its -displayfd pipe once it listens.
std::string ReadDisplayNumber(int fd, Milliseconds timeout) {
  std::string number;
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Waiting in slices of 100 ms brings the loop back to its deadline even when nothing arrives.
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char c;
    // End of file means the server died before finishing its line. It can only be seen if the
    // caller has closed its own copy of the pipe's write end.
    if (read(fd, &c, 1) != 1) break;
    // Only the newline completes the number: "9", "9", newline gives "99", while digits cut short
    // by the deadline are dropped.
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

// The 32-bit values of a window property of the given type; empty when the
// window has no such property.
std::vector<unsigned long> PropertyValues(Display* display, Window window, const char* name,
                                          Atom type, long count) {
  Atom actualType;
  int format;
  unsigned long got, remaining;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, type,
                         &actualType, &format, &got, &remaining, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands over format 32 data as an array of C longs, 8 bytes each on a 64-bit machine, so
    // the items must not be read as 32-bit integers.
    const auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + got);
  }
  // The buffer may be allocated even when it holds no items or another format, so it is freed
  // outside the check above.
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace

// Tests the condition at least once, even with a zero timeout, and once more after the last sleep.
// With a timeout of 100 ms and an interval of 30 ms it looks at about 0, 30, 60, 90 and 120 ms,
// then gives up.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               Milliseconds interval) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
}

// The pipe carries both the display number the server picked and the news that it is listening.
// The name stays empty if any step fails, which is how callers detect a failed start.
XvfbServer::XvfbServer(int depth, int width, int height, int dpi) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A test process that is killed (say, by a timeout) takes its server along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // The write end has no close-on-exec flag, so it stays open in Xvfb under this same number.
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                          screen, "-nolisten",  "tcp", "-noreset"};
    if (dpi > 0) arguments.insert(arguments.end(), {"-dpi", std::to_string(dpi)});
    // A client under qemu-user of the other byte order shares its pixels with
    // this machine's server in its own order, which the server reads in its
    // own: scripts/test.sh --arch asks for a server without shared memory.
    if (getenv("NC_XVFB_WITHOUT_MIT_SHM") != nullptr) {
      arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
    }
    // These pointers lead into the strings of `arguments`, so that vector must be complete before
    // this point. The null ends the list for execvp.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp("Xvfb", argv.data());
    // Reached only when exec fails. _exit skips the exit handlers and stream buffers that the
    // child copied from the test process.
    _exit(127);
  }
  // Without this the parent would hold the pipe open itself and never see end of file from a
  // server that died.
  close(pipeFds[1]);
  if (pid_ > 0) {
    const std::string number = ReadDisplayNumber(pipeFds[0], Milliseconds(20000));
    if (!number.empty()) name_ = ":" + number;
  }
  close(pipeFds[0]);
}

XvfbServer::~XvfbServer() {
  // A failed fork leaves -1 here, and kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// Gives fluxbox a throwaway home directory, starts it, and returns once it has announced itself on
// the root window or 20 seconds have passed.
WindowManager::WindowManager(const std::string& displayName) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char home[] = "/tmp/noughtcross-e2e-wm-XXXXXX";
  if (mkdtemp(home) == nullptr) return;
  home_ = home;
  // No wallpaper: fluxbox's wallpaper helper, finding no setter it accepts,
  // pops up a message window centred over the game's. The overlay alone loses
  // a race with the default style now and then, so a helper that does nothing
  // comes first on fluxbox's path.
  mkdir((home_ + "/.fluxbox").c_str(), 0700);
  // The temporary stream is destroyed at the end of the statement, so the file is complete on disk
  // before fluxbox starts.
  std::ofstream(home_ + "/.fluxbox/overlay") << "background: none\n";
  mkdir((home_ + "/bin").c_str(), 0700);
  const std::string setter = home_ + "/bin/fbsetbg";
  std::ofstream(setter) << "#!/bin/sh\n";
  // A file made by ofstream has no execute permission, and the path search would pass over it.
  chmod(setter.c_str(), 0755);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    setenv("DISPLAY", displayName.c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
    const char* path = getenv("PATH");
    setenv("PATH", (home_ + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    execlp("fluxbox", "fluxbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  XClient x(displayName);
  // The order matters: the root window is queried only after the fork and the connection have
  // succeeded.
  running_ = pid_ > 0 && x.Connected() &&
             WaitUntil([&] { return x.WindowManagerRunning(); }, Milliseconds(20000));
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    // Not SIGTERM: fluxbox's handler for it can deadlock inside Xlib when the
    // signal lands during a round trip, and the wait below would never end.
    kill(pid_, SIGKILL);
    // The manager must be gone before its home is removed, or it could still write there.
    waitpid(pid_, nullptr, 0);
  }
  if (!home_.empty()) std::system(("rm -rf '" + home_ + "'").c_str());
}

// Counts up from 50 until neither the socket nor the lock file exists: for 50 these are
// /tmp/.X11-unix/X50 and /tmp/.X50-lock. Nothing reserves the number it returns.
std::string UnusedDisplayName() {
  for (int number = 50;; ++number) {
    const std::string n = std::to_string(number);
    if (!PathExists("/tmp/.X11-unix/X" + n) && !PathExists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

// Standard error goes to a temporary file instead of a pipe, so the program cannot block on a full
// pipe and nobody has to drain it while it runs.
ProgramProcess::ProgramProcess(const std::string& path,
                               const std::vector<EnvironmentChange>& changes,
                               const std::string& launcher) {
  char stderrPath[] = "/tmp/noughtcross-e2e-stderr-XXXXXX";
  const int stderrFd = mkstemp(stderrPath);
  stderrPath_ = stderrPath;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Applied in the child only, so the test's own environment stays as it was. A change without a
    // value removes the variable, which differs from setting it to an empty string.
    for (const auto& [name, value] : changes) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    dup2(stderrFd, STDERR_FILENO);
    if (launcher.empty()) {
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    } else {
      // The launcher gets the program's path as its one argument. execl does not search PATH, so
      // the launcher must itself be given as a path.
      execl(launcher.c_str(), launcher.c_str(), path.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(stderrFd);
}

ProgramProcess::~ProgramProcess() {
  // Once a status is stored the process has been reaped and its number may belong to another one,
  // so it must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(stderrPath_.c_str());
}

// An empty result means the program still runs after the timeout, or never started. The status is
// kept, since a process can be reaped only once and later calls need the same answer.
std::optional<int> ProgramProcess::WaitForExit(Milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  WaitUntil(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        // Follows the shell's convention: exit status 3 gives 3, and death by SIGKILL, signal 9,
        // gives 128 + 9 = 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      timeout);
  return status_;
}

std::string ProgramProcess::StandardError() const {
  std::ifstream file(stderrPath_);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
  // The conversion to int makes the stream print a number; an 8-bit value would go out as a
  // character.
  return out << "RGB(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue}
             << ")";
}

XClient::XClient(const std::string& displayName) {
  // The handler is shared by the whole process, so it covers every connection the tests open.
  XSetErrorHandler(IgnoreXError);
  WaitUntil(
      [&] {
        // Retried because a server may not accept connections yet. After 10 seconds the pointer
        // stays null.
        display_ = XOpenDisplay(displayName.c_str());
        return display_ != nullptr;
      },
      Milliseconds(10000));
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XClient::Title(Window window) {
  std::string title;
  char* name = nullptr;
  if (XFetchName(display_, window, &name) && name != nullptr) title = name;
  if (name != nullptr) XFree(name);
  return title;
}

pid_t XClient::WindowPid(Window window) {
  const auto values = PropertyValues(display_, window, "_NET_WM_PID", XA_CARDINAL, 1);
  // A window that does not state its process gives -1, which matches no real process in
  // FindWindow.
  return values.size() == 1 ? static_cast<pid_t>(values[0]) : -1;
}

// EWMH orders the four values left, right, top, bottom, and they are passed on in that order. A
// window without the property gets a default Frame.
XClient::Frame XClient::FrameExtents(Window window) {
  const auto values = PropertyValues(display_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (values.size() != 4) return {};
  return {static_cast<long>(values[0]), static_cast<long>(values[1]), static_cast<long>(values[2]),
          static_cast<long>(values[3])};
}

// Sets the resource text on the root window, or removes the property when there is no text; an
// empty string leaves an empty property in place.
void XClient::SetResources(const std::optional<std::string>& text) {
  const Atom property = XInternAtom(display_, "RESOURCE_MANAGER", False);
  if (text) {
    XChangeProperty(display_, DefaultRootWindow(display_), property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text->data()),
                    static_cast<int>(text->size()));
  } else {
    XDeleteProperty(display_, DefaultRootWindow(display_), property);
  }
  XSync(display_, False);
}

bool XClient::WindowManagerRunning() {
  return PropertyValues(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK",
                        XA_WINDOW, 1)
             .size() == 1;
}

// Accepts a property of any type, but PropertyValues keeps only 32-bit data, so a text property
// comes back empty. At most `count` values are read.
std::vector<unsigned long> XClient::Property(Window window, const char* name, long count) {
  return PropertyValues(display_, window, name, AnyPropertyType, count);
}

std::string XClient::AtomName(unsigned long atom) {
  char* name = XGetAtomName(display_, atom);
  std::string text = name != nullptr ? name : "";
  if (name != nullptr) XFree(name);
  return text;
}

Window XClient::ActiveWindow() {
  const auto values = Property(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", 1);
  return values.size() == 1 ? values[0] : None;
}

namespace {

// A message to the window manager about `window`, sent to the root window as
// the Extended Window Manager Hints (EWMH) ask.
void SendRootMessage(Display* display, Window window, const char* type,
                     std::initializer_list<long> values) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  // The message has room for five longs, so no caller may pass more; the ones left out stay zero
  // from the initialisation above.
  std::copy(values.begin(), values.end(), event.xclient.data.l);
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// The source of a request: a pager, which window managers always obey.
constexpr long kFromPager = 2;

}  // namespace

void XClient::RequestActivation(Window window) {
  // This message wants the source first and the time second; the close request below has them the
  // other way round.
  SendRootMessage(display_, window, "_NET_ACTIVE_WINDOW", {kFromPager, CurrentTime});
}

void XClient::RequestClose(Window window) {
  SendRootMessage(display_, window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromPager});
}

void XClient::RequestFullScreen(Window window) {
  constexpr long kAdd = 1;
  SendRootMessage(
      display_, window, "_NET_WM_STATE",
      {kAdd, static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False)), 0,
       kFromPager});
}

// Writes the state and the size itself instead of asking a window manager, so it needs none to
// answer. Replacing the property drops any other state the window had.
void XClient::ForceFullScreen(Window window) {
  const Atom fullScreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&fullScreen), 1);
  XMoveResizeWindow(display_, window, 0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                    DisplayHeight(display_, DefaultScreen(display_)));
  XFlush(display_);
}

Window XClient::OpenWindow(int x, int y, int width, int height) {
  const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width,
                                            height, 0, 0, WhitePixel(display_, 0));
  // A position the user chose: window managers keep it rather than place the window.
  XSizeHints hints{};
  hints.flags = USPosition;
  hints.x = x;
  hints.y = y;
  // The hints have to be in place before the window is mapped, as that is when a manager decides
  // where to put it.
  XSetWMNormalHints(display_, window, &hints);
  // A title, by which the wlroots compositors' tools name it.
  XStoreName(display_, window, "Another window");
  XMapWindow(display_, window);
  XFlush(display_);
  return window;
}

void XClient::DestroyWindow(Window window) {
  XDestroyWindow(display_, window);
  XFlush(display_);
}

void XClient::MapWindow(Window window) {
  XMapWindow(display_, window);
  XFlush(display_);
}

// Viewable means that the window and all its ancestors are mapped, so a window inside a hidden
// frame does not count.
bool XClient::Viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

void XClient::ClientOrigin(Window window, int& x, int& y) {
  Window child;
  // Translates the client area's own (0, 0) to the screen, so a manager's frame is not included.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
}

void XClient::ClientSize(Window window, int& width, int& height) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes))
    attributes.width = attributes.height = 0;
  width = attributes.width;
  height = attributes.height;
}

// A viewable window of `pid` titled `title` among `parent`'s descendants down
// to `depth` levels: a window manager puts each window inside a frame.
Window XClient::FindWindow(Window parent, const std::string& title, pid_t pid, int depth) {
  // Searches depth first and stops at the first match. A `pid` of 0 accepts any process. A window
  // that vanishes midway fails the attribute check and is passed over.
  Window root, grandparent, *children = nullptr, found = None;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &root, &grandparent, &children, &count)) return None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable && (pid == 0 || WindowPid(children[i]) == pid) &&
        Title(children[i]) == title) {
      found = children[i];
    } else if (depth > 1) {
      found = FindWindow(children[i], title, pid, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window XClient::WaitForWindow(const std::string& title, pid_t pid, Milliseconds timeout,
                              Milliseconds interval) {
  Window found = None;
  WaitUntil(
      [&] {
        // Three levels from the root reach a window nested in up to two frames.
        found = FindWindow(DefaultRootWindow(display_), title, pid, 3);
        return found != None;
      },
      timeout, interval);
  return found;
}

Screenshot XClient::Capture(Window window, int left, int top, int width, int height) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  // Fails with null when the window is not viewable or the rectangle reaches outside it; the
  // caller then gets an empty screenshot.
  XImage* image = XGetImage(display_, window, left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  // Pixel values become colours through the window's colormap, whatever the
  // display's depth and visual; a screen holds few distinct values.
  std::vector<unsigned long> values(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Pixels are stored row by row: with a width of 10, (3, 2) lands at 2 * 10 + 3 = 23.
    for (int x = 0; x < width; ++x) values[y * width + x] = XGetPixel(image, x, y);
  }
  XDestroyImage(image);
  std::map<unsigned long, Colour> colours;
  for (size_t i = 0; i < values.size(); ++i) {
    // Only the first pixel of each run touches the map: 7 7 7 9 9 7 makes three insertions and two
    // entries.
    if (i == 0 || values[i] != values[i - 1]) colours.emplace(values[i], Colour{});
  }
  std::vector<XColor> query;
  for (const auto& entry : colours) {
    XColor colour{};
    colour.pixel = entry.first;
    query.push_back(colour);
  }
  // One request resolves all the distinct values, instead of a round trip for each pixel.
  XQueryColors(display_, attributes.colormap, query.data(), static_cast<int>(query.size()));
  for (const XColor& colour : query) {
    // X gives 16 bits a channel, and the high byte is the 8-bit colour: 0xC0C0 becomes 0xC0.
    colours[colour.pixel] = {static_cast<uint8_t>(colour.red >> 8),
                             static_cast<uint8_t>(colour.green >> 8),
                             static_cast<uint8_t>(colour.blue >> 8)};
  }
  Screenshot shot{left, top, width, height, std::vector<Colour>(values.size())};
  for (size_t i = 0; i < values.size(); ++i) {
    shot.pixels[i] = i > 0 && values[i] == values[i - 1] ? shot.pixels[i - 1] : colours[values[i]];
  }
  return shot;
}

void XClient::ClearToBackground(Window window) {
  // Zero width and height reach to the window's far edges. The last argument suppresses the Expose
  // event, so the program is not told to draw over the cleared area.
  XClearArea(display_, window, 0, 0, 0, 0, False);
  XSync(display_, False);
}

void XClient::MovePointer(Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                        &child);
  // XTest takes screen coordinates, hence the translation. Its last argument is a delay in
  // milliseconds, and CurrentTime is 0, so the event happens at once.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  XFlush(display_);
}

void XClient::SetButton(int button, bool down) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XFlush(display_);
}

// Queues press and release together and flushes once, so the program sees a click with practically
// no time between them.
void XClient::Click(int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XFlush(display_);
}

void XClient::TapKey(KeySym key) {
  SetKey(key, true);
  SetKey(key, false);
}

void XClient::SetKey(KeySym key, bool down) {
  // Presses the key alone, without Shift, so a capital letter's keysym types the small one.
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
  XFlush(display_);
}

void SendWindowManagerProtocol(Display* display, Window window, const char* protocol) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, not to a
  // manager. Flushing is left to the caller.
  XSendEvent(display, window, False, NoEventMask, &event);
}

void XClient::SendDeleteWindow(Window window) {
  SendWindowManagerProtocol(display_, window, "WM_DELETE_WINDOW");
  XFlush(display_);
}

void XClient::GiveFocus(Window window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// Adds the waiting time of the processes' current threads to the time the hypervisor took from the
// whole machine. Both only accumulate, so a stretch of time is measured by the difference between
// two readings.
Milliseconds TimeWaitingForCpu(const std::vector<pid_t>& pids) {
  long long nanoseconds = 0;
  for (const pid_t pid : pids) {
    // With an error code, a process that is already gone gives an empty listing instead of an
    // exception.
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
      // The time spent on a CPU, then the time spent waiting for one.
      std::ifstream schedstat(task.path() / "schedstat");
      long long running = 0, waiting = 0;
      if (schedstat >> running >> waiting) nanoseconds += waiting;
    }
  }
  // The machine's own line: user, nice, system, idle, iowait, irq, softirq,
  // steal, in clock ticks over all CPUs.
  std::ifstream stat("/proc/stat");
  std::string cpu;
  long long ticks[8] = {};
  stat >> cpu;
  for (long long& field : ticks) stat >> field;
  const long long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (stat && cpu == "cpu" && ticksPerSecond > 0) {
    // At 100 ticks a second a tick is 10,000,000 ns, so 5 stolen ticks add 50 ms.
    nanoseconds += ticks[7] * (1000000000 / ticksPerSecond);
  }
  return Milliseconds(nanoseconds / 1000000);
}
