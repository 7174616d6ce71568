// Random numbers, the power status and the system shell (slots 73 to 76 and
// the VORN_BATTERY setting). The generator's state is one for the process
// (g_randomState), outliving any instance.
#pragma once

#include <cstdint>

namespace platform {
struct Services;
}  // namespace platform

// The battery value besides a percentage (0 to 100).
enum vornBatteryValue : int {
  VORN_BATTERY_UNKNOWN = -2,         // no battery, or the status is not known
  VORN_BATTERY_MAINS = -1,           // on mains power
  VORN_BATTERY_LEVEL_UNKNOWN = 255,  // on battery, its charge not known
};

class vornSystemServices {
 public:
  explicit vornSystemServices(platform::Services* services) : m_services(services) {}

  void SeedRandom(unsigned seed);  // 0: the clock's ticks
  int RandomInt(int min, int max);
  float RandomFloat(float min, float max);
  bool OpenExternal(const char* file);

  void InitPowerStatus();
  void RefreshBattery();
  int Battery() const { return m_battery; }

 private:
  platform::Services* m_services;
  int m_battery = VORN_BATTERY_UNKNOWN;
};

extern uint32_t g_randomState;
