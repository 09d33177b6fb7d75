// Which SDL the program runs on, from the libraries the process has loaded.
#include "platform/sdl/sdl_library.h"

#include <SDL.h>
#include <link.h>

#include <string_view>

namespace {

// The path of the first loaded library whose file name starts with `name`;
// empty when none is loaded.
std::string LoadedLibrary(std::string_view name) {
  struct Search {
    std::string_view name;
    std::string path;
  } search{name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        const std::string_view path = info->dlpi_name;
        const std::string_view file = path.substr(path.rfind('/') + 1);
        if (!file.starts_with(search.name)) return 0;
        search.path = path;
        return 1;
      },
      &search);
  return search.path;
}

}  // namespace

bool RunsOnSdl3() {
  return !LoadedLibrary("libSDL3.so").empty();
}

std::string SdlLibraryDescription() {
  SDL_version version;
  SDL_GetVersion(&version);
  std::string description = "SDL " + std::to_string(version.major) + "." +
                            std::to_string(version.minor) + "." + std::to_string(version.patch) +
                            " from " + LoadedLibrary("libSDL2-2.0.so");
  if (const std::string sdl3 = LoadedLibrary("libSDL3.so"); !sdl3.empty()) {
    description += " over " + sdl3;
  }
  return description;
}
