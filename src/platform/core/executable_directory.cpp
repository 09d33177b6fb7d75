// ExecutableDirectory: where the running program lies, as UTF-8.
#include <string>

#include "platform/screen_services.h"

#ifdef _WIN32
#include <windows.h>

namespace {

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // the name was cut: try a bigger buffer
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

}  // namespace

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  const auto separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  // Only a root keeps its separator: "C:\noughtcross.exe" lies in "C:\".
  const bool driveRoot = separator == 2 && path[1] == ':';
  if (driveRoot || separator == 0) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}
#elif defined(__EMSCRIPTEN__)

// A web page's program has no file of its own: its files are named relative to
// the page, and the backend finds the cues by their names.
std::string ExecutableDirectory() {
  return ".";
}
#else
#include <filesystem>
#include <system_error>

// /proc/self/exe links to the file that runs, so a program started through a
// link (as an installed game is, from the games folder) finds the folder of
// the real file, where its cues lie.
std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !path.has_parent_path()) return ".";
  return path.parent_path().string();
}
#endif
