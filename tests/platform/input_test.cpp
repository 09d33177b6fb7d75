// The key queue, the key-arrival flag, ReadMouse and its quick clicks.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input_state.h"
#include "platform/core/key_codes.h"
#include "platform_test.h"

namespace {

using InputTest = PlatformTest;

// Drains the queue up to the first empty string. A queued code 0 does not end the loop early,
// because it reads as a one-character string holding a NUL, which is not empty.
std::vector<std::string> ReadAllKeys() {
  std::vector<std::string> keys;
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) keys.push_back(key);
  return keys;
}

// Both ends are inclusive, so Chars('a', 'c') gives "a", "b" and "c", one string per code, in the
// form ReadKey returns them.
std::vector<std::string> Chars(int first, int last) {
  std::vector<std::string> keys;
  for (int code = first; code <= last; ++code) keys.emplace_back(1, static_cast<char>(code));
  return keys;
}

// With n codes queued, the first one kept is the larger of 1 and n - 14: 16 codes lose the first,
// and 1000 codes keep 986 to 1000. No reset is needed between cases, since ReadAllKeys leaves the
// queue empty.
TEST_F(InputTest, KeyQueueKeepsTheNewestFifteenOldestFirst) {
  struct Case {
    int queued;
    int firstKept;
  };
  const Case cases[] = {{1, 1}, {14, 1}, {15, 1}, {16, 2}, {20, 6}, {1000, 986}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.queued << " codes queued");
    // The codes stay within 32 to 231, so each reads as a single character, and neighbours differ,
    // so a shift by one shows up.
    for (int i = 1; i <= c.queued; ++i) QueueKeyCode(32 + i % 200);
    std::vector<std::string> expected;
    for (int i = c.firstKept; i <= c.queued; ++i) {
      expected.emplace_back(1, static_cast<char>(32 + i % 200));
    }
    EXPECT_EQ(ReadAllKeys(), expected);
  }
}

// The codes run from 'a' to 't'; the first five are dropped, leaving 'f' to 't'.
TEST_F(InputTest, TwentyCodesGiveTheLastFifteen) {
  for (int code = 'a'; code < 'a' + 20; ++code) QueueKeyCode(code);
  EXPECT_EQ(ReadAllKeys(), Chars('a' + 5, 'a' + 19));
}

TEST_F(InputTest, CodesBecomeOneOrTwoCharacters) {
  struct Case {
    int code;
    std::string expected;
  };
  // Codes 0 to 255 give one character, and the extended ones give \xFF followed by a second: 72 is
  // 'H', hence "\xFFH". Code 0 needs the counted string constructor, because the literal "\0"
  // would turn into an empty string, the sign of an empty queue.
  const Case cases[] = {
      {kEscapeCode, "\x1b"},        {'M', "M"},
      {0, std::string(1, '\0')},    {255, "\xFF"},
      {kCloseCode, "\xFFk"},        {ExtendedKey(72), "\xFFH"},
      {ExtendedKey(1), "\xFF\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    QueueKeyCode(c.code);
    EXPECT_EQ(ReadKey(), c.expected);
    // The queue must be empty after one read, so a two-character key comes out whole and not as
    // two keys.
    EXPECT_EQ(ReadKey(), "");
  }
}

TEST_F(InputTest, EveryCodeSetsTheFlagAndReadKeyClearsIt) {
  EXPECT_FALSE(TakeKeyArrivalFlag());
  QueueKeyCode('a');
  // Taking the flag clears it but leaves the queue alone, which is why "a" can still be read
  // below.
  EXPECT_TRUE(TakeKeyArrivalFlag());
  EXPECT_FALSE(TakeKeyArrivalFlag());
  EXPECT_EQ(ReadKey(), "a");

  QueueKeyCode('a');
  QueueKeyCode('b');
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_FALSE(TakeKeyArrivalFlag());  // cleared, though "b" still waits

  // Queueing between reads must not disturb the order: "b" was waiting before "c" arrived, so it
  // comes out first.
  QueueKeyCode('c');
  EXPECT_EQ(ReadKey(), "b");
  EXPECT_EQ(ReadKey(), "c");
  QueueKeyCode('d');
  EXPECT_EQ(ReadKey(), "d");
  EXPECT_EQ(ReadKey(), "");
  QueueKeyCode('e');
  ReadAllKeys();
  EXPECT_EQ(ReadKey(), "");  // empty, and still clears
  EXPECT_FALSE(TakeKeyArrivalFlag());
}

TEST_F(InputTest, ReadMouseIsValidOnlyWhileActiveAndInside) {
  struct Case {
    bool active, inside;
  };
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  // This state is set once and kept for all four cases, so only the two window conditions decide
  // the outcome. The wheel steps add up to 3 - 1 = 2, and buttons 0 and 1 give the bits 1 + 2 = 3.
  SetPointerPosition(100, 200);
  SetButton(0, true);
  SetButton(1, true);
  AddWheel(3);
  AddWheel(-1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << " inside " << c.inside);
    SetWindowActive(c.active);
    SetPointerInside(c.inside);
    // Starting from 0 shows that a failed read really writes -1 into all four values rather than
    // leaving them untouched.
    int32_t x = 0, y = 0, wheel = 0, buttons = 0;
    const int status = ReadMouse(x, y, wheel, buttons);
    if (c.active && c.inside) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(x, 100);
      EXPECT_EQ(y, 200);
      EXPECT_EQ(wheel, 2);
      EXPECT_EQ(buttons, 3);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(x, -1);
      EXPECT_EQ(y, -1);
      EXPECT_EQ(wheel, -1);
      EXPECT_EQ(buttons, -1);
    }
  }
}

// Both backends move the pointer to the screen pixel under it, which may lie
// past an edge.
TEST_F(InputTest, PointerIsInsideOnlyOnAPixelOfTheScreen) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {
      {0, 0, true},   {641, 481, true},  {-1, 0, false},
      {0, -1, false}, {642, 481, false}, {641, 482, false},
  };
  // Without an active window ReadMouse would return 1 for every pixel, and the cases inside the
  // screen would fail.
  SetWindowActive(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << ", " << c.y);
    MovePointerToPixel(c.x, c.y);
    int32_t x = 0, y = 0, wheel = 0, buttons = 0;
    EXPECT_EQ(ReadMouse(x, y, wheel, buttons), c.inside ? 0 : 1);
    if (c.inside) {
      EXPECT_EQ(std::pair(x, y), std::pair(c.x, c.y));
    }
  }
}

TEST_F(InputTest, ButtonsAreBitsThatReleasesClear) {
  SetWindowActive(true);
  SetPointerInside(true);
  int32_t x, y, wheel, buttons;
  for (int bit = 0; bit < 5; ++bit) SetButton(bit, true);
  // This read has to come before the releases. A press that no read has seen yet is kept for the
  // next read even after its release, so without it bits 0 and 2 would still be set in the second
  // read.
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 31);
  SetButton(0, false);
  SetButton(2, false);
  ReadMouse(x, y, wheel, buttons);
  // Releasing bits 0 and 2 takes 1 and 4 away from 31, which leaves 26.
  EXPECT_EQ(buttons, 2 | 8 | 16);
}

// What happens between two reads of the mouse, as the backends report it.
enum class Step {
  kClick,        // the left button down and up again at once
  kPress,        // the left button down
  kRelease,      // the left button up
  kRead,         // ReadMouse: its buttons go into the case's reads
  kPoll,         // the main loop's Pause(20)
  kLongPause,    // Pause(200)
  kClickInPoll,  // a click 50 ms into a Pause(99), the longest of the short ones
  kClickInLong,  // a click 50 ms into a Pause(100), the shortest of the long ones
  kDeactivate,   // the window loses the focus
  kActivate,     // and gets it back
};

// A press and release that both fall between two reads are still reported by the next read, once.
// A pause of 100 ms or more drops such a finished click, while a shorter one keeps it. A button
// that is still down is reported in either case.
TEST_F(InputTest, QuickClicksAreReadOnceUnlessTheGameWasWaiting) {
  using enum Step;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // One entry for each kRead, in order; -1 stands for a read while the window was inactive.
    std::vector<int32_t> reads;
  };
  // The focus cases differ in when the button comes up. A click finished before the window is
  // active again is lost, so the read after activation gives 0. A press still held at activation
  // counts: its release follows, the next read gives 1 and the one after it 0.
  const Case cases[] = {
      {"a click between two reads", {kClick, kRead, kRead}, {1, 0}},
      {"a click during the main loop's poll", {kRead, kClickInPoll, kRead, kRead}, {0, 1, 0}},
      {"two clicks in separate polls", {kClick, kRead, kPoll, kClick, kRead, kRead}, {1, 1, 0}},
      {"two clicks in one poll", {kClick, kClick, kRead, kRead}, {1, 0}},
      {"a held button", {kPress, kRead, kPoll, kRead, kRelease, kRead}, {1, 1, 0}},
      {"a press released after its read", {kPress, kRead, kRelease, kRead}, {1, 0}},
      {"a click inside a long pause", {kRead, kClickInLong, kRead}, {0, 0}},
      {"a click before a long pause", {kClick, kLongPause, kRead}, {0}},
      {"a click after a long pause", {kLongPause, kClick, kRead}, {1}},
      {"a button held through a long pause", {kPress, kLongPause, kRead}, {1}},
      {"a click while the window is inactive",
       {kDeactivate, kClick, kRead, kActivate, kRead},
       {-1, 0}},
      {"a click before the window lost the focus",
       {kClick, kDeactivate, kRead, kActivate, kRead},
       {-1, 0}},
      {"a click that activates the window",
       {kDeactivate, kPress, kRead, kActivate, kRelease, kRead, kRead},
       {-1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so each needs its own reset. That also takes the pointer away,
    // and SetMouseNow has to put it back before ReadMouse can succeed.
    HeadlessReset();
    SetMouseNow(10, 20, 0);
    // Both events are due at the same moment, 50 ms from now, which lies inside either pause. The
    // press is scheduled first; the other way round the button would end up held down.
    const auto clickDuring = [](int pause) {
      ScheduleMouse(VirtualNow() + 50, 10, 20, 1);
      ScheduleMouse(VirtualNow() + 50, 10, 20, 0);
      Pause(pause);
    };
    std::vector<int32_t> reads;
    for (const Step step : c.steps) {
      switch (step) {
        case kClick:
          SetButton(0, true);
          SetButton(0, false);
          break;
        case kPress:
          SetButton(0, true);
          break;
        case kRelease:
          SetButton(0, false);
          break;
        case kRead: {
          int32_t x, y, wheel, buttons;
          // The status is not needed here, because a failed read already shows as -1 in buttons.
          ReadMouse(x, y, wheel, buttons);
          reads.push_back(buttons);
          break;
        }
        case kPoll:
          Pause(20);
          break;
        case kLongPause:
          Pause(200);
          break;
        case kClickInPoll:
          clickDuring(99);
          break;
        case kClickInLong:
          clickDuring(100);
          break;
        case kDeactivate:
          SetWindowActive(false);
          break;
        case kActivate:
          SetWindowActive(true);
          break;
      }
    }
    EXPECT_EQ(reads, c.reads);
  }
}

// The position is kept together with the press: the first read reports button value 2 at (10, 20),
// although the pointer has since moved to (30, 40). Only the next read, with no button left to
// report, gives the current position.
TEST_F(InputTest, AQuickClickIsReadWhereTheButtonWentDown) {
  SetMouseNow(10, 20, 0);
  // SetButtons takes the whole set of bits, so 2 is the button that SetButton calls 1.
  SetButtons(2);
  SetPointerPosition(30, 40);
  SetButtons(0);
  int32_t x, y, wheel, buttons;
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  ReadMouse(x, y, wheel, buttons);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST_F(InputTest, AFreshStartHasNoPointerAndNoKeys) {
  int32_t x, y, wheel, buttons;
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  EXPECT_EQ(ReadKey(), "");
}

// The clock starts at 0 after the reset and moves only with the pauses: to 50, before the event;
// to 100, exactly when it is due, which already counts; and to 300, when the pointer leaves.
TEST_F(InputTest, ScheduledMouseArrivesOnTheVirtualClock) {
  ScheduleMouse(100, 30, 40, 2);
  ScheduleMouseAway(300);
  int32_t x, y, wheel, buttons;
  Pause(50);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  Pause(50);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 0);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(buttons, 2);
  Pause(200);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 1);
  EXPECT_EQ(x, -1);
  // SetMouseNow acts without any pause and brings the pointer back after it went away, here with
  // no button down.
  SetMouseNow(1, 2, 0);
  EXPECT_EQ(ReadMouse(x, y, wheel, buttons), 0);
  EXPECT_EQ(buttons, 0);
}

}  // namespace
