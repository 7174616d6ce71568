#include "engine/util/tick_timer.h"

#include "platform/clock.h"
#include "platform/platform.h"

uint32_t vornTickCount() {
  platform::Clock* clock = platform::Current().clock;
  return clock ? clock->Ticks() : 0;
}

vornTickTimer::vornTickTimer() : start(vornTickCount()), period(10000) {}

void vornTickTimer::Restart(uint32_t newPeriod) {
  start = vornTickCount();
  period = newPeriod;
}
