// The screen as a presenter shows it: taken from the shared buffer when it
// has changed, and enlarged for the client area by the sharp scaling, once
// for each change or new size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/display_scale.h"
#include "platform/core/screen_buffer.h"

struct ScreenPicture {
  std::vector<uint8_t> indices;
  Palette palette{};
  // The screen in its palette's colours, as 0x00RRGGBB.
  std::vector<uint32_t> colours;
  // Enlarged for `enlargedSize` and `enlargedIndicesSize`; empty sizes when
  // they have to be made again.
  std::vector<uint32_t> enlarged;
  std::vector<uint8_t> enlargedIndices;
  PixelSize enlargedSize, enlargedIndicesSize;
};

// Copies the shared screen buffer and its palette.
void TakeScreen(ScreenPicture& picture);
// The picture for a client area of `size`, as 0x00RRGGBB, row by row.
const uint32_t* PictureColours(ScreenPicture& picture, PixelSize size);
// The same drawn into `target` (size.width pixels a row), for a window that
// holds such pixels itself: nothing is kept.
void DrawPictureColours(const ScreenPicture& picture, PixelSize size, uint32_t* target);
// The same as palette indices, for displays that show palette cells.
const uint8_t* PictureIndices(ScreenPicture& picture, PixelSize size);

// Where the picture of a client area of `client` lies in a window that the
// desktop made `window` instead (full screen against its fixed size): at its
// own size, centred, on black. Negative where the window is the smaller.
PixelPoint PictureOrigin(PixelSize window, PixelSize client);
