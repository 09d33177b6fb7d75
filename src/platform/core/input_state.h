// Pointer state, key queue and key-arrival flag, all behind one lock. The
// backend's event handling writes them; ReadMouse, ReadKey and Pause read them.
#pragma once

#include <cstdint>

void ResetInputState();

// Queues one key code (platform/core/key_codes.h), keeping the newest 15, and sets
// the key-arrival flag.
void QueueKeyCode(int code);

// Pointer, in client-area pixels. Buttons are bits: 0 left, 1 right,
// 2 middle, 3 and 4 the extra buttons.
//
// Quick clicks: a button that went down and came back up since the last
// ReadMouse (a tap, a remote desktop's click, an accessibility tool's) is
// reported held by the next ReadMouse, once, at the pointer position where it
// went down; a button held across a read is reported as it is. A read that
// finds the window inactive or the pointer outside forgets the clicks that
// are over but keeps the press of a button still held, so that the click a
// desktop activates the window with counts once the window is active. The
// end of every pause of 100 ms or more (a move's or a new game's sound, a
// game's end, the mute label) forgets them all: a click made while the game
// waited is dropped, as it always was, rather than acting late. The main
// loop's short polls keep them.
void SetPointerPosition(int x, int y);
void ReadPointerPosition(int& x, int& y);
void SetPointerInside(bool inside);
// The pointer moved to pixel (x, y) of the screen: inside the window while
// that pixel lies on the screen.
void MovePointerToPixel(int x, int y);
void SetWindowActive(bool active);
void SetButton(int bit, bool down);
// All button bits at once.
void SetButtons(int buttons);
void AddWheel(int notches);

// Tests and clears the key-arrival flag (used by Pause).
bool TakeKeyArrivalFlag();
// Drops the quick clicks not yet read (used by Pause).
void ForgetUnseenClicks();
