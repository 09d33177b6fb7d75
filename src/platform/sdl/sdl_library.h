// Which SDL the program runs on: distributions swap classic SDL2 for
// sdl2-compat (SDL2's interface over SDL3) under the same program.
#pragma once

#include <string>

// True when SDL3 is loaded in the process: sdl2-compat loads it.
bool RunsOnSdl3();
// The SDL that answers, for a person to read: its version, its library's
// path and, under sdl2-compat, SDL3's.
std::string SdlLibraryDescription();
