// The game bar's level title from an arbitrary "LevelName" text: the format
// is used only when it holds one integer and then one string conversion.
#include <cstdint>
#include <string>

#include "game/gui/bars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string format(reinterpret_cast<const char*>(data), size);
  const std::string title = LevelTitle(format.c_str(), -2147483647 - 1, "Reef");
  if (!IsIntThenStringFormat(format.c_str()) && title != "Reef") __builtin_trap();
  return 0;
}
