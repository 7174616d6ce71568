/*
 * Builds the real services on the first call and keeps them in function statics, because Services
 * holds only raw pointers.
 */
#include "platform/platform.h"
#include "platform/sdl/sdl_services.h"

#include "platform/gl/gl_device.h"

namespace platform {

Services& Real() {
  static const auto clock = sdl::MakeClock();
  static const auto windows = sdl::MakeWindowSystem();
  static const auto system = sdl::MakeSystem();
  static Services services{clock.get(), windows.get(), system.get(), &gl::Factory()};
  return services;
}

}  // namespace platform
