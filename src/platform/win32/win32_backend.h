// What the files of the Win32 backend share. The main thread owns the
// windows: it creates them, runs their message loop and paints the screen;
// the game runs on a thread of its own and hands window work over to the main
// thread through a message-only window.
#pragma once

#include <windows.h>

#include <functional>

// A function of a system library looked up at run time, so that the program
// still starts on Windows versions without it; null when `module` lacks it.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Messages of the message-only window.
enum BackendMessage : UINT {
  kRunRequestMessage = WM_APP,  // lParam points at the work of RunOnMainThread
  kScreenChangedMessage,        // the screen changed: present it
  kGameEndedMessage,            // the game thread has finished
};

// The timing the pauses rely on (win32_time.cpp): set up by RunPlatform before
// the game thread starts, and undone after it ends.
void StartTiming();
void EndTiming();

// Main thread: the message-only window, or null before RunPlatform makes it.
HWND MessageWindow();

// Game thread: runs `work` on the main thread and waits until it has run.
void RunOnMainThread(const std::function<void()>& work);

// Main thread: the game's window, or null before OpenScreen and after
// CloseWindow.
HWND GameWindow();
void CloseWindow();
// The window procedure's handling of pointer and keyboard messages; false
// for messages that are not input.
bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True for a WM_SYSCOMMAND that the window swallows instead of passing to
// DefWindowProc: maximising, and the keyboard's way into menu mode.
bool RefusesSystemCommand(WPARAM command, LPARAM lParam);

// Main thread: display scaling (win32_dpi.cpp). The window is drawn for one
// DPI at a time, 96 (100 %) until the window says otherwise.
UINT WindowDpi();
void SetWindowDpi(UINT dpi);
// The client area: the screen enlarged for a DPI, or for the window's.
SIZE ClientSizeAt(UINT dpi);
SIZE ClientSize();
// A point of the client area as a pixel of the screen (outside it for a
// point outside the client area).
POINT ClientToScreenPixel(int x, int y);
// The DPI Windows draws `window` for.
UINT DpiOfWindow(HWND window);
// The window's rectangle, frame included, for a client area at (0, 0) sized
// for `dpi`.
RECT WindowRectAt(DWORD style, UINT dpi);

// Main thread: presentation of the shared screen buffer.
void HandleScreenChanged();
void HandlePresentTimer();
void PaintWindow(HWND window);
