// How long the real backend's pauses last: Pause(20) and Pause(200), each
// measured 25 times on the game thread of RunPlatform (so with the timer
// resolution the program runs with), printed as minimum, median and maximum
// in milliseconds. It opens no window.
//   wine64 build-windows/pause_benchmark.exe (or build/pause_benchmark in an X session)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/run_platform.h"
#include "platform/screen_services.h"

namespace {

constexpr int kRuns = 25;

void MeasurePauses() {
  for (const int milliseconds : {20, 200}) {
    std::vector<double> lengths;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      Pause(milliseconds);
      const std::chrono::duration<double, std::milli> length =
          std::chrono::steady_clock::now() - start;
      lengths.push_back(length.count());
    }
    std::sort(lengths.begin(), lengths.end());
    std::printf("Pause(%d): min %.2f ms, median %.2f ms, max %.2f ms over %d runs\n", milliseconds,
                lengths.front(), lengths[lengths.size() / 2], lengths.back(), kRuns);
  }
  std::fflush(stdout);
  EndProgram(0);
}

}  // namespace

int main() {
  return RunPlatform(MeasurePauses);
}
