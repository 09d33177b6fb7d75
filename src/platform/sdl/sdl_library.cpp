// Which SDL the program runs on, from the libraries the process has loaded.
#include "platform/sdl/sdl_library.h"

#include <SDL.h>
#include <link.h>

#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// The paths of the loaded libraries whose file names start with `name`, in
// the order they were loaded.
std::vector<std::string> LoadedLibraries(std::string_view name) {
  struct Search {
    std::string_view name;
    std::vector<std::string> paths;
  } search{name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        const std::string_view path = info->dlpi_name;
        if (path.substr(path.rfind('/') + 1).starts_with(search.name)) {
          search.paths.emplace_back(path);
        }
        return 0;
      },
      &search);
  return search.paths;
}

}  // namespace

bool RunsOnSdl3() {
  return !LoadedLibraries("libSDL3.so").empty();
}

bool LoadsSdl2Library(const std::string& path) {
  std::error_code error;
  const auto wanted = std::filesystem::canonical(path, error);
  if (error) return false;
  for (const std::string& library : LoadedLibraries("libSDL2-2.0.so")) {
    if (std::filesystem::canonical(library, error) == wanted && !error) return true;
  }
  return false;
}

// With SDL_DYNAMIC_API the SDL2 the program was linked with hands every call
// to the library that variable names: both are loaded, the one that answers
// second.
std::string SdlLibraryDescription() {
  SDL_version version;
  SDL_GetVersion(&version);
  std::string description = "SDL " + std::to_string(version.major) + "." +
                            std::to_string(version.minor) + "." + std::to_string(version.patch);
  const char* separator = " from ";
  for (const std::string& library : LoadedLibraries("libSDL2-2.0.so")) {
    description += separator + library;
    separator = " through ";
  }
  for (const std::string& library : LoadedLibraries("libSDL3.so")) {
    description += " over " + library;
  }
  return description;
}
