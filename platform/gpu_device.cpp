/*
 * Counts the 4 x 4 blocks that cover a compressed level and multiplies by the block size.
 */
#include "platform/gpu_device.h"

namespace platform {

size_t CompressedLevelSize(TextureFormat format, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // 5 x 3 pixels take 2 x 1 blocks: 16 bytes in DXT1.
  const size_t blocks = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4);
  switch (format) {
    case TextureFormat::DXT1: return blocks * 8;
    case TextureFormat::DXT3:
    case TextureFormat::DXT5: return blocks * 16;
    default: return 0;
  }
}

}  // namespace platform
