// Functions of libraries loaded at run time (SDL_LoadObject), so that a
// library the game may never need costs nothing at start.
#pragma once

#include <SDL.h>

// Looks `name` up in the library `handle` into `function`; false when the
// library lacks it.
template <typename Function>
bool Resolve(void* handle, Function& function, const char* name) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
  return function != nullptr;
}
