// Bitmap font glyph files: the reader must refuse or accept any bytes without
// reading out of bounds, and what it accepts must write back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/draw/vfnt_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornVfntFile font;
  if (!ReadVfntFile(data, size, &font)) return 0;
  const std::vector<uint8_t> back = WriteVfntFile(font);
  if (back.size() != kVfntFileSize || std::memcmp(back.data(), data, kVfntFileSize) != 0) std::abort();
  return 0;
}
