// Fuzzes the hidden-object level reader: whatever it accepts has bounded,
// terminated names, a count inside the table, finite places and a positive
// scale, and a budget that fits the clock.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/modes/mode_level.h"

namespace {

void CheckName(const char* s) {
  const void* nul = std::memchr(s, '\0', kModeNameSize);
  if (!nul) std::abort();
}

void CheckHeader(const ModeLevelHeader& h) {
  CheckName(h.scene);
  CheckName(h.music);
  if (h.timeBudgetMs < 0 || (h.hasTime && h.timeBudgetMs % 1000 != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  if (size) std::memcpy(buffer.get(), data, size);
  auto level = std::make_unique<HogLevelFile>();
  if (!ParseHogLevel("fuzz.lvl", buffer.get(), static_cast<int>(size), level.get())) return 0;
  CheckHeader(level->header);
  if (level->itemCount < 0 || level->itemCount > kMaxHogLevelItems) std::abort();
  for (int i = 0; i < level->itemCount; ++i) {
    const HogLevelItem& it = level->items[i];
    CheckName(it.sprite);
    CheckName(it.name);
    if (it.name[0] == '\0' || it.sprite[0] == '\0') std::abort();
    for (float v : {it.x, it.y, it.z})
      if (!std::isfinite(v) || std::fabs(v) > kMaxModeCoordinate) std::abort();
    if (!(it.scale > 0.0f) || it.scale > kMaxHogItemScale) std::abort();
  }
  return 0;
}
