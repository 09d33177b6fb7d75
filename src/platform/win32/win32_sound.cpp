// PlaySoundFile: the system's own asynchronous WAV playback. A missing or
// unreadable cue is silence, as on Linux, not the system's default sound.
#include <string>

#include "platform/screen_services.h"
#include "platform/win32/win32_backend.h"

namespace {

// The wide form of the call takes any folder name, also one with letters
// outside the ANSI code page.
std::wstring Utf8ToUtf16(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

void PlaySoundFile(const std::string& path) {
  PlaySoundW(Utf8ToUtf16(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}
