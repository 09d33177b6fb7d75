// The text of a key code.
#include "platform/core/key_codes.h"

std::string KeyText(int code) {
  if (code >= 0 && code < 256) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(255), static_cast<char>((code >> 8) & 0xFF)};
}
