// The real platform services: SDL2 windows and messages, the SDL clock and
// the POSIX system services.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform::sdl {

std::unique_ptr<Clock> MakeClock();
std::unique_ptr<WindowSystem> MakeWindowSystem();
std::unique_ptr<System> MakeSystem();

}  // namespace platform::sdl
