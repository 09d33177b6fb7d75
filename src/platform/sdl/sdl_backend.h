// What the files of the SDL backend share.
//
// The backend's threads:
// - main: RunPlatform's own. Owns SDL's video side and the X connection: it
//   creates the window, handles its events and presents the screen. It starts
//   the sound thread and then the game thread, runs the event loop until the
//   game ends, joins the game thread and stops the sound thread.
// - game: runs the game's logic. It writes the screen buffer under
//   ScreenLock() and reads the input state under that state's lock; window
//   calls go to the main thread as a `request` event that it waits on
//   (RunOnMainThread), a changed screen as a `wake` event, its own end as a
//   `gameEnded` event.
// - sound (sound/sound_thread.cpp): plays the cues that PlaySoundFile queues
//   under the sound lock. Owns the audio device and the sound server's
//   connection. StopSound waits for it a short while, then leaves it detached.
// - the sound server's main loop (sound/sound_server_cues.cpp), PulseAudio's
//   own thread: started and stopped by the sound thread with each connection.
//   It runs the library's callbacks holding the main loop's lock, which the
//   sound thread takes too: the sound thread writes a cue into an idle stream
//   or makes one under that lock, and the callbacks start a cue once its
//   stream is ready, cork a stream once its cue has played and drop a stream
//   that failed. It hands the connection's state to the sound thread under a
//   lock of its own.
// - SDL's audio callback: started when the sound thread opens the audio
//   device through SDL_mixer and ended when it closes it. It mixes the cues
//   that play and reports each finished one under the sound lock, waking the
//   sound thread.
// Any thread may end the process at once through EndAtOnce.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/core/display_scale.h"

// The event types the backend pushes to the main thread, registered once by
// RegisterBackendEvents before the game thread starts.
struct BackendEventTypes {
  Uint32 wake = 0;       // the screen changed: present it
  Uint32 request = 0;    // data1 points at a request from RunOnMainThread
  Uint32 gameEnded = 0;  // the game thread has finished
};
// THREADING: written by the main thread before the game thread starts; read
// only from then on, by any thread.
extern BackendEventTypes backendEvents;

void RegisterBackendEvents();
// Pushes an event of the given backend type; false when the queue refused it.
bool PushBackendEvent(Uint32 type, void* data = nullptr);

// Game thread: runs `work` on the main thread and waits until it has run.
void RunOnMainThread(const std::function<void()>& work);
// Main thread: runs the request that a `request` event carries.
void HandleRequestEvent(const SDL_Event& event);

// Main thread: the game's window, or null before OpenScreen and after
// CloseWindow.
SDL_Window* GameWindow();
void CloseWindow();
// Main thread: the client area's size, the screen enlarged for the desktop's
// scale; the screen's own size before OpenScreen.
PixelSize ClientSize();
// Main thread: the window's size as the desktop made it, which is the client
// area's unless the desktop keeps it full screen; the picture is then drawn
// at the client area's size, centred on black (PictureOrigin).
PixelSize WindowArea();
// Main thread: while the window, of another size than its own, waits for the
// desktop to give its size back after it asked to leave full screen, the
// milliseconds the wait may still last; 0 otherwise.
int FullScreenHoldMilliseconds();
// Main thread: gives the window the size for the desktop's scale now, after
// the desktop changed it.
void FollowDesktopDpi();

// Main thread: presentation of the shared screen buffer. SDL's window surface
// serves most displays; PreparePresenter picks the way to show the screen on
// the window's display, false (with SDL's error set) when there is none.
bool WindowSurfaceServes(SDL_Window* window);
bool PreparePresenter(SDL_Window* window);
void HandleWakeEvent();
void HandleExposeEvent();
// Milliseconds until the next present may run, or -1 when none is wanted.
int PresentDelay();
void PresentIfDue();
void ReleasePresenter();

// Main thread: window, pointer and keyboard events into the input state.
void HandleInputEvent(const SDL_Event& event);

// Any thread: ends the process at once with status 1 and one line on
// standard error, for a display or a window that is gone.
[[noreturn]] void EndAtOnce(const char* reason);
