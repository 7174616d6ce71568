// Operating-system services: folders, processes, message boxes, power.
#pragma once

namespace platform {

class System {
 public:
  virtual ~System() = default;
};

}  // namespace platform
