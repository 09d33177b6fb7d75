// The test backend: an in-memory screen, a virtual clock that only Pause
// advances, input scheduled at virtual times and a log of the sounds played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Thrown by Pause once the virtual clock reaches the time set with StopAt.
struct HeadlessStopped {};

// Everything back to its state before the program starts: no window, the
// clock at 0, nothing scheduled, no cues, desktop 1920x1080 and the window,
// once opened, at (636, 284).
void HeadlessReset();

// Milliseconds of virtual time since HeadlessReset.
int64_t VirtualNow();

// Input delivered when the virtual clock reaches `at`. Buttons pressed and
// released again at the same time make a zero-length click, which the next
// ReadMouse reports (platform/core/input_state.h).
void ScheduleKey(int64_t at, int code);
void ScheduleMouse(int64_t at, int x, int y, int buttons);
// The pointer leaves the window (or the window loses focus) at `at`.
void ScheduleMouseAway(int64_t at);
// Delivered at once, at the current virtual time.
void PressKeyNow(int code);
void SetMouseNow(int x, int y, int buttons);

// Every sleep wakes this many microseconds after its deadline, as a real
// system's may (0 after HeadlessReset).
void SetSleepOvershoot(int64_t microseconds);

// Pause throws HeadlessStopped when the clock reaches `at` (<= 0: never).
void StopAt(int64_t at);

// Runs `game` until it ends. Returns the EndProgram status (and ScreenOpen()
// is then false, as EndProgram closes the window), or kStoppedAtTime when it
// stopped at the StopAt time (the window stays open), or kGameReturned when
// `game` returned by itself.
inline constexpr int kStoppedAtTime = -1;
inline constexpr int kGameReturned = -2;
int RunHeadless(void (*game)());

struct PlayedCue {
  std::string path;
  int64_t at;
};
const std::vector<PlayedCue>& PlayedCues();
void ClearPlayedCues();
// The file name of a played path: "/dir/click.wav" gives "click".
std::string CueName(const std::string& path);

// Window, as the game left it.
bool ScreenOpen();
const std::vector<std::string>& WindowTitles();  // every title set, in order
// The title last set, "" before any.
std::string CurrentWindowTitle();
void SetDesktopSize(int width, int height);
void SetInitialWindowPosition(int x, int y);
void CurrentWindowPosition(int& x, int& y);

// Reseed takes its clock value from here: each call returns the next value of
// a counter that starts at `seed`, so a run is reproducible.
void SetClockSeed(uint32_t seed);
