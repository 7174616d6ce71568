// The graphics device.
#pragma once

namespace platform {

struct DeviceDesc {};

class GpuDevice {
 public:
  virtual ~GpuDevice() = default;
};

}  // namespace platform
