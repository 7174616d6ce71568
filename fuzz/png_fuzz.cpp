// The PNG reader over arbitrary bytes: it must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::image::Image img;
  if (platform::image::DecodePng(data, size, &img)) {
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
      std::abort();
    volatile uint32_t sum = 0;
    for (uint32_t p : img.pixels) sum = sum + p;
  } else if (!img.pixels.empty()) {
    std::abort();
  }
  return 0;
}
