// Says which SDL a program of this build runs on, for the test scripts'
// logs: "SDL 2.32.54 from .../sdl2-compat/libSDL2-2.0.so.0 over
// .../libSDL3.so.0". With SDL_DYNAMIC_API set, fails unless that library is
// the one loaded.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/sdl_library.h"

int main(int, char**) {
  const std::string description = SdlLibraryDescription();
  std::puts(description.c_str());
  const char* asked = std::getenv("SDL_DYNAMIC_API");
  if (asked == nullptr) return 0;
  std::error_code error;
  const std::string library = std::filesystem::canonical(asked, error).string();
  if (!error && description.find(" from " + library) != std::string::npos && RunsOnSdl3()) {
    return 0;
  }
  std::fprintf(stderr, "sdl_report: SDL_DYNAMIC_API names %s, which is not the SDL loaded\n", asked);
  return 1;
}
