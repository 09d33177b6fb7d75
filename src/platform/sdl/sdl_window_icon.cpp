#include "platform/sdl/sdl_window_icon.h"

#include "platform/core/window_icon.h"

void SetGameWindowIcon(SDL_Window* window) {
  // SDL copies the pixels, so the surface only borrows the table.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(kWindowIcon), kWindowIconSize, kWindowIconSize, 32, kWindowIconSize * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
