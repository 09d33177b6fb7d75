// How often a backend's presenter may show the screen: only when it has
// changed, and at most once per kMinPresentInterval, so that an idle game costs
// nothing and a busy one is not presented more than needed.
#pragma once

#include <cstdint>

// Half a display refresh, in microseconds: a change still shows within about
// 16 ms.
inline constexpr int64_t kMinPresentInterval = 8000;

// Whole milliseconds until the next present may run after one at
// `lastPresent` (BackendMicroseconds); 0 when it may run now.
int PresentWaitMilliseconds(int64_t lastPresent);
