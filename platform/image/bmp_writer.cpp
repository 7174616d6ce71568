/*
 * Turns a top-row-first array of 32-bit pixels into an uncompressed BMP in memory and saves it.
 * EncodeBmp lays out the headers and rows through little-endian helpers, and WriteBmp puts the
 * finished buffer on disk, taking an empty one to mean the arguments were refused.
 */
#include "platform/image/bmp_writer.h"

#include <cstdio>

namespace platform::image {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(int width, int height, const uint32_t* pixels) {
  std::vector<uint8_t> b;
  if (width <= 0 || height <= 0 || !pixels) return b;
  // Rounds the row up to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16,
  // so one padding byte follows each row.
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageSize = row * static_cast<uint32_t>(height);
  b.reserve(54 + imageSize);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + imageSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);  // BITMAPINFOHEADER
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));  // positive: bottom row first
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // no compression
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      b.push_back(uint8_t(src[x]));
      b.push_back(uint8_t(src[x] >> 8));
      b.push_back(uint8_t(src[x] >> 16));
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < row; ++pad) b.push_back(0);
  }
  return b;
}

bool WriteBmp(const char* path, int width, int height, const uint32_t* pixels) {
  if (!path) return false;
  const std::vector<uint8_t> bytes = EncodeBmp(width, height, pixels);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the test so that it happens even after a short write; it also
  // flushes, so its failure counts as a failed write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace platform::image
