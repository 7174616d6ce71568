// A millisecond timer on the tick count. It does no testing of its own: users
// treat it as expired when (now - start) > period in unsigned arithmetic,
// which stays right across the wrap of the tick count.
#pragma once

#include <cstdint>

// The tick count of the platform clock, in milliseconds (wraps).
uint32_t vornTickCount();

struct vornTickTimer {
  uint32_t start;
  uint32_t period;

  vornTickTimer();
  void Restart(uint32_t newPeriod);
};
