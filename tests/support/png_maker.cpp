/*
 * Encodes a pixel array as a PNG in memory in two passes: it first repacks the words into the
 * byte, 16-bit or index layout of the chosen kind, then hands that buffer to libpng's simplified
 * writer. Any writer failure gives an empty vector.
 */
#include "support/png_maker.h"

#include <png.h>

#include <algorithm>

namespace testpng {

std::vector<uint8_t> Make(int width, int height, const std::vector<uint32_t>& pixels, Kind kind) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  std::vector<uint8_t> raw;
  std::vector<uint16_t> raw16;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> map;
  const void* buffer = nullptr;
  const void* colormap = nullptr;
  for (uint32_t p : pixels) {
    // Narrowing to uint8_t keeps the low byte of each shift, so 0x80FF4020 gives a = 0x80, r =
    // 0xFF, g = 0x40, b = 0x20.
    const uint8_t a = p >> 24, r = p >> 16, g = p >> 8, b = p;
    switch (kind) {
      case Kind::Gray: raw.push_back(g); break;
      case Kind::GrayAlpha: raw.insert(raw.end(), {g, a}); break;
      case Kind::Rgb: raw.insert(raw.end(), {r, g, b}); break;
      case Kind::Rgba: raw.insert(raw.end(), {r, g, b, a}); break;
      case Kind::Rgba16:
        // Multiplying by 257 repeats the byte in both halves and so covers the full range: 0x80
        // becomes 0x8080 and 255 becomes 65535.
        for (uint8_t c : {r, g, b, a}) raw16.push_back(static_cast<uint16_t>(c * 257));
        break;
      case Kind::Palette: {
        // Indices follow the order of first use, and colours that differ only in alpha get
        // separate entries. An index is one byte, so the picture may use at most 256 distinct
        // words.
        auto it = std::find(colours.begin(), colours.end(), p);
        if (it == colours.end()) it = colours.insert(colours.end(), p);
        raw.push_back(static_cast<uint8_t>(it - colours.begin()));
        break;
      }
    }
  }
  switch (kind) {
    case Kind::Gray: image.format = PNG_FORMAT_GRAY; break;
    case Kind::GrayAlpha: image.format = PNG_FORMAT_GA; break;
    case Kind::Rgb: image.format = PNG_FORMAT_RGB; break;
    case Kind::Rgba: image.format = PNG_FORMAT_RGBA; break;
    case Kind::Rgba16: image.format = PNG_FORMAT_LINEAR_RGB_ALPHA; break;
    case Kind::Palette:
      image.format = PNG_FORMAT_RGBA_COLORMAP;
      image.colormap_entries = static_cast<png_uint_32>(colours.size());
      for (uint32_t p : colours)
        map.insert(map.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
      colormap = map.data();
      break;
  }
  buffer = kind == Kind::Rgba16 ? static_cast<const void*>(raw16.data()) : static_cast<const void*>(raw.data());
  png_alloc_size_t size = 0;
  // With no output memory this call only reports the size needed; the second call writes the file
  // and updates size to the bytes really used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, colormap)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, buffer, 0, colormap)) return {};
  out.resize(size);
  return out;
}

}  // namespace testpng
