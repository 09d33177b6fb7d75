// RunPlatform: SDL on the main thread, the game on a thread of its own.
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/fatal_error.h"
#include "platform/core/run_game.h"
#include "platform/run_platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sound/sound_thread.h"

namespace {

// Every way out ends the process within a second; the sound thread gets this
// much of it to stop.
constexpr std::chrono::milliseconds kSoundStopTimeout{300};

// THREADING: written by the game thread as it ends. The main thread's event
// loop polls `gameEnded`, and reads `status` after joining the game thread.
struct RunState {
  int status = 0;
  std::atomic<bool> gameEnded{false};
};
RunState run;

// A request that fails on a window being framed or going away is no reason to
// end the game; Xlib's default would end the process.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// When the display goes away Xlib ends the process with exit(), which would
// tear down static state under the game's running threads: leave at once, with
// one line, instead.
int DisplayLost(Display*) {
  EndAtOnce("the connection to the display was lost");
}

// SDL3's X11 video crashes in its start on a display of 8 bits or fewer.
bool ColourmappedDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool colourmapped = DefaultDepth(display, DefaultScreen(display)) <= 8;
  XCloseDisplay(display);
  return colourmapped;
}

bool OpenVideo() {
  XSetErrorHandler(IgnoreXError);
  XSetIOErrorHandler(DisplayLost);
  // The window surface, its placement on the desktop and the input focus all
  // need X11; never end up silently on an off-screen or console driver.
  // SDL_VIDEODRIVER in the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Software window surface: no OpenGL context, far less memory and start-up time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The close button is the game's to handle: it must not become SDL_QUIT too.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that activates the window is a click on the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // With no session bus, libdbus inside SDL_Init would fork to launch one for
  // the display (leaving a daemon behind if it can); the game needs no bus.
  SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // The game reads single keys only (Escape, M); parsing the locale's compose
  // table for the input method would add over 10 ms to the start.
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  const char* display = SDL_getenv("DISPLAY");
  if (RunsOnSdl3() && ColourmappedDisplay()) {
    PrintFatalError(std::string("cannot open a window on display ") + display +
                    ": SDL3 (under sdl2-compat) cannot show 8-bit displays");
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  if (display == nullptr || *display == '\0') {
    PrintFatalError("cannot open a window: DISPLAY is not set");
  } else {
    PrintFatalError(std::string("cannot open a window on display ") + display + ": " +
                    SDL_GetError());
  }
  SDL_Quit();
  return false;
}

void GameThread(void (*game)()) {
  run.status = RunGameToEnd(game, PrintFatalError);
  run.gameEnded.store(true);
  // The flag alone would do once the main thread wakes; the event wakes it.
  while (!PushBackendEvent(backendEvents.gameEnded)) SDL_Delay(1);
  // SDL keeps per-thread data (its error text) that only its own threads free.
  SDL_TLSCleanup();
}

void HandleEvent(const SDL_Event& event) {
  if (event.type == backendEvents.request) {
    HandleRequestEvent(event);
  } else if (event.type == backendEvents.wake) {
    HandleWakeEvent();
  } else {
    HandleInputEvent(event);
  }
}

// Blocks in SDL_WaitEvent while there is nothing to show, so an idle window
// costs no CPU; waits with a timeout only while a present is held back.
void EventLoop() {
  while (!run.gameEnded.load()) {
    SDL_Event event;
    const int delay = PresentDelay();
    const int got = delay < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, delay);
    if (got == 1) HandleEvent(event);
    PresentIfDue();
  }
}

}  // namespace

void EndAtOnce(const char* reason) {
  // THREADING: any thread. The first to find out says so and ends the
  // process; any other waits here.
  static std::mutex ending;
  ending.lock();
  PrintFatalError(reason);
  _exit(1);
}

int RunPlatform(void (*game)()) {
  if (!OpenVideo()) return 1;
  RegisterBackendEvents();
  StartSound();
  std::thread gameThread(GameThread, game);
  EventLoop();
  gameThread.join();
  if (!StopSound(kSoundStopTimeout)) {
    // Tearing SDL down would wait for the sound thread's audio device, and
    // returning would destroy state under it: end the process here.
    std::fflush(nullptr);
    _exit(run.status);
  }
  CloseWindow();
  ReleasePresenter();
  SDL_Quit();
  return run.status;
}
