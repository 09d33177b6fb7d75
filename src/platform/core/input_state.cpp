// Pointer state, key queue and key-arrival flag behind one lock, and the
// ReadMouse and ReadKey operations over them.
#include "platform/core/input_state.h"

#include <mutex>
#include <string>

#include "platform/core/key_codes.h"
#include "platform/screen_services.h"

namespace {

// A ring of 16 slots: at most 15 waiting codes, so that head == tail means empty.
constexpr int kQueueSlots = 16;

struct InputState {
  int x = 0, y = 0;
  int wheel = 0;
  int buttons = 0;
  // Buttons that went down since the last read, and where the last one did.
  int unseenPresses = 0;
  int pressX = 0, pressY = 0;
  bool inside = false;
  bool active = false;
  int queue[kQueueSlots] = {};
  int head = 0;  // the oldest waiting code
  int tail = 0;  // where the next code goes
  bool keyArrived = false;
};

// THREADING: the backend's event handling writes, the game thread reads and
// takes keys; every access holds inputLock.
std::mutex inputLock;
InputState input;

// Caller holds inputLock.
void StoreButtons(int buttons) {
  if ((buttons & ~input.buttons) != 0) {
    input.unseenPresses |= buttons & ~input.buttons;
    input.pressX = input.x;
    input.pressY = input.y;
  }
  input.buttons = buttons;
}

}  // namespace

void ResetInputState() {
  std::lock_guard<std::mutex> guard(inputLock);
  input = InputState{};
}

void QueueKeyCode(int code) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.queue[input.tail] = code;
  input.tail = (input.tail + 1) % kQueueSlots;
  if (input.tail == input.head) input.head = (input.head + 1) % kQueueSlots;  // drop the oldest
  input.keyArrived = true;
}

void SetPointerPosition(int x, int y) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.x = x;
  input.y = y;
}

void ReadPointerPosition(int& x, int& y) {
  std::lock_guard<std::mutex> guard(inputLock);
  x = input.x;
  y = input.y;
}

void SetPointerInside(bool inside) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.inside = inside;
}

void MovePointerToPixel(int x, int y) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.x = x;
  input.y = y;
  input.inside = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void SetWindowActive(bool active) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.active = active;
}

void SetButton(int bit, bool down) {
  if (bit < 0 || bit > 30) return;
  std::lock_guard<std::mutex> guard(inputLock);
  StoreButtons(down ? input.buttons | 1 << bit : input.buttons & ~(1 << bit));
}

void SetButtons(int buttons) {
  std::lock_guard<std::mutex> guard(inputLock);
  StoreButtons(buttons);
}

void AddWheel(int notches) {
  std::lock_guard<std::mutex> guard(inputLock);
  input.wheel += notches;
}

bool TakeKeyArrivalFlag() {
  std::lock_guard<std::mutex> guard(inputLock);
  const bool arrived = input.keyArrived;
  input.keyArrived = false;
  return arrived;
}

void ForgetUnseenClicks() {
  std::lock_guard<std::mutex> guard(inputLock);
  input.unseenPresses = 0;
}

int ReadMouse(int32_t& x, int32_t& y, int32_t& wheel, int32_t& buttons) {
  std::lock_guard<std::mutex> guard(inputLock);
  const int quickClicks = input.unseenPresses & ~input.buttons;
  if (!input.active || !input.inside) {
    input.unseenPresses &= input.buttons;
    x = y = wheel = buttons = -1;
    return 1;
  }
  input.unseenPresses = 0;
  x = quickClicks != 0 ? input.pressX : input.x;
  y = quickClicks != 0 ? input.pressY : input.y;
  wheel = input.wheel;
  buttons = input.buttons | quickClicks;
  return 0;
}

std::string ReadKey() {
  int code;
  {
    std::lock_guard<std::mutex> guard(inputLock);
    input.keyArrived = false;
    if (input.head == input.tail) return std::string();
    code = input.queue[input.head];
    input.head = (input.head + 1) % kQueueSlots;
  }
  return KeyText(code);
}
