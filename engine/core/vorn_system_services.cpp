/*
 * Draws random numbers from one process-wide state, hands files and addresses to the desktop, and
 * reduces the platform's power report to a single battery number. Each draw advances g_randomState
 * once, so a result depends on the seed and on the draws made since, whichever instance made them.
 * The clock and system services may be null and are tested before use.
 */
#include "engine/core/vorn_system_services.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/diag_log.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/system.h"

uint32_t g_randomState = 0;

namespace {

uint32_t StepRandom() {
  // Unsigned arithmetic wraps modulo 2^32, which this linear congruential step needs; from state 0
  // the first result is 2531011.
  g_randomState = g_randomState * 214013u + 2531011u;
  return g_randomState;
}

// "scheme:..." as in an address (http:, mailto:, file:), not a plain path.
bool LooksLikeAddress(const std::string& s) {
  const size_t colon = s.find(':');
  // A colon at index 1 reads as a drive letter, so "C:\a" is no address while "http:" is.
  if (colon == std::string::npos || colon < 2) return false;
  const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(s[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char c = s[i];
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

void vornSystemServices::SeedRandom(unsigned seed) {
  if (seed == 0 && m_services->clock) seed = m_services->clock->Ticks();
  g_randomState = seed;
}

int vornSystemServices::RandomInt(int min, int max) {
  const uint32_t state = StepRandom();
  // The low bits of such a generator repeat after short periods, and the remainder below depends
  // on them, so higher bits are mixed in.
  const uint32_t r = state ^ (state >> 15);
  // An empty or inverted span gives min; the full int range wraps to 0,
  // where every r is already in range.
  if (max < min) return min;
  // Subtracting as unsigned avoids signed overflow: -2 to 2 gives a span of 5, hence offsets 0 to
  // 4.
  const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  const uint32_t offset = span == 0 ? r : r % span;
  return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float vornSystemServices::RandomFloat(float min, float max) {
  const uint32_t u = StepRandom() >> 16;
  // u is at most 65535, and 65535 * 65537 is 2^32 - 1, so the factor stays just below 1.
  const double factor = static_cast<double>(u) * 65537.0 / 4294967296.0;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * factor);
}

bool vornSystemServices::OpenExternal(const char* file) {
  if (!file || !*file) return false;
  if (!m_services->system) {
    vorn::DiagLog("open %s: no system shell here", file);
    return false;
  }
  std::string target = file;
  std::error_code ec;
  // With the error_code overload a failed lookup does not throw; it counts as not existing.
  if (std::filesystem::exists(target, ec)) {
    // A path that starts like an option still names the file.
    if (target[0] == '-') target = "./" + target;
  } else if (!LooksLikeAddress(target)) {
    vorn::DiagLog("open %s: no such file", file);
    return false;  // a local file that is not there
  }
  if (!m_services->system->OpenWithDesktop(target)) {
    vorn::DiagLog("open %s: the desktop would not open it", file);
    return false;
  }
  return true;
}

void vornSystemServices::InitPowerStatus() { RefreshBattery(); }

void vornSystemServices::RefreshBattery() {
  if (!m_services->system) {
    m_battery = VORN_BATTERY_UNKNOWN;
    return;
  }
  int percent = -1;
  switch (m_services->system->GetPower(&percent)) {
    case platform::PowerState::Charging:
    case platform::PowerState::Charged:
    case platform::PowerState::NoBattery: m_battery = VORN_BATTERY_MAINS; return;
    case platform::PowerState::OnBattery: m_battery = percent >= 0 ? percent : VORN_BATTERY_LEVEL_UNKNOWN; return;
    case platform::PowerState::Unknown: m_battery = VORN_BATTERY_UNKNOWN; return;
  }
}
