// The Windows backend's input handling, fed window messages directly: what
// reaches the key queue and the pointer state.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class Win32InputTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputState(); }
  void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    HandleInputMessage(nullptr, message, wParam, lParam);
  }
};

TEST_F(Win32InputTest, KeysBecomeTheGamesCodes) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
    std::string expected;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInputState();
    Send(c.message, c.wParam);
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

}  // namespace
