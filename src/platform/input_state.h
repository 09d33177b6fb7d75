// Pointer state, key queue and key-arrival flag, all behind one lock. The
// backend's event handling writes them; ReadMouse, ReadKey and Pause read them.
#pragma once

#include <cstdint>

void ResetInputState();

// Queues one key code (platform/key_codes.h), keeping the newest 15, and sets
// the key-arrival flag.
void QueueKeyCode(int code);

// Pointer, in client-area pixels. Buttons are bits: 0 left, 1 right,
// 2 middle, 3 and 4 the extra buttons.
void SetPointerPosition(int x, int y);
void SetPointerInside(bool inside);
void SetWindowActive(bool active);
void SetButton(int bit, bool down);
// All button bits at once.
void SetButtons(int buttons);
void AddWheel(int notches);

// Tests and clears the key-arrival flag (used by Pause).
bool TakeKeyArrivalFlag();
