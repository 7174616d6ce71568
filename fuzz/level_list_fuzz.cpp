// The level list from arbitrary bytes: the reader ends, every name and file
// stays terminated within its field, and every pearl value is finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/screens/level_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<LevelEntry> levels;
  const int n = ParseLevelList(reinterpret_cast<const char*>(data), static_cast<int>(size), &levels);
  if (n != static_cast<int>(levels.size())) __builtin_trap();
  for (const LevelEntry& e : levels) {
    if (strnlen(e.name, sizeof e.name) == sizeof e.name || strnlen(e.file, sizeof e.file) == sizeof e.file)
      __builtin_trap();
    if (!std::isfinite(e.pearlX) || !std::isfinite(e.pearlY)) __builtin_trap();
    if (e.mode != 0 && e.mode != 1 && e.mode != 3 && e.mode != 4) __builtin_trap();
  }
  return 0;
}
