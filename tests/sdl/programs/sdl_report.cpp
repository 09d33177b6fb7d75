// Says which SDL a program of this build runs on, for the test scripts'
// logs (SdlLibraryDescription). With SDL_DYNAMIC_API set, fails unless that
// library is loaded, over SDL3.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_library.h"

int main(int, char**) {
  const std::string description = SdlLibraryDescription();
  std::puts(description.c_str());
  const char* asked = std::getenv("SDL_DYNAMIC_API");
  if (asked == nullptr) return 0;
  if (LoadsSdl2Library(asked) && RunsOnSdl3()) return 0;
  std::fprintf(stderr, "sdl_report: SDL_DYNAMIC_API names %s, which is not the SDL loaded\n",
               asked);
  return 1;
}
