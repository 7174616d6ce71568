// PNG files made in the test, through libpng's writer.
#pragma once

#include <cstdint>
#include <vector>

namespace testpng {

enum class Kind { Gray, GrayAlpha, Rgb, Rgba, Rgba16, Palette };

// pixels: 0xAARRGGBB words, top row first; each kind keeps what it can
// (grey takes the green channel; a palette is built from the colours used,
// with its alphas as tRNS).
std::vector<uint8_t> Make(int width, int height, const std::vector<uint32_t>& pixels, Kind kind = Kind::Rgba);

}  // namespace testpng
