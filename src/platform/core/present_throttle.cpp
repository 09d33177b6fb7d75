// The wait before a present, on the backend's clock.
#include "platform/core/present_throttle.h"

#include "platform/core/backend_hooks.h"

int PresentWaitMilliseconds(int64_t lastPresent) {
  const int64_t since = BackendMicroseconds() - lastPresent;
  if (since >= kMinPresentInterval) return 0;
  return static_cast<int>((kMinPresentInterval - since + 999) / 1000);
}
