// PNG encoding of RGBA images through libpng, for the build-time icon and the
// README's screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// `rgba` holds width * height pixels row by row from the top. Empty on failure.
Bytes EncodePng(const Bytes& rgba, int width, int height);

bool WriteFile(const std::string& path, const Bytes& bytes);
