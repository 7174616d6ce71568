/*
 * Builds the glyph file in memory, byte by byte from the lowest, so the result does not depend on
 * the host's byte order.
 */
#include "tools/datagen/vfnt_writer.h"

namespace datagen {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // 256 goes out as 00 01 00 00, and -1, cast to unsigned, as FF FF FF FF.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WriteVfnt(const std::array<VfntGlyph, 256>& glyphs) {
  std::vector<uint8_t> out;
  out.reserve(kVfntFileSize);
  out.insert(out.end(), {'V', 'F', 'N', 'T'});
  PutU32(out, 1);    // format version (not read)
  PutU32(out, 256);  // record count (not read)
  for (const VfntGlyph& g : glyphs) {
    for (int32_t v : {g.x, g.y, g.w, g.h, g.pre, g.post}) PutU32(out, static_cast<uint32_t>(v));
  }
  return out;
}

}  // namespace datagen
