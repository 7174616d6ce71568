// Fuzzes the memory level reader: whatever it accepts has terminated names,
// a card count inside the table, kinds 1 to 8 that name an animation, and
// finite places.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/modes/memory_mode.h"
#include "game/modes/mode_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  if (size) std::memcpy(buffer.get(), data, size);
  auto level = std::make_unique<MemoryLevelFile>();
  if (!ParseMemoryLevel("fuzz.lvl", buffer.get(), static_cast<int>(size), level.get())) return 0;
  const ModeLevelHeader& h = level->header;
  if (!std::memchr(h.scene, '\0', kModeNameSize) || !std::memchr(h.music, '\0', kModeNameSize)) std::abort();
  if (h.timeBudgetMs < 0) std::abort();
  if (level->cardCount < 0 || level->cardCount > kMaxMemoryLevelCards || level->skippedCards < 0) std::abort();
  for (int i = 0; i < level->cardCount; ++i) {
    const MemoryLevelCard& c = level->cards[i];
    if (c.kind < 1 || c.kind > kMemoryKindCount || !MemoryCardAnimation(c.kind)) std::abort();
    for (float v : {c.x, c.y, c.z})
      if (!std::isfinite(v) || std::fabs(v) > kMaxModeCoordinate) std::abort();
  }
  return 0;
}
