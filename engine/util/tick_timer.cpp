/*
 * Starts timers at the current tick count, with a period of 10000 until Restart.
 */
#include "engine/util/tick_timer.h"

vornTickTimer::vornTickTimer() : start(vornTickCount()), period(10000) {}

void vornTickTimer::Restart(uint32_t newPeriod) {
  start = vornTickCount();
  period = newPeriod;
}
