// The "VFNT" glyph file of the bitmap fonts: its layout, a bounds-checked
// reader and the writer used by the font baker. Little-endian, 6,156 bytes:
//   0   4          magic, the bytes "VFNT"
//   4   4          reserved (written 0, not read)
//   8   4          reserved (written 0, not read)
//   12  256 x 24   one glyph record per character code, in code order:
//                  six signed 32-bit values x, y, w, h, pre, post (texels)
// A record with x = -1 is a code without glyph. The glyph image is a PNG of
// the same name with ".png" in place of the extension.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kVfntMagic = 0x544E4656u;  // "VFNT" read as a little-endian word
constexpr size_t kVfntHeaderSize = 12;
constexpr int kVfntGlyphCount = 256;
constexpr size_t kVfntGlyphRecordSize = 24;
constexpr size_t kVfntFileSize = kVfntHeaderSize + kVfntGlyphCount * kVfntGlyphRecordSize;  // 6,156
constexpr int32_t kVfntNoGlyph = -1;

struct vornVfntGlyph {
  int32_t x = kVfntNoGlyph;  // rectangle in the texture
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t pre = 0;   // space before the glyph
  int32_t post = 0;  // space after it
  bool Present() const { return x != kVfntNoGlyph; }
};

struct vornVfntFile {
  uint32_t reserved1 = 0;
  uint32_t reserved2 = 0;
  std::array<vornVfntGlyph, kVfntGlyphCount> glyphs{};
};

// False (and out untouched) when the data is shorter than the layout or does
// not start with the magic.
bool ReadVfntFile(const uint8_t* data, size_t size, vornVfntFile* out);
std::vector<uint8_t> WriteVfntFile(const vornVfntFile& font);
// The glyph image's name: the font file name with everything from the last
// '.' of its final path part replaced by ".png" (appended when it has none).
std::string VfntTextureName(const std::string& fontFile);
