// The window's size on a scaled display, and pointer positions in it turned
// back into screen pixels; the same rule for every backend.
#pragma once

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The desktop's dots per inch at 100 %.
inline constexpr int kUnscaledDpi = 96;
// 125 %, the smallest scale a desktop offers. Below it a dpi is a font
// setting (a custom font DPI of 100 or 110, a text scaling factor, a DPI
// reckoned from the monitor's size), not a request to enlarge the picture,
// which any step under 1.25 would only smear.
inline constexpr int kSmallestScaledDpi = 120;

// The client area for a display of `dpi`: the screen enlarged by dpi / 96,
// rounded, from kSmallestScaledDpi on; below it (zero and negative values
// too) the screen's own size.
PixelSize ScaledScreenSize(int dpi);

// The largest dpi, at most `dpi`, whose ScaledScreenSize fits in `room`; 96
// when not even that fits.
int DpiThatFits(int dpi, PixelSize room);

// A point of a client area of `client` as a pixel of the screen; a point
// outside the client area (a held button reports those) gives one outside
// the screen.
PixelPoint ClientToScreenPixel(int x, int y, PixelSize client);
