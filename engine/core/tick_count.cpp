/*
 * Reads the platform's clock, or gives 0 without one.
 */
#include "engine/core/tick_count.h"

#include "platform/clock.h"
#include "platform/platform.h"

uint32_t vornTickCount() {
  platform::Clock* clock = platform::Current().clock;
  return clock ? clock->Ticks() : 0;
}
