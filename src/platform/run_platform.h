#pragma once

// Opens the platform (the real window's backend), runs `game` on its own
// thread while this thread handles the window, and returns the status that
// the game passed to EndProgram. Without a display it prints one line on
// standard error and returns 1.
int RunPlatform(void (*game)());
