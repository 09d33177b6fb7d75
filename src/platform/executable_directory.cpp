// ExecutableDirectory: where the running program lies, as UTF-8.
#include <string>

#include "platform/screen_services.h"

#ifdef _WIN32
#include <windows.h>

namespace {

constexpr char kSeparators[] = "\\/";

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

// "C:\noughtcross.exe" lies in the root "C:\".
std::size_t RootLength(const std::string& path, std::size_t separator) {
  return separator == 2 && path[1] == ':' ? 3 : separator == 0 ? 1 : 0;
}

}  // namespace
#else
#include <unistd.h>

namespace {

constexpr char kSeparators[] = "/";

std::string ExecutablePath() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);  // the link may have been cut: try a bigger buffer
  }
}

std::size_t RootLength(const std::string&, std::size_t separator) {
  return separator == 0 ? 1 : 0;
}

}  // namespace
#endif

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  const auto separator = path.find_last_of(kSeparators);
  if (separator == std::string::npos) return ".";
  // Only the root keeps its separator.
  const std::size_t root = RootLength(path, separator);
  return path.substr(0, root > 0 ? root : separator);
}
