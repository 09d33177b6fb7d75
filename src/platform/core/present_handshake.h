// How the game thread tells a backend's presenter that the screen changed:
// it marks the change and wakes the presenter's thread with at most one wake
// on its way, however often it draws before the presenter runs.
#pragma once

// Game thread: marks the screen changed. True when the presenter's thread
// must be woken: no wake is on its way yet.
bool MarkScreenChanged();
// The wake has arrived (presenter's thread) or could not be sent (game
// thread): the next change sends one.
void WakeEnded();
// Presenter's thread: true when the screen changed since the last call (and
// at the first call: nothing has been shown yet). Taken before the screen is
// copied, so that a change made during the copy marks it again.
bool TakeScreenChanged();
