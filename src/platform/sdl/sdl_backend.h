// What the files of the SDL backend share. The main thread owns SDL: it
// creates the window, handles its events and presents the screen; the game
// runs on a thread of its own and hands window calls over to the main thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>

// The event types the backend pushes to the main thread, registered once by
// RegisterBackendEvents before the game thread starts.
struct BackendEventTypes {
  Uint32 wake = 0;       // the screen changed: present it
  Uint32 request = 0;    // data1 points at a request from RunOnMainThread
  Uint32 gameEnded = 0;  // the game thread has finished
};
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

// The sound thread, started before the game and stopped after it. StopSound
// waits for it at most `timeout`: false when it has not stopped by then (stuck
// in a file, the audio device or a hung sound server), and then it is left
// running, detached.
void StartSound();
bool StopSound(std::chrono::milliseconds timeout);
