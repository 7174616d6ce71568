/*
 * Parses a DDS file held in memory into a DdsImage. ReadDds checks the header and then takes one
 * of two paths: compressed blocks stay where they are and are described level by level, while
 * plain RGB data is converted through its channel masks into new 32-bit words, level 0 only. The
 * compressed levels point into the caller's buffer, so it has to outlive them.
 */
#include "platform/image/dds_reader.h"

#include <algorithm>

#include "platform/image/png_reader.h"

namespace platform::image {

namespace {

constexpr size_t kHeaderEnd = 128;  // magic and the 124-byte header
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelAlpha = 0x1, kPixelFourCC = 0x4, kPixelRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// A channel by its mask, widened to 8 bits; `absent` when the mask is 0.
uint32_t Channel(uint32_t value, uint32_t mask, uint32_t absent) {
  // A zero mask has to leave here, since the loop below ends only at a set bit.
  if (mask == 0) return absent;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t m = mask >> shift;
  const uint32_t v = (value & mask) >> shift;
  // Scales so that a full channel gives 255 at any width, with m / 2 rounding to nearest. Mask
  // 0xF800 has m = 31, and a raw 16 becomes (4080 + 15) / 31 = 132. The product is 64-bit because
  // a wide mask would overflow 32 bits.
  return static_cast<uint32_t>((uint64_t{v} * 255 + m / 2) / m);
}

// Halves both sides, holding each at 1, until both are 1: 8x2 goes to 4x1, 2x1 and 1x1, which
// makes 4 levels.
int MipChainLength(int w, int h) {
  int n = 1;
  while (w > 1 || h > 1) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    ++n;
  }
  return n;
}

}  // namespace

bool ReadDds(const uint8_t* data, size_t size, DdsImage* out) {
  *out = DdsImage{};
  if (!IsDds(data, size) || size < kHeaderEnd) return false;
  // Field offsets below count from the header, just past the four magic bytes.
  const uint8_t* h = data + 4;
  if (U32(h) != 124 || U32(h + 72) != 32) return false;
  const uint32_t flags = U32(h + 4);
  const uint32_t height = U32(h + 8), width = U32(h + 12);
  const uint32_t mipCount = U32(h + 24);
  const uint32_t pfFlags = U32(h + 76), fourCC = U32(h + 80), bits = U32(h + 84);
  const uint32_t rMask = U32(h + 88), gMask = U32(h + 92), bMask = U32(h + 96), aMask = U32(h + 100);
  const uint32_t caps2 = U32(h + 108);
  if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide)) return false;
  if (caps2 & (kCaps2CubeMap | kCaps2Volume)) return false;
  const int w = static_cast<int>(width), hh = static_cast<int>(height);
  const uint8_t* body = data + kHeaderEnd;
  const size_t bodySize = size - kHeaderEnd;

  if (pfFlags & kPixelFourCC) {
    TextureFormat format;
    if (fourCC == FourCC('D', 'X', 'T', '1')) {
      format = TextureFormat::DXT1;
    } else if (fourCC == FourCC('D', 'X', 'T', '3')) {
      format = TextureFormat::DXT3;
    } else if (fourCC == FourCC('D', 'X', 'T', '5')) {
      format = TextureFormat::DXT5;
    } else {
      return false;
    }
    int levels = 1;
    // The header's count is capped at the full chain, so a large value cannot add repeated 1x1
    // levels.
    if ((flags & kFlagMipCount) && mipCount > 1)
      levels = static_cast<int>(std::min<uint32_t>(mipCount, static_cast<uint32_t>(MipChainLength(w, hh))));
    size_t offset = 0;
    int lw = w, lh = hh;
    for (int i = 0; i < levels; ++i) {
      const size_t n = CompressedLevelSize(format, lw, lh);
      // offset never passes bodySize, so the subtraction cannot wrap; one level that runs past the
      // end fails the whole read.
      if (n == 0 || n > bodySize - offset) return false;
      out->levels.push_back({body + offset, n});
      offset += n;
      lw = std::max(1, lw / 2);
      lh = std::max(1, lh / 2);
    }
    out->width = w;
    out->height = hh;
    out->format = format;
    return true;
  }

  if (!(pfFlags & kPixelRgb) || (bits != 16 && bits != 24 && bits != 32)) return false;
  // A mask may only use bits the pixel has: 16-bit pixels allow up to 0xFFFF.
  const uint64_t limit = bits == 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
  if (rMask > limit || gMask > limit || bMask > limit || aMask > limit) return false;
  if (rMask == 0 && gMask == 0 && bMask == 0) return false;
  const size_t bytesPer = bits / 8;
  // Both sides are at most 16384 here, so this is at most 2^30 bytes.
  const size_t need = static_cast<size_t>(w) * static_cast<size_t>(hh) * bytesPer;
  if (need > bodySize) return false;
  const bool alpha = (pfFlags & kPixelAlpha) && aMask != 0;
  out->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(hh));
  const uint8_t* p = body;
  for (uint32_t& px : out->pixels) {
    uint32_t v = p[0] | uint32_t{p[1]} << 8;
    if (bytesPer >= 3) v |= uint32_t{p[2]} << 16;
    if (bytesPer == 4) v |= uint32_t{p[3]} << 24;
    p += bytesPer;
    const uint32_t a = alpha ? Channel(v, aMask, 255) : 255;
    px = a << 24 | Channel(v, rMask, 0) << 16 | Channel(v, gMask, 0) << 8 | Channel(v, bMask, 0);
  }
  out->width = w;
  out->height = hh;
  out->format = alpha ? TextureFormat::A8R8G8B8 : TextureFormat::X8R8G8B8;
  return true;
}

}  // namespace platform::image
