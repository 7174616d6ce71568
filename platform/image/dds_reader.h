// DDS images: 16, 24 and 32-bit RGB(A) with channel masks, and DXT1, DXT3
// and DXT5 blocks. Every size and offset is checked against the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu_device.h"

namespace platform::image {

struct DdsImage {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::A8R8G8B8;
  // 32-bit formats: level 0 as 0xAARRGGBB words, top row first.
  std::vector<uint32_t> pixels;
  // Compressed formats: the blocks of each level, pointing into the data read.
  std::vector<TextureData::Level> levels;
};

inline bool IsDds(const uint8_t* data, size_t size) {
  return data && size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ';
}

// False for anything malformed, truncated or of another kind (cube maps,
// volumes, palettes, other block formats).
bool ReadDds(const uint8_t* data, size_t size, DdsImage* out);

}  // namespace platform::image
