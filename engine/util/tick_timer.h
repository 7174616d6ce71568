// A millisecond timer on the tick count. It does no testing of its own: users
// treat it as expired when (now - start) > period in unsigned arithmetic,
// which stays right across the wrap of the tick count.
#pragma once

#include <cstdint>

#include "engine/core/tick_count.h"

struct vornTickTimer {
  uint32_t start;
  uint32_t period;

  vornTickTimer();
  void Restart(uint32_t newPeriod);
};
