// Text between the game's code page 437 and UTF-8, the encoding of SDL's text
// input and of window titles.
#pragma once

#include <string>
#include <vector>

// Code 0 shows blank and gives nothing.
std::string Cp437ToUtf8(const std::string& text);

// The codes of typed text, one per character. A character that code page 437
// lacks gives none, and so do a stray continuation byte and a sequence cut
// short (the byte that cut it starts the next character).
std::vector<int> Utf8ToCp437(const char* text);
