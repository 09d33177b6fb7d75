// The icon file the build writes for Windows: a directory of entries, each
// pointing at one of the PNG images the desktop gets, with its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps Windows from translating line ends. A file that cannot be opened gives an
// empty string, which the size checks then catch.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Goes from the last byte down, so 20 00 gives 32. The cast keeps bytes from 0x80 up from being
// sign-extended over the rest. The range is not checked here: callers first make sure that the
// bytes exist.
uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// An icon file is a 6-byte head, a 16-byte entry per image and then the images. Its numbers are
// little-endian, while those inside a PNG are big-endian, hence the two readers.
TEST(IconFileTest, HoldsThePngOfEverySizeWhereItsEntrySays) {
  const std::string ico = ReadFile(GENERATED_DIR "/noughtcross.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(LittleEndian(ico, 0, 2), 0u);
  EXPECT_EQ(LittleEndian(ico, 2, 2), 1u) << "not an icon";
  // The sizes the build draws and installs.
  const int sizes[] = {ICON_SIZES};
  ASSERT_EQ(LittleEndian(ico, 4, 2), std::size(sizes));
  // Fatal, because the loop reads every entry without further checks.
  ASSERT_GE(ico.size(), 6 + 16 * std::size(sizes));

  for (size_t i = 0; i < std::size(sizes); ++i) {
    const int size = sizes[i];
    SCOPED_TRACE("size " + std::to_string(size));
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(LittleEndian(ico, entry, 1), static_cast<uint32_t>(size % 256));  // 0 means 256
    EXPECT_EQ(LittleEndian(ico, entry + 1, 1), static_cast<uint32_t>(size % 256));
    EXPECT_EQ(LittleEndian(ico, entry + 6, 2), 32u);
    const uint32_t length = LittleEndian(ico, entry + 8, 4);
    const uint32_t offset = LittleEndian(ico, entry + 12, 4);
    // Added in 64 bits, as a 32-bit sum could wrap round and pass. It also keeps the offset within
    // the file, without which substr would throw.
    ASSERT_LE(uint64_t{offset} + length, ico.size());

    const std::string png = ReadFile(GENERATED_DIR "/icon-" + std::to_string(size) + ".png");
    EXPECT_EQ(ico.substr(offset, length), png) << "not the desktop's PNG";
    // The 8-byte signature and the first chunk's length and type fill 16 bytes; the width follows
    // at 16 and the height at 20, ending at 24.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(size));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(size));
  }
}

}  // namespace
