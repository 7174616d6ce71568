#include "platform/platform.h"

#include "platform/gl/gl_device.h"

namespace platform {

Services& Real() {
  static Services services;
  services.devices = &gl::Factory();
  return services;
}

}  // namespace platform
