/*
 * Encodes small images with testpng::Make and checks that DecodePng turns each kind into the same
 * 32-bit pixels, alpha in the top byte. Cut, damaged and oversized files must then be refused.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "platform/image/png_reader.h"
#include "support/png_maker.h"

using platform::image::DecodePng;
using platform::image::Image;

namespace {

// The alphas run from 0 to 0xFF, so alpha that is dropped or multiplied into the colour shows up.
// The greys expected below equal each pixel's middle byte: 0x405060 gives 0x50.
const std::vector<uint32_t> kPixels = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x7FD0E0F0, 0xFF000000};
// libpng's 16-bit writer takes premultiplied colour: keep these opaque.
const std::vector<uint32_t> kOpaque = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};

}  // namespace

TEST(ImagePng, EveryKindBecomesBgra) {
  struct Case {
    testpng::Kind kind;
    std::vector<uint32_t> in, expected;
  } cases[] = {
      {testpng::Kind::Rgba, kPixels, kPixels},
      {testpng::Kind::Rgba16, kOpaque, kOpaque},  // high bytes kept, the file's linear gamma ignored
      {testpng::Kind::Rgb, kPixels, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000}},
      {testpng::Kind::Gray, kPixels, {0xFF202020, 0xFF505050, 0xFF808080, 0xFFB0B0B0, 0xFFE0E0E0, 0xFF000000}},
      {testpng::Kind::GrayAlpha, kPixels, {0xFF202020, 0x80505050, 0x00808080, 0xFFB0B0B0, 0x7FE0E0E0, 0xFF000000}},
      {testpng::Kind::Palette, kPixels, kPixels},  // tRNS gives the alphas
  };
  for (const Case& c : cases) {
    const auto png = testpng::Make(3, 2, c.in, c.kind);
    ASSERT_FALSE(png.empty());
    Image img;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), &img)) << int(c.kind);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.pixels, c.expected) << int(c.kind);
  }
  // In memory: blue, green, red, alpha.
  const auto png = testpng::Make(1, 1, {0x11223344});
  Image img;
  ASSERT_TRUE(DecodePng(png.data(), png.size(), &img));
  uint8_t bytes[4];
  std::memcpy(bytes, img.pixels.data(), 4);
  EXPECT_EQ(bytes[0], 0x44);
  EXPECT_EQ(bytes[3], 0x11);
}

TEST(ImagePng, BrokenDataIsRefused) {
  const auto png = testpng::Make(3, 2, kPixels);
  Image img;
  // The cuts fall before the signature, inside it, inside the header chunk, just after it, and one
  // byte ahead of the closing 12-byte IEND chunk.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, size_t{40}, png.size() - 13}) {
    EXPECT_FALSE(DecodePng(png.data(), cut, &img)) << cut;
    EXPECT_TRUE(img.pixels.empty());
  }
  auto bad = png;
  bad[bad.size() / 2] ^= 0x5A;  // the image data's checksum no longer holds
  EXPECT_FALSE(DecodePng(bad.data(), bad.size(), &img));
  EXPECT_FALSE(DecodePng(nullptr, 100, &img));

  // A header that claims an enormous image.
  auto huge = png;
  const uint32_t side = 100000;
  // The width sits at byte 16, high byte first.
  for (int i = 0; i < 4; ++i) huge[16 + i] = uint8_t(side >> (24 - 8 * i));
  // A chunk's checksum covers its type and data, here 4 + 13 = 17 bytes from offset 12, and is
  // stored at 29. Made anew, it cannot be the reason for the refusal.
  const uLong crc = crc32(0, huge.data() + 12, 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
  EXPECT_FALSE(DecodePng(huge.data(), huge.size(), &img));
}
