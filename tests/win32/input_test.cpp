// The Windows backend's input handling, fed window messages directly: what
// reaches the key queue and the pointer state.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

// The context bit of a system key's message: Alt is held.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class Win32InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputState();
    SetWindowDpi(USER_DEFAULT_SCREEN_DPI);
  }
  void TearDown() override { SetWindowDpi(USER_DEFAULT_SCREEN_DPI); }
  bool Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return HandleInputMessage(nullptr, message, wParam, lParam);
  }
};

TEST_F(Win32InputTest, KeysBecomeTheGamesCodes) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
    std::string expected;
    LPARAM lParam = 0;
  } cases[] = {
      {"Escape", WM_CHAR, 27, KeyText(kEscapeCode)},
      {"m", WM_CHAR, 'm', "m"},
      {"M", WM_CHAR, 'M', "M"},
      {"Enter", WM_CHAR, 13, "\r"},
      {"e acute, in code page 437", WM_CHAR, 0xE9, "\x82"},
      {"Ctrl+A is no key of the game's", WM_CHAR, 1, ""},
      {"a letter outside code page 437", WM_CHAR, 0x3AA, ""},
      {"half of a surrogate pair", WM_CHAR, 0xD83D, ""},
      {"F1, an extended code", WM_KEYDOWN, VK_F1, "\xff;"},
      {"the up arrow", WM_KEYDOWN, VK_UP, "\xffH"},
      {"a letter's key press gives its character only", WM_KEYDOWN, 'A', ""},
      {"Escape's key press gives its character only", WM_KEYDOWN, VK_ESCAPE, ""},
      {"F10 comes as a system key", WM_SYSKEYDOWN, VK_F10,
       "\xff"
       "D"},
      {"a lone Alt", WM_SYSKEYDOWN, VK_MENU, "", kAltHeld},
      {"Alt+F4 is the system's", WM_SYSKEYDOWN, VK_F4, "", kAltHeld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInputState();
    Send(c.message, c.wParam, c.lParam);
    EXPECT_EQ(ReadKey(), c.expected);
    EXPECT_EQ(ReadKey(), "");
  }
}

TEST_F(Win32InputTest, PointerIsValidOnlyInsideTheActiveWindow) {
  int32_t x, y, wheel, buttons;
  Send(WM_MOUSEMOVE, 0, At(100, 200));
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1) << "the window is not active yet";
  EXPECT_EQ(x, -1);

  Send(WM_SETFOCUS, 0);
  ASSERT_EQ(ReadMouse(x, y, wheel, buttons), 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);

  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(641, 481));
  ASSERT_EQ(ReadMouse(x, y, wheel, buttons), 0);
  EXPECT_EQ(buttons, 1);
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(641, 481));
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 3);
  Send(WM_LBUTTONUP, MK_RBUTTON, At(641, 481));
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 2);

  // A held button keeps the pointer: moves past the edge report it outside.
  Send(WM_MOUSEMOVE, MK_RBUTTON, At(642, 481));
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  Send(WM_MOUSEMOVE, MK_RBUTTON, At(-1 & 0xFFFF, 10));
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  Send(WM_MOUSEMOVE, MK_RBUTTON, At(0, 0));
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 0);

  Send(WM_MOUSELEAVE, 0);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  Send(WM_KILLFOCUS, 0);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  Send(WM_SETFOCUS, 0);
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 0) << "losing the focus lets go of the buttons";
}

TEST_F(Win32InputTest, WheelCountsWholeNotchesAwayFromTheUserAsPositive) {
  Send(WM_SETFOCUS, 0);
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  int32_t x, y, wheel, buttons;
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(wheel, 1);
  // A high-resolution wheel turns in parts of a notch.
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)));
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(wheel, 1);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(wheel, -1);
}

// Menu mode would keep M and Escape from the game: a lone Alt or F10 (no
// character), and Alt with a letter (which would beep), never start it; Alt+Space
// still opens the window menu. The window never maximises; other commands pass.
TEST_F(Win32InputTest, OnlyAltSpaceOpensAMenuAndNothingMaximises) {
  const struct {
    const char* what;
    WPARAM command;
    LPARAM lParam;
    bool refused;
  } cases[] = {
      {"a lone Alt or F10", SC_KEYMENU, 0, true},
      {"Alt+M", SC_KEYMENU, 'm', true},
      {"Alt+Space", SC_KEYMENU, ' ', false},
      {"a double click on the caption", SC_MAXIMIZE | 2, At(3, 3), true},
      {"the close button", SC_CLOSE, 0, false},
      {"a click on the window menu's icon", SC_MOUSEMENU, At(3, 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RefusesSystemCommand(c.command, c.lParam), c.refused);
  }
}

// On a display scaled up the client area is the screen enlarged: positions
// come back to screen pixels, rounded down, outside it past an edge.
TEST_F(Win32InputTest, PointerPositionsOnAScaledDisplayAreScreenPixels) {
  const struct {
    UINT dpi;
    int clientX, clientY;
    bool inside;
    int x, y;
  } cases[] = {
      {144, 0, 0, true, 0, 0},         {144, 1, 1, true, 0, 0},
      {144, 2, 2, true, 1, 1},         {144, 962, 722, true, 641, 481},
      {144, 963, 100, false, 0, 0},    {144, 100, 723, false, 0, 0},
      {144, -1, 100, false, 0, 0},     {192, 1283, 963, true, 641, 481},
      {192, 457, 535, true, 228, 267}, {120, 802, 602, true, 641, 481},
  };
  Send(WM_SETFOCUS, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI at " << c.clientX << ", " << c.clientY);
    SetWindowDpi(c.dpi);
    Send(WM_MOUSEMOVE, 0, At(c.clientX & 0xFFFF, c.clientY & 0xFFFF));
    int32_t x, y, wheel, buttons;
    ASSERT_EQ(ReadMouse(x, y, wheel, buttons), c.inside ? 0 : 1);
    if (!c.inside) continue;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(Win32InputTest, TheClientAreaKeepsTheWindowsSizeInDesktopUnits) {
  const struct {
    UINT dpi;
    LONG width, height;
  } cases[] = {
      {96, 642, 482}, {120, 803, 603}, {144, 963, 723}, {192, 1284, 964}, {288, 1926, 1446}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const SIZE size = ClientSizeAt(c.dpi);
    EXPECT_EQ(size.cx, c.width);
    EXPECT_EQ(size.cy, c.height);
  }
}

}  // namespace
