// Writer of "VFNT" glyph files (6,156 bytes, little-endian): the magic, two
// words the reader does not look at, then 256 records of six signed 32-bit
// values x, y, w, h, pre, post; x = -1 marks a code without glyph.
//
// Stand-in until the engine's own font-format header is available to tools;
// the baker then writes through that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

struct VfntGlyph {
  int32_t x = -1, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

constexpr size_t kVfntFileSize = 12 + 256 * 24;

std::vector<uint8_t> WriteVfnt(const std::array<VfntGlyph, 256>& glyphs);

}  // namespace datagen
