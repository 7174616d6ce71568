/*
 * Implements Clock on SDL's millisecond timer; Sleep1 gives up the thread for at least one
 * millisecond.
 */
#include <SDL.h>

#include "platform/sdl/sdl_services.h"

namespace platform::sdl {

namespace {

class SdlClock final : public Clock {
 public:
  uint32_t Ticks() override { return SDL_GetTicks(); }
  void Sleep1() override { SDL_Delay(1); }
};

}  // namespace

std::unique_ptr<Clock> MakeClock() { return std::make_unique<SdlClock>(); }

}  // namespace platform::sdl
