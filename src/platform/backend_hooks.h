// What the shared screen, input and timing code asks of the backend it is
// linked with. Each backend defines every function here.
#pragma once

#include <cstdint>

// Sleeps (real or virtual time) without any key test.
void BackendSleep(int milliseconds);
// A value from a high-resolution clock; two calls a moment apart differ.
uint32_t BackendClockSeed();
// The screen buffer or the palette changed and should reach the window.
void BackendScreenChanged();
