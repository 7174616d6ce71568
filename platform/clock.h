// The one monotonic millisecond clock: frame timing, seeding and every tick
// count of the program.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Ticks() = 0;  // milliseconds, wraps; subtract unsigned
  virtual void Sleep1() = 0;     // sleep about one millisecond
};

}  // namespace platform
