// The only way the game draws, reads input, pauses, draws random numbers,
// finds its directory, plays a sound and ends. Every operation is called from
// the game's logic thread. One backend implements the window-facing half:
// platform/sdl (Linux), platform/win32 (Windows) or platform/headless (tests);
// the program links exactly one of them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/key_codes.h"

inline constexpr int kScreenWidth = 642;
inline constexpr int kScreenHeight = 482;

// Window and screen (backend).
void SetWindowTitle(const std::string& text);
int OpenScreen(int width, int height, int depth, int pages, int flags, int refreshRate);
void GetDesktopSize(int32_t& width, int32_t& height);
void GetWindowPosition(int32_t& x, int32_t& y);
void SetWindowPosition(int32_t x, int32_t y);

// Drawing on the shown page; everything is clipped to the screen.
void SetPaletteEntry(int index, uint32_t packed);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawBox(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);
void DrawCircle(int cx, int cy, int radius, int colour);

// Text cells.
int SetTextColour(int foreground, int background);
void ClearScreen();
int SetTextGrid(int columns, int rows);
int SetTextView(int top, int bottom);
void MoveCursor(int row, int column);
void PrintText(const std::string& text, bool newline);

// Time, files and the end.
void Pause(int milliseconds);
std::string ExecutableDirectory();
[[noreturn]] void EndProgram(int status);

// Input: mouseStatus 0 when the values are valid, 1 (and -1 everywhere) when
// the window is not active or the pointer is outside it.
int ReadMouse(int32_t& x, int32_t& y, int32_t& wheel, int32_t& buttons);
// The oldest waiting key as its KeyText, "" when none waits.
std::string ReadKey();

// Random numbers.
void Reseed();
double RandomUnit();
// One draw in 1..n: Reseed, then floor(RandomUnit() * n) + 1.
int32_t DrawRandom(int32_t n);

// Sound: starts the WAV file and returns at once; failures go unnoticed.
void PlaySoundFile(const std::string& path);
