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

// The client area for a display of `dpi`: the screen enlarged by dpi / 96,
// rounded, and never smaller than the screen itself (a dpi below 96, zero or
// negative gives the screen's own size).
PixelSize ScaledScreenSize(int dpi);

// The largest dpi, at most `dpi`, whose ScaledScreenSize fits in `room`; 96
// when not even that fits.
int DpiThatFits(int dpi, PixelSize room);

// A point of a client area of `client` as a pixel of the screen; a point
// outside the client area (a held button reports those) gives one outside
// the screen.
PixelPoint ClientToScreenPixel(int x, int y, PixelSize client);
