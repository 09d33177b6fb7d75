// Code page 437 text to UTF-8 and typed UTF-8 text to codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/utf8_text.h"

namespace {

// What cannot be shown is dropped without a placeholder, and a broken sequence costs only its own
// bytes: in "\xC3m" the lead byte goes and the m still counts. New cases need care with the letter
// after an escape, since a hex escape swallows any of a to f that follow it.
TEST(Utf8TextTest, TypedTextGivesOneCodePerCharacterThatCodePage437Has) {
  const struct {
    const char* what;
    const char* utf8;
    std::vector<int> expected;
  } cases[] = {
      {"letters", "Mm", {'M', 'm'}},
      {"two bytes", "\xC3\xA9", {130}},                                   // é
      {"three bytes", "\xE2\x96\x91\xE2\x89\xA1", {176, 240}},            // ░≡
      {"a character that shows as code 255", "\xC2\xA0", {255}},          // no-break space
      {"a character code page 437 lacks", "x\xE2\x82\xACy", {'x', 'y'}},  // €
      {"four bytes, beyond code page 437", "\xF0\x9F\x98\x80m", {'m'}},
      {"a stray continuation byte", "\x80m", {'m'}},
      {"a sequence cut short by the next character", "\xC3m", {'m'}},
      {"a sequence cut short by the end", "m\xE2\x96", {'m'}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.expected);
  }
}

TEST(Utf8TextTest, Cp437TextBecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("Noughtcross"), "Noughtcross");
  EXPECT_EQ(Cp437ToUtf8("\x82"), "\xC3\xA9");                      // é, two bytes
  EXPECT_EQ(Cp437ToUtf8("\xB0\x7F"), "\xE2\x96\x91\xE2\x8C\x82");  // ░⌂, three bytes each
  // The length is given because a string built from the bare literal would end at its zero.
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), "ab") << "code 0 shows blank";
}

// Code 0 is left out because it gives no UTF-8 at all. An exact round trip also proves that no two
// codes share a character.
TEST(Utf8TextTest, EveryCodeButZeroComesBackFromUtf8) {
  std::string all;
  std::vector<int> codes;
  for (int code = 1; code < 256; ++code) {
    all += static_cast<char>(code);
    codes.push_back(code);
  }
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all).c_str()), codes);
}

}  // namespace
