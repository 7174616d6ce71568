/*
 * Converts the glyph file to and from its in-memory form field by field, so structure padding
 * never reaches the file; reader and writer share one field order and must change together.
 */
#include "engine/draw/vfnt_format.h"

#include "engine/util/byte_io.h"

bool ReadVfntFile(const uint8_t* data, size_t size, vornVfntFile* out) {
  // The size test comes before any read and covers every later one: the last record starts at 12 +
  // 255 x 24 = 6,132 and ends at 6,156. Extra bytes after that are ignored.
  if (!data || size < kVfntFileSize || vorn::GetU32(data) != kVfntMagic) return false;
  vornVfntFile f;
  f.reserved1 = vorn::GetU32(data + 4);
  f.reserved2 = vorn::GetU32(data + 8);
  for (int c = 0; c < kVfntGlyphCount; ++c) {
    const uint8_t* r = data + kVfntHeaderSize + static_cast<size_t>(c) * kVfntGlyphRecordSize;
    vornVfntGlyph& g = f.glyphs[static_cast<size_t>(c)];
    g.x = vorn::GetI32(r);
    g.y = vorn::GetI32(r + 4);
    g.w = vorn::GetI32(r + 8);
    g.h = vorn::GetI32(r + 12);
    g.pre = vorn::GetI32(r + 16);
    g.post = vorn::GetI32(r + 20);
  }
  *out = f;
  return true;
}

std::vector<uint8_t> WriteVfntFile(const vornVfntFile& font) {
  std::vector<uint8_t> out;
  out.reserve(kVfntFileSize);
  vorn::AppendLE(&out, kVfntMagic);
  vorn::AppendLE(&out, font.reserved1);
  vorn::AppendLE(&out, font.reserved2);
  for (const vornVfntGlyph& g : font.glyphs) {
    for (int32_t v : {g.x, g.y, g.w, g.h, g.pre, g.post}) vorn::AppendLE(&out, v);
  }
  return out;
}

std::string VfntTextureName(const std::string& fontFile) {
  const size_t sep = fontFile.find_last_of("\\/");
  const size_t dot = fontFile.find_last_of('.');
  // A dot before the last separator belongs to a folder: "fonts.v2/main" becomes
  // "fonts.v2/main.png".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return fontFile.substr(0, dot) + ".png";
  return fontFile + ".png";
}
