#include "engine/draw/vfnt_format.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

void WriteU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool ReadVfntFile(const uint8_t* data, size_t size, vornVfntFile* out) {
  if (!data || size < kVfntFileSize || ReadU32(data) != kVfntMagic) return false;
  vornVfntFile f;
  f.reserved1 = ReadU32(data + 4);
  f.reserved2 = ReadU32(data + 8);
  for (int c = 0; c < kVfntGlyphCount; ++c) {
    const uint8_t* r = data + kVfntHeaderSize + static_cast<size_t>(c) * kVfntGlyphRecordSize;
    vornVfntGlyph& g = f.glyphs[static_cast<size_t>(c)];
    g.x = ReadI32(r);
    g.y = ReadI32(r + 4);
    g.w = ReadI32(r + 8);
    g.h = ReadI32(r + 12);
    g.pre = ReadI32(r + 16);
    g.post = ReadI32(r + 20);
  }
  *out = f;
  return true;
}

std::vector<uint8_t> WriteVfntFile(const vornVfntFile& font) {
  std::vector<uint8_t> out;
  out.reserve(kVfntFileSize);
  WriteU32(out, kVfntMagic);
  WriteU32(out, font.reserved1);
  WriteU32(out, font.reserved2);
  for (const vornVfntGlyph& g : font.glyphs) {
    for (int32_t v : {g.x, g.y, g.w, g.h, g.pre, g.post}) WriteU32(out, static_cast<uint32_t>(v));
  }
  return out;
}

std::string VfntTextureName(const std::string& fontFile) {
  const size_t sep = fontFile.find_last_of("\\/");
  const size_t dot = fontFile.find_last_of('.');
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return fontFile.substr(0, dot) + ".png";
  return fontFile + ".png";
}
