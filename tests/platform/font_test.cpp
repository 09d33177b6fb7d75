// The code page 437 table and the generated font.
#include <gtest/gtest.h>

#include "platform/core/cp437.h"
#include "platform/core/font.h"

namespace {

TEST(Cp437Test, MapsCodesToTheirCharacters) {
  struct Case {
    int code;
    char32_t expected;
  };
  // Codes 1 to 31 and 127 map to the pictures the code page shows for them, not to control
  // characters; 32 to 126 are plain ASCII.
  const Case cases[] = {
      {0, 0x0000},   {1, 0x263A},   {3, 0x2665},   {15, 0x263C},  {24, 0x2191},  {31, 0x25BC},
      {32, U' '},    {'A', U'A'},   {'~', U'~'},   {127, 0x2302}, {128, 0x00C7}, {158, 0x20A7},
      {176, 0x2591}, {196, 0x2500}, {219, 0x2588}, {224, 0x03B1}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kCp437ToUnicode[c.code], c.expected) << "code " << c.code;
  }
}

TEST(Cp437Test, UnicodeToCp437IsTheInverse) {
  // The round trip can succeed for all 256 codes only if no two of them share a character.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[code]), code) << "code " << code;
  }
  // Code 1 stands for U+263A, so U+0001 itself has no code and gives -1; the same goes for U+007F.
  EXPECT_EQ(UnicodeToCp437(0x0001), -1);  // a control character
  EXPECT_EQ(UnicodeToCp437(0x007F), -1);
  EXPECT_EQ(UnicodeToCp437(0x20AC), -1);  // the euro sign
  EXPECT_EQ(UnicodeToCp437(0x1F600), -1);
}

TEST(FontTest, GlyphsComeFromUnifont) {
  // A glyph is 16 rows of one byte, a bit for each of its 8 pixels, so 0xFF is a full row.
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(kFont8x16[0][row], 0) << "code 0 is blank";
    EXPECT_EQ(kFont8x16[' '][row], 0) << "space is blank";
    EXPECT_EQ(kFont8x16[219][row], 0xFF) << "the full block is full";
    EXPECT_EQ(kFont8x16[220][row], row < 8 ? 0 : 0xFF) << "the lower half block";
  }
  for (int code : {int{'A'}, int{'X'}, int{'O'}, 1, 3, 127, 128, 196, 254}) {
    // Counts the rows that hold ink, not the pixels.
    int set = 0;
    for (int row = 0; row < 16; ++row) set += kFont8x16[code][row] != 0;
    EXPECT_GT(set, 0) << "code " << code << " has pixels";
  }
}

}  // namespace
