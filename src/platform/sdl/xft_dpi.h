// The desktop's scale as X11 programs learn it, read from the two places a
// desktop publishes it. Each gives the dots per inch (96 at 100 %), or
// nothing when the place has no usable value; what is done with a value below
// 96 or too large for the screen is the window's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// `Xft.dpi` in the text of the X resource database (the root window's
// RESOURCE_MANAGER property, lines of "name:\tvalue"); the last line wins,
// as in the database. A fractional value is rounded.
std::optional<int> XftDpiInResources(std::string_view resources);

// The setting "Xft/DPI" (an integer, the dpi times 1024) in the XSETTINGS
// manager's _XSETTINGS_SETTINGS property; -1 there means the default.
std::optional<int> XftDpiInXSettings(const unsigned char* data, size_t size);
