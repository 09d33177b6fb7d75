// How much of a title the window shows, the same in every backend.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kMaxTitleLength = 127;

// The first kMaxTitleLength bytes of `text`: the rest is cut off.
inline std::string ShownTitle(const std::string& text) {
  return text.substr(0, kMaxTitleLength);
}
