// A window program whose game fails with an exception nobody catches, for the
// Wine test of what the player then sees.
#include <stdexcept>

#include "platform/run_platform.h"

int main() {
  return RunPlatform([] { throw std::runtime_error("unexpected"); });
}
