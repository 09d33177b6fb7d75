// ExecutableDirectory: where the running program lies, from /proc/self/exe.
#include <unistd.h>

#include <string>

#include "platform/screen_services.h"

std::string ExecutableDirectory() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return ".";
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);  // the link may have been cut: try a bigger buffer
  }
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";  // only the root keeps its separator
  return path.substr(0, slash);
}
