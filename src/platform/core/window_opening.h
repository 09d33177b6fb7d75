// What the backends with a real window (SDL, Win32) provide for the
// OpenScreen and SetWindowTitle they share (window_opening.cpp, built into
// each of them): the first OpenScreen makes the window, on a fresh screen and
// input state, with the title last given; a title given after that shows at
// once. A window that cannot be made ends the game (ProgramFailed).
#pragma once

#include <functional>
#include <string>

// Game thread: runs `work` on the thread that owns the window and waits until
// it has run.
void RunOnMainThread(const std::function<void()>& work);
// Main thread: makes and shows the window; false, with the reason in `error`,
// when it cannot.
bool CreateGameWindow(const std::string& title, std::string& error);
// Main thread: gives the window `title`, if it is still there.
void RetitleGameWindow(const std::string& title);
