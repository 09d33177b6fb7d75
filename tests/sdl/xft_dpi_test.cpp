// The desktop's dpi as the resource database and the XSETTINGS manager
// publish it, and what is made of values that are missing or make no sense.
#include "platform/sdl/xft_dpi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The cases fix these rules: the name must match in full, the last of several entries wins,
// fractions round to the nearest whole number, and anything after the number spoils it. A value
// too large for a double (1e999) gives nothing, while a finite one is capped, so 1e300 becomes
// 1000000. Zero and negative values come back as they are, so a caller has to judge the range
// itself.
TEST(XftDpiTest, ResourceDatabase) {
  const struct {
    const char* resources;
    std::optional<int> dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120", 120},
      {"Xft.dpi:\t120.6\n", 121},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},
      {"Xcursor.size:\t48\n", std::nullopt},
      {"", std::nullopt},
      {"Xft.dpix:\t192\n*dpi:\t192\n", std::nullopt},
      {"Xft.dpi:\tabc\n", std::nullopt},
      {"Xft.dpi:\t\n", std::nullopt},
      {"Xft.dpi:\t192abc\n", std::nullopt},
      {"Xft.dpi:\t1e999\n", std::nullopt},
      {"Xft.dpi:\t0\n", 0},
      {"Xft.dpi:\t-96\n", -96},
      {"Xft.dpi:\t100000\n", 100000},
      {"Xft.dpi:\t1e300\n", 1000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XftDpiInResources(c.resources), c.dpi) << '"' << c.resources << '"';
  }
}

// Builds the XSETTINGS property in either byte order.
class XSettings {
 public:
  // The fixed head is 12 bytes: the byte order mark and three unused bytes, the serial at 4 and
  // the count at 8. The first setting therefore starts at byte 12.
  explicit XSettings(bool bigEndian) : bigEndian_(bigEndian) {
    bytes_ = {static_cast<uint8_t>(bigEndian ? 1 : 0), 0, 0, 0};
    Number(7, 4);  // serial
    Number(0, 4);  // count, set as settings are added
  }
  XSettings& Integer(const std::string& name, int32_t value) {
    Header(0, name);
    Number(static_cast<uint32_t>(value), 4);
    return *this;
  }
  // The length written is that of the text without its padding: "Adwaita" says 7 but takes 8
  // bytes.
  XSettings& Text(const std::string& name, const std::string& value) {
    Header(1, name);
    Number(static_cast<uint32_t>(value.size()), 4);
    Padded(value);
    return *this;
  }
  XSettings& Colour(const std::string& name) {
    Header(2, name);
    bytes_.insert(bytes_.end(), 8, 0xFF);
    return *this;
  }
  // The builders return a reference into what is often a temporary, so these bytes must be used or
  // copied within the same expression.
  std::vector<uint8_t> bytes_;

 private:
  // Writes all that precedes a setting's value, so it has to run before the value is appended. The
  // count at bytes 8 to 11 is rewritten in place each time, which keeps the property valid after
  // every added setting.
  void Header(uint8_t type, const std::string& name) {
    ++count_;
    for (size_t i = 0; i < 4; ++i) {
      bytes_[8 + i] = static_cast<uint8_t>(count_ >> (bigEndian_ ? 8 * (3 - i) : 8 * i));
    }
    bytes_.push_back(type);
    bytes_.push_back(0);
    Number(static_cast<uint32_t>(name.size()), 2);
    Padded(name);
    Number(3, 4);  // serial of the last change
  }
  void Number(uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
      // 192 * 1024 is 0x00030000: big-endian it goes out as 00 03 00 00, little-endian as 00 00 03
      // 00.
      bytes_.push_back(static_cast<uint8_t>(value >> (bigEndian_ ? 8 * (bytes - 1 - i) : 8 * i)));
    }
  }
  void Padded(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    // Seven characters get one zero; the outer remainder keeps a length of eight from getting
    // four.
    bytes_.insert(bytes_.end(), (4 - text.size() % 4) % 4, 0);
  }
  bool bigEndian_;
  uint32_t count_ = 0;
};

std::optional<int> Read(const std::vector<uint8_t>& bytes) {
  return XftDpiInXSettings(bytes.data(), bytes.size());
}

// Xft/DPI counts in 1024ths of a dpi, so 147456 is 144. The text and colour settings put before it
// make the reader step over values of other sizes; one wrong step and it would miss the name.
TEST(XftDpiTest, XSettingsInEitherByteOrderAfterOtherSettings) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    EXPECT_EQ(Read(XSettings(bigEndian).Integer("Xft/DPI", 192 * 1024).bytes_), 192);
    EXPECT_EQ(Read(XSettings(bigEndian)
                       .Text("Net/ThemeName", "Adwaita")
                       .Colour("Gtk/Color")
                       .Integer("Gdk/WindowScalingFactor", 2)
                       .Integer("Xft/DPI", 147456)
                       .bytes_),
              144);
    EXPECT_EQ(Read(XSettings(bigEndian).Integer("Gdk/WindowScalingFactor", 2).bytes_),
              std::nullopt);
    EXPECT_EQ(Read(XSettings(bigEndian).Integer("Xft/DPI", -1).bytes_), std::nullopt);
    EXPECT_EQ(Read(XSettings(bigEndian).Integer("Xft/DPI", 0).bytes_), 0);
  }
}

// Cut anywhere, or claiming more than it holds, the property gives nothing.
TEST(XftDpiTest, TruncatedOrMalformedXSettingsGiveNothing) {
  const std::vector<uint8_t> whole =
      XSettings(false).Text("Net/ThemeName", "Adwaita").Integer("Xft/DPI", 192 * 1024).bytes_;
  // The dpi value is the last four bytes of the property, so even the longest cut lacks a part of
  // it.
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_EQ(XftDpiInXSettings(whole.data(), size), std::nullopt) << size << " bytes";
  }
  std::vector<uint8_t> unknownType = whole;
  // Byte 12 is the first setting's type. With a type other than 0, 1 or 2 the size of its value is
  // unknown, so the settings after it cannot be found.
  unknownType[12] = 7;
  EXPECT_EQ(Read(unknownType), std::nullopt);
  std::vector<uint8_t> longText = whole;
  // 12 bytes of head, 4 of type and name length, 16 of padded name and 4 of serial lead to byte
  // 36. The length becomes 255, more than the 68 bytes of the whole property.
  longText[36] = 0xFF;  // the theme name's length
  EXPECT_EQ(Read(longText), std::nullopt);
}

}  // namespace
