/*
 * Finds one DPI number in two formats: the text lines of the X resources and the binary XSETTINGS
 * block. The text search splits off one line at a time and converts the value of a matching name.
 * The binary search must walk the settings in order, because the length of each is known only from
 * its own fields; a read past the end gives up the whole search.
 */
#include "platform/sdl/xft_dpi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Far beyond any screen, yet small enough for the size arithmetic.
constexpr double kLargestDpi = 1e6;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> DpiValue(std::string_view text) {
  text = Trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the trimmed text: "96dpi" stops early and gives nothing. from_chars also
  // accepts "inf" and "nan", hence the finite check.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  // Clamping first keeps the result within int: 1e300 becomes 1000000.
  return static_cast<int>(std::lround(std::clamp(value, -kLargestDpi, kLargestDpi)));
}

// The XSETTINGS format: a byte-order byte, 3 unused, a serial and a count,
// then each setting: type (0 integer, 1 string, 2 colour), 1 unused, the
// name's length (16 bits), the name padded to 4 bytes, a serial, the value.
class XSettingsReader {
 public:
  XSettingsReader(const unsigned char* data, size_t size) : data_(data), size_(size) {
    bigEndian_ = size_ > 0 && data_[0] == 1;
  }
  bool Skip(size_t bytes) {
    // at_ never passes size_, so this subtraction cannot wrap, as at_ + bytes could with a huge
    // length.
    if (bytes > size_ - at_) return false;
    at_ += bytes;
    return true;
  }
  bool Number(size_t bytes, uint32_t& value) {
    if (bytes > size_ - at_) return false;
    value = 0;
    for (size_t i = 0; i < bytes; ++i) {
      // Takes the most significant byte first in either order: little-endian 2C 01 is read as 01,
      // then 2C, giving 300.
      const uint32_t byte = data_[at_ + (bigEndian_ ? i : bytes - 1 - i)];
      value = value << 8 | byte;
    }
    at_ += bytes;
    return true;
  }
  bool Text(size_t length, std::string_view& text) {
    if (length > size_ - at_) return false;
    text = {reinterpret_cast<const char*>(data_ + at_), length};
    // The padding must be present too: the 7 bytes of "Xft/DPI" move the position by 8.
    return Skip((length + 3) / 4 * 4);
  }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t at_ = 0;
  bool bigEndian_ = false;
};

}  // namespace

std::optional<int> XftDpiInResources(std::string_view resources) {
  std::optional<int> dpi;
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == "Xft.dpi") {
      // A later matching line replaces the result even when its value is unusable, so 120 followed
      // by "abc" gives nothing.
      dpi = DpiValue(line.substr(colon + 1));
    }
  }
  return dpi;
}

std::optional<int> XftDpiInXSettings(const unsigned char* data, size_t size) {
  XSettingsReader reader(data, size);
  uint32_t count = 0;
  if (!reader.Skip(8) || !reader.Number(4, count)) return std::nullopt;
  // A count larger than the data holds ends at the first failed read.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = 0, nameLength = 0, value = 0;
    std::string_view name;
    if (!reader.Number(1, type) || !reader.Skip(1) || !reader.Number(2, nameLength) ||
        !reader.Text(nameLength, name) || !reader.Skip(4)) {
      return std::nullopt;
    }
    switch (type) {
      case 0:
        if (!reader.Number(4, value)) return std::nullopt;
        if (name == "Xft/DPI") {
          const auto dpi = static_cast<int32_t>(value);
          if (dpi == -1) return std::nullopt;
          // 98304 / 1024 gives 96.
          return static_cast<int>(std::lround(dpi / 1024.0));
        }
        break;
      case 1: {
        std::string_view text;
        if (!reader.Number(4, value) || !reader.Text(value, text)) return std::nullopt;
        break;
      }
      case 2:
        if (!reader.Skip(8)) return std::nullopt;
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}
