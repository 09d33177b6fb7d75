#include "platform/core/present_handshake.h"

#include <atomic>

namespace {

// THREADING: set by the game thread and cleared by the presenter's thread.
struct Handshake {
  std::atomic<bool> changed{true};
  std::atomic<bool> wakePending{false};
};
Handshake handshake;

}  // namespace

bool MarkScreenChanged() {
  handshake.changed.store(true);
  return !handshake.wakePending.exchange(true);
}

void WakeEnded() {
  handshake.wakePending.store(false);
}

bool TakeScreenChanged() {
  return handshake.changed.exchange(false);
}
