// How long the real backend's pauses last: Pause(20), Pause(50), Pause(200)
// and Pause(500), measured on the game thread of RunPlatform (so with the
// timers the program runs with), printed as minimum, median and maximum in
// milliseconds and the worst error, the largest distance from the asked
// length. The longer pauses are made of several sleeps. It opens no window.
//   wine64 build-windows/pause_benchmark.exe (or build/pause_benchmark in an X session)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/run_platform.h"
#include "platform/screen_services.h"

namespace {

struct Measurement {
  int milliseconds;
  int runs;
};

// About six seconds in all.
constexpr Measurement kMeasurements[] = {{20, 20}, {50, 20}, {200, 10}, {500, 6}};

void MeasurePauses() {
  for (const Measurement& measurement : kMeasurements) {
    std::vector<double> lengths;
    double worst = 0;
    for (int run = 0; run < measurement.runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      Pause(measurement.milliseconds);
      const std::chrono::duration<double, std::milli> length =
          std::chrono::steady_clock::now() - start;
      lengths.push_back(length.count());
      worst = std::max(worst, std::abs(length.count() - measurement.milliseconds));
    }
    std::sort(lengths.begin(), lengths.end());
    std::printf(
        "Pause(%d): min %.2f ms, median %.2f ms, max %.2f ms, worst error %.2f ms over %d runs\n",
        measurement.milliseconds, lengths.front(), lengths[lengths.size() / 2], lengths.back(),
        worst, measurement.runs);
  }
  std::fflush(stdout);
  EndProgram(0);
}

}  // namespace

int main() {
  return RunPlatform(MeasurePauses);
}
