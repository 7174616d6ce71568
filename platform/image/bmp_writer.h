// BMP files for screenshots: 24-bit, bottom row first, rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::image {

// pixels: width x height 0xAARRGGBB words, top row first (alpha is dropped).
std::vector<uint8_t> EncodeBmp(int width, int height, const uint32_t* pixels);
// Writes the file whole; false when it cannot be written.
bool WriteBmp(const char* path, int width, int height, const uint32_t* pixels);

}  // namespace platform::image
