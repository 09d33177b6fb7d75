// Which SDL the program runs on: distributions swap classic SDL2 for
// sdl2-compat (SDL2's interface over SDL3) under the same program.
#pragma once

#include <string>

// True when SDL3 is loaded in the process: sdl2-compat loads it.
bool RunsOnSdl3();
// True when the SDL2 library at `path` is loaded in the process, links
// resolved on both sides: a distribution's libSDL2-2.0.so.0 may itself be
// sdl2-compat, which a link under another name points to.
bool LoadsSdl2Library(const std::string& path);
// The SDL that answers, for a person to read: its version and the paths of
// the SDL libraries loaded, "SDL 2.32.54 from .../libSDL2-2.0.so.0 through
// .../sdl2-compat/libSDL2-2.0.so.0 over .../libSDL3.so.0" under sdl2-compat.
std::string SdlLibraryDescription();
