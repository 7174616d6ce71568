// The platform seam: everything the engine needs from the operating system,
// the window system and the graphics API. Two sets of services implement it:
// the real one (SDL2, OpenGL 3.3 through libepoxy) and a headless one for
// tests (virtual clock, injected messages, recording device).
#pragma once

#include <memory>

namespace platform {

class Clock;         // clock.h
class WindowSystem;  // window.h
class Window;        // window.h
class System;        // system.h
class GpuDevice;     // gpu_device.h
struct DeviceDesc;   // gpu_device.h

class DeviceFactory {
 public:
  virtual ~DeviceFactory() = default;
  // Makes the graphics device for a window; null when none can be made.
  virtual std::unique_ptr<GpuDevice> CreateDevice(Window& window, const DeviceDesc& desc) = 0;
};

struct Services {
  Clock* clock = nullptr;
  WindowSystem* windows = nullptr;
  System* system = nullptr;
  DeviceFactory* devices = nullptr;
};

// The services the engine uses. The real ones unless a test installed others.
Services& Current();
// Installs services (not owned) for tests; null goes back to the real ones.
void Install(Services* services);
// The real services, made on first use.
Services& Real();

}  // namespace platform
