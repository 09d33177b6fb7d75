// The desktop takes the window away (hides it while a button is held, or
// destroys it from another client), gives it the focus with a click, or keeps
// a press for itself.
#include <X11/keysym.h>

#include <algorithm>
#include <thread>

#include "e2e/game_window_test.h"

namespace {

// What a window manager does to the game's window, from a connection of its own.
class Desktop {
 public:
  explicit Desktop(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {}
  ~Desktop() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  bool Connected() const { return display_ != nullptr; }

  bool Viewable(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
  }
  // Like minimising: the window is unmapped, which also ends the pointer grab
  // that a held button gives it.
  void Hide(Window window) {
    XUnmapWindow(display_, window);
    XFlush(display_);
  }
  // Like restoring: mapped again and given the focus once viewable.
  bool Restore(Window window) {
    XMapWindow(display_, window);
    XFlush(display_);
    if (!WaitUntil([&] { return Viewable(window); }, kReactionTimeout)) return false;
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
    return true;
  }
  // What a window manager that focuses on click does when the window is
  // clicked, before it lets the click through: it offers the window the focus
  // and gives it.
  void Activate(Window window) {
    SendWindowManagerProtocol(display_, window, "WM_TAKE_FOCUS");
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  void FocusDesktop() {
    XSetInputFocus(display_, DefaultRootWindow(display_), RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  // What mutter does, at times, with a press it takes through a grab of its
  // own: it keeps the press and its release, and the window hears of neither.
  void KeepPresses(Window window) {
    XGrabButton(display_, Button1, AnyModifier, window, False, ButtonPressMask | ButtonReleaseMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(display_, False);
  }
  void Destroy(Window window) {
    XDestroyWindow(display_, window);
    XFlush(display_);
  }

 private:
  Display* display_;
};

bool Player1YouSelected(const Screenshot& shot) {
  return shot.At(502, 175) == kPalette[15] && shot.At(469, 175) == kPalette[14];
}

TEST_F(GameWindowTest, ButtonReleasedWhileTheWindowWasHiddenIsNotHeldAfterwards) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Desktop desktop(server_->Name());
  ASSERT_TRUE(desktop.Connected());

  // Pressed on Player 2's You, held until the game has seen it, and released
  // while the window is hidden: the release goes elsewhere.
  x_->MovePointer(window_, 515, 311);
  x_->SetButton(1, true);
  ASSERT_TRUE(WaitForScreen([](const Screenshot& shot) {
    return shot.At(502, 303) == kPalette[15];
  })) << "the press on Player 2's You was not seen";
  desktop.Hide(window_);
  ASSERT_TRUE(WaitUntil([&] { return !desktop.Viewable(window_); }, kReactionTimeout));
  x_->SetButton(1, false);
  ASSERT_TRUE(desktop.Restore(window_)) << "the window was not mapped again";

  // Merely resting the pointer on a button must not press it. The game reads
  // the pointer every 20 ms, so a second is plenty to see a held button.
  x_->MovePointer(window_, 515, 183);
  EXPECT_FALSE(WaitForScreen(Player1YouSelected, Milliseconds(1000)))
      << "the pointer over Player 1's You selected it with no button held";
  // The window still takes real clicks.
  EXPECT_TRUE(ClickUntil(515, 183, Player1YouSelected)) << "a click after restoring was lost";
}

TEST_F(GameWindowTest, ClickThatActivatesTheWindowCounts) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Desktop desktop(server_->Name());
  ASSERT_TRUE(desktop.Connected());
  desktop.FocusDesktop();
  x_->MovePointer(window_, 515, 183);

  desktop.Activate(window_);
  x_->SetButton(1, true);
  // A person's click: the button comes up a tenth of a second later.
  std::this_thread::sleep_for(Milliseconds(100));
  x_->SetButton(1, false);
  EXPECT_TRUE(WaitForScreen(Player1YouSelected))
      << "the click that activated the window did not select Player 1's You";
}

// The server still says which buttons are held: a button held on the active
// window counts, but not one held on another window above the game's, nor
// one held with Alt, with which desktops move windows.
TEST_F(GameWindowTest, APressTheDesktopKeepsCountsWhereItIsTheWindows) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Desktop desktop(server_->Name());
  ASSERT_TRUE(desktop.Connected());
  desktop.KeepPresses(window_);
  const auto heldPressSelects = [&] {
    x_->MovePointer(window_, 515, 183);
    x_->SetButton(1, true);
    // The game reads the pointer every 20 ms: a second is plenty to see a press.
    const bool selected = WaitForScreen(Player1YouSelected, Milliseconds(1000));
    x_->SetButton(1, false);
    return selected;
  };

  // It leaves uncovered the pixels that show the button selected.
  const Position origin = ClientOrigin();
  const Window above = x_->OpenWindow(origin.x + 510, origin.y + 180, 30, 20);
  ASSERT_TRUE(WaitUntil([&] { return desktop.Viewable(above); }, kReactionTimeout));
  // As over a panel or an on-screen keyboard, the game keeps the focus.
  x_->GiveFocus(window_);
  EXPECT_FALSE(heldPressSelects()) << "a press on a window above selected Player 1's You";
  x_->DestroyWindow(above);

  // SDL3 takes presses from the mouse device itself, which no grab of the
  // server's pointer holds back: there SDL reports this press as well, and
  // the modifier tells it is the desktop's.
  for (const KeySym modifier : {XK_Alt_L, XK_Super_L}) {
    x_->SetKey(modifier, true);
    EXPECT_FALSE(heldPressSelects())
        << "a press with " << XKeysymToString(modifier) << " selected Player 1's You";
    x_->SetKey(modifier, false);
  }

  EXPECT_TRUE(ClickUntil(515, 183, Player1YouSelected))
      << "a held press that the desktop kept did not select Player 1's You";
}

TEST_F(GameWindowTest, WindowDestroyedByAnotherClientEndsWithStatusOneAndOneLine) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Desktop desktop(server_->Name());
  ASSERT_TRUE(desktop.Connected());
  desktop.Destroy(window_);
  EXPECT_EQ(game_->WaitForExit(kReactionTimeout), 1);
  const std::string error = game_->StandardError();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
