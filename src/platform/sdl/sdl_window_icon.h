// The program's icon on its window (_NET_WM_ICON on X11).
#pragma once

#include <SDL.h>

// Main thread.
void SetGameWindowIcon(SDL_Window* window);
