// The DDS reader over arbitrary bytes: every level it hands out lies inside
// the data, and uncompressed images have all their pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/dds_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::image::DdsImage img;
  if (!platform::image::ReadDds(data, size, &img)) return 0;
  if (img.width <= 0 || img.height <= 0) std::abort();
  if (platform::IsCompressed(img.format)) {
    if (img.levels.empty()) std::abort();
    volatile uint8_t sum = 0;
    for (const auto& l : img.levels) {
      if (l.data < data || l.size > size || l.data + l.size > data + size) std::abort();
      for (size_t i = 0; i < l.size; ++i) sum = sum + l.data[i];
    }
  } else if (img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) {
    std::abort();
  }
  return 0;
}
