// What the files of the Win32 backend share. The main thread owns the
// windows: it creates them, runs their message loop and paints the screen;
// the game runs on a thread of its own and hands window work over to the main
// thread through a message-only window.
#pragma once

#include <windows.h>

#include <functional>

// Messages of the message-only window.
enum BackendMessage : UINT {
  kRunRequestMessage = WM_APP,  // lParam points at the work of RunOnMainThread
  kScreenChangedMessage,        // the screen changed: present it
  kGameEndedMessage,            // the game thread has finished
};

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

// Main thread: presentation of the shared screen buffer.
void HandleScreenChanged();
void HandlePresentTimer();
void PaintWindow(HWND window);
