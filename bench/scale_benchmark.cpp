// What one changed frame costs a presenter before it reaches the window, at
// 100 %, 150 % and 200 %: the screen taken from the buffer in its palette's
// colours and enlarged by the sharp scaling. Printed as the median and the
// fastest of the runs, in milliseconds. It opens no window.
//   build/scale_benchmark
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/display_scale.h"
#include "platform/core/screen_picture.h"
#include "platform/headless/headless.h"
#include "platform/screen_services.h"

namespace {

constexpr int kRuns = 200;

// A screen full of text in every colour, like the game's, but busier.
void DrawScreen() {
  HeadlessReset();
  OpenScreen(kScreenWidth, kScreenHeight, 8, 3, 4, 0);
  SetTextGrid(80, 30);
  for (int row = 1; row <= 30; ++row) {
    SetTextColour(row % 16, (row + 7) % 16);
    MoveCursor(row, 1);
    PrintText(std::string(78, static_cast<char>('A' + row)), false);
  }
}

}  // namespace

int main() {
  DrawScreen();
  ScreenPicture picture;
  for (const int dpi : {96, 144, 192}) {
    const PixelSize size = ScaledScreenSize(dpi);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      TakeScreen(picture);
      const uint32_t* pixels = PictureColours(picture, size);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      // Read back, so that the work cannot be left out.
      if (pixels[size.width * size.height - 1] == 0x123456) std::printf(" ");
    }
    std::sort(times.begin(), times.end());
    std::printf("%d dpi (%dx%d): one changed frame %.2f ms median, %.2f ms fastest\n", dpi,
                size.width, size.height, times[kRuns / 2], times.front());
  }
}
