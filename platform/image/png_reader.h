// PNG images through libpng, as 32-bit BGRA (0xAARRGGBB words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::image {

// Images larger than this on a side are refused.
constexpr int kMaxImageSide = 16384;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width x height, top row first
};

inline bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data || size < 8) return false;
  for (int i = 0; i < 8; ++i)
    if (data[i] != sig[i]) return false;
  return true;
}

// Any colour type and bit depth becomes 8-bit BGRA: grey is spread to the
// three colours, palettes are expanded (tRNS gives alpha), 16-bit channels
// keep their high byte, images without alpha get 255. No gamma is applied.
// False (and an empty image) for anything libpng cannot read.
bool DecodePng(const uint8_t* data, size_t size, Image* out);

}  // namespace platform::image
