#include "platform/platform.h"

namespace platform {

Services& Real() {
  static Services services;
  return services;
}

}  // namespace platform
