// Text between code page 437 and UTF-8.
#include "platform/sdl/utf8_text.h"

#include "platform/core/cp437.h"

namespace {

// Code page 437 has no character beyond the basic plane: three bytes at most.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at `text`, advancing it; U+FFFD when malformed.
char32_t NextCharacter(const char*& text) {
  const auto lead = static_cast<unsigned char>(*text++);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto next = static_cast<unsigned char>(*text);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (next & 0x3F);
    ++text;
  }
  return c;
}

}  // namespace

std::string Cp437ToUtf8(const std::string& text) {
  std::string utf8;
  for (const char code : text) {
    const char32_t c = kCp437ToUnicode[static_cast<unsigned char>(code)];
    if (c != 0) AppendUtf8(utf8, c);
  }
  return utf8;
}

std::vector<int> Utf8ToCp437(const char* text) {
  std::vector<int> codes;
  while (*text != '\0') {
    const int code = UnicodeToCp437(NextCharacter(text));
    if (code >= 0) codes.push_back(code);
  }
  return codes;
}
