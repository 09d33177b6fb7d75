// What the shared screen, input and timing code asks of the backend it is
// linked with. Each backend defines every function here.
#pragma once

#include <cstdint>

// A steady clock in microseconds (real or virtual time).
int64_t BackendMicroseconds();
// Sleeps until BackendMicroseconds() reaches `deadline`, without any key test;
// never wakes before it.
void BackendSleepUntil(int64_t deadline);
// A value from a high-resolution clock; two calls a moment apart differ.
uint32_t BackendClockSeed();
// The screen buffer or the palette changed and should reach the window.
void BackendScreenChanged();
