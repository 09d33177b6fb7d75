// The picture a presenter shows: the screen in its palette's colours, or as
// indices, enlarged for the client area and made again after each change,
// never a picture kept from before it.
#include "platform/core/screen_picture.h"

#include "platform/platform_test.h"

namespace {

using ScreenPictureTest = PlatformTest;

TEST_F(ScreenPictureTest, EachChangeReachesThePictureAtEverySize) {
  SetPaletteEntry(1, 0x3F0000);  // blue 255
  ScreenPicture picture;
  const PixelSize sizes[] = {{642, 482}, {1284, 964}, {963, 723}};
  for (const int colour : {1, 4}) {
    SCOPED_TRACE(colour);
    FillBox(10, 20, 10, 20, colour);
    TakeScreen(picture);
    const uint32_t rgb = colour == 1 ? 0x0000FF : 0xAA0000;
    for (const PixelSize size : sizes) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
      // The centre of screen pixel (10, 20), whatever the scale.
      const size_t at =
          static_cast<size_t>(41 * size.height / 964) * static_cast<size_t>(size.width) +
          static_cast<size_t>(21 * size.width / 1284);
      EXPECT_EQ(PictureColours(picture, size)[at], rgb);
      EXPECT_EQ(PictureIndices(picture, size)[at], colour);
      EXPECT_EQ(PictureColours(picture, size)[0], 0u) << "the rest of the screen";
    }
  }
}

}  // namespace
