// SetPaletteEntry's conversion and the default VGA palette.
#include "platform_test.h"

namespace {

using PaletteTest = PlatformTest;

// Each 6-bit component v becomes v * 255 / 63, rounded down. For 0x010203 red is 3, green 2 and
// blue 1, giving 12, 8 and 4. Shifting left by two and filling in the top bits would turn 36 into
// 146 instead of 145.
TEST_F(PaletteTest, ConvertsPackedSixBitComponents) {
  struct Case {
    int index;
    uint32_t packed;
    Rgb expected;
  };
  const Case cases[] = {
      {0, 0x240A00, {0, 40, 145}},       // the game's blue: 10 -> 40, 36 -> 145
      {1, 0x2D2D2D, {182, 182, 182}},    // 45 -> 182
      {2, 0x3F3F3F, {255, 255, 255}},    // 63 -> 255
      {3, 0x000000, {0, 0, 0}},          // 0 -> 0
      {5, 0x00000A, {40, 0, 0}},         // red lies in the low bits
      {6, 0xFFC0C0C0, {0, 0, 0}},        // only bits 0-5, 8-13, 16-21 count
      {7, 0xFF7F7F7F, {255, 255, 255}},  // bit 6 of each byte is ignored
      {0x10F, 0x010203, {12, 8, 4}},     // only the low 8 bits of the index count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " packed 0x" << std::hex << c.packed);
    SetPaletteEntry(c.index, c.packed);
    // The entry is looked up by the masked index, while SetPaletteEntry got the full one: 0x10F
    // has to land in entry 15.
    EXPECT_EQ(PaletteEntry(c.index & 0xFF), c.expected);
  }
}

// Red in the first component is what tells the order apart; with red and blue swapped this entry
// would be {0, 0, 170}.
TEST_F(PaletteTest, EntryFourKeepsItsDefaultRed) {
  EXPECT_EQ(PaletteEntry(4), (Rgb{170, 0, 0}));
}

TEST_F(PaletteTest, DefaultIsTheStandardVgaPalette) {
  struct Case {
    int index;
    Rgb expected;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},       {1, {0, 0, 170}},      {6, {170, 85, 0}},     {7, {170, 170, 170}},
      {8, {85, 85, 85}},    {14, {255, 255, 85}},  {15, {255, 255, 255}}, {16, {0, 0, 0}},
      {21, {69, 69, 69}},   {24, {113, 113, 113}}, {31, {255, 255, 255}}, {32, {0, 0, 255}},
      {33, {65, 0, 255}},   {40, {255, 0, 0}},     {44, {255, 255, 0}},   {48, {0, 255, 0}},
      {52, {0, 255, 255}},  {56, {125, 125, 255}}, {80, {182, 182, 255}}, {104, {0, 0, 113}},
      {128, {56, 56, 113}}, {152, {81, 81, 113}},  {176, {0, 0, 65}},     {200, {32, 32, 65}},
      {224, {44, 44, 65}},  {247, {44, 48, 65}},   {248, {0, 0, 0}},      {255, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.index);
    // The table and the live palette are checked separately, so a correct table that was not
    // loaded when the screen opened would still fail.
    EXPECT_EQ(DefaultVgaPalette()[c.index], c.expected);
    EXPECT_EQ(PaletteEntry(c.index), c.expected);
  }
}

TEST_F(PaletteTest, ResetScreenRestoresTheDefaultPalette) {
  // Entry 4 is made white first; otherwise it would hold its default already and the reset would
  // prove nothing.
  SetPaletteEntry(4, 0x3F3F3F);
  ResetScreen();
  EXPECT_EQ(PaletteEntry(4), (Rgb{170, 0, 0}));
}

}  // namespace
