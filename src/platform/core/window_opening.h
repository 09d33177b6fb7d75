// OpenScreen and SetWindowTitle as the backends with a real window share
// them: the first OpenScreen makes the window, on a fresh screen and input
// state, with the title last given; a title given after that shows at once.
#pragma once

#include <functional>
#include <string>

// What differs between those backends. `create` and `retitle` run on the
// thread that owns the window, through `onWindowThread`, while the game
// thread waits for them.
struct WindowMaking {
  void (*onWindowThread)(const std::function<void()>& work);
  // Makes and shows the window; false, with the reason in `error`, when it
  // cannot.
  bool (*create)(const std::string& title, std::string& error);
  // Gives the window `title`, if it is still there.
  void (*retitle)(const std::string& title);
};

// Game thread. A window that cannot be made ends the game (ProgramFailed).
void OpenWindowOnce(const WindowMaking& making);
void TitleWindow(const WindowMaking& making, const std::string& text);
