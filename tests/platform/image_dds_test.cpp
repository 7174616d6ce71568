/*
 * Builds small DDS files in memory and checks the format, pixels and mip levels ReadDds takes from
 * them, then checks the bytes EncodeBmp writes. Each DDS case starts from a Header whose defaults
 * are valid, changes a few fields and lets Make lay them out. The levels of a DdsImage point into
 * the file's bytes, so the buffer must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/image/bmp_writer.h"
#include "platform/image/dds_reader.h"

using platform::TextureFormat;
using platform::image::DdsImage;
using platform::image::ReadDds;

namespace {

// The defaults describe a 2x2 image of 32 bits a pixel without alpha, which needs 16 bytes of
// body. A mip count of 0 is accepted.
struct Header {
  uint32_t size = 124, flags = 0x1007, height = 2, width = 2, mips = 0;
  uint32_t pfSize = 32, pfFlags = 0x40, fourCC = 0, bits = 32;
  uint32_t r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0;
  uint32_t caps2 = 0;
};

// Offsets count from the start of the file: 4 bytes of magic and 124 of header put the body at
// 128. Header bytes not written here stay zero.
std::vector<uint8_t> Make(const Header& h, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> d(128 + body.size(), 0);
  std::memcpy(d.data(), "DDS ", 4);
  // Writes the low byte first whatever the host's order: 0x1007 becomes 07 10 00 00.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
  };
  put(4, h.size);
  put(8, h.flags);
  put(12, h.height);
  put(16, h.width);
  put(28, h.mips);
  put(76, h.pfSize);
  put(80, h.pfFlags);
  put(84, h.fourCC);
  put(88, h.bits);
  put(92, h.r);
  put(96, h.g);
  put(100, h.b);
  put(104, h.a);
  put(112, h.caps2);
  std::copy(body.begin(), body.end(), d.begin() + 128);
  return d;
}

}  // namespace

TEST(ImageDds, UncompressedFormatsByTheirMasks) {
  DdsImage img;
  Header argb;
  argb.pfFlags = 0x41;
  argb.a = 0xFF000000;
  // The length is 128 + 2 x 2 x 4 = 144. Bytes 1, 2, 3, 4 read low byte first give 0x04030201.
  ASSERT_TRUE(ReadDds(Make(argb, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}).data(), 144, &img));
  EXPECT_EQ(img.format, TextureFormat::A8R8G8B8);
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D}));

  Header rgb565;
  rgb565.bits = 16;
  rgb565.r = 0xF800;
  rgb565.g = 0x07E0;
  rgb565.b = 0x001F;
  rgb565.width = 2;
  rgb565.height = 1;
  // Bytes 00 F8 make 0xF800, all five red bits set, which widen to 0xFF. With no alpha mask the
  // pixel comes out opaque.
  ASSERT_TRUE(ReadDds(Make(rgb565, {0x00, 0xF8, 0x1F, 0x00}).data(), 132, &img));
  EXPECT_EQ(img.format, TextureFormat::X8R8G8B8);
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));

  Header bgr24;
  bgr24.bits = 24;
  bgr24.width = 1;
  bgr24.height = 1;
  ASSERT_TRUE(ReadDds(Make(bgr24, {0x30, 0x20, 0x10}).data(), 131, &img));
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF102030}));
}

TEST(ImageDds, BlockFormatsWithTheirMipChain) {
  Header h;
  h.pfFlags = 0x4;
  h.fourCC = 0x35545844;  // DXT5
  h.width = 8;
  h.height = 8;
  h.flags |= 0x20000;
  h.mips = 9;  // more than an 8x8 image has: cut to 4
  DdsImage img;
  // At 16 bytes a 4x4 block, 8x8 takes four blocks, 64 bytes; 4x4, 2x2 and 1x1 take a whole block
  // each. The last level so starts 64 + 16 + 16 = 96 bytes into the body.
  const auto dds = Make(h, std::vector<uint8_t>(64 + 16 + 16 + 16, 7));
  ASSERT_TRUE(ReadDds(dds.data(), dds.size(), &img));
  EXPECT_EQ(img.format, TextureFormat::DXT5);
  ASSERT_EQ(img.levels.size(), 4u);
  EXPECT_EQ(img.levels[0].size, 64u);
  EXPECT_EQ(img.levels[3].data, dds.data() + 128 + 96);
  EXPECT_FALSE(ReadDds(dds.data(), dds.size() - 1, &img));  // the last level cut short
}

TEST(ImageDds, MalformedHeadersAreRefused) {
  const std::vector<uint8_t> body(64, 0);
  auto refused = [&](Header h) {
    DdsImage img;
    const auto d = Make(h, body);
    return !ReadDds(d.data(), d.size(), &img);
  };
  Header h;
  // The unchanged header must pass first, so that each refusal below comes from the field that was
  // changed.
  EXPECT_FALSE(refused(h));
  Header badSize = h;
  badSize.size = 100;
  EXPECT_TRUE(refused(badSize));
  Header zero = h;
  zero.width = 0;
  EXPECT_TRUE(refused(zero));
  Header huge = h;
  // 0x40000000 x 2 x 4 is 2 to the 33rd, whose low 32 bits are zero: a size worked out in 32 bits
  // would seem to fit.
  huge.width = 0x40000000;
  EXPECT_TRUE(refused(huge));
  Header tooBig = h;
  tooBig.width = 64;  // 64 x 2 x 4 bytes > 64
  EXPECT_TRUE(refused(tooBig));
  Header cube = h;
  cube.caps2 = 0x200;
  EXPECT_TRUE(refused(cube));
  Header otherBlocks = h;
  otherBlocks.pfFlags = 0x4;
  otherBlocks.fourCC = 0x31495441;  // ATI1
  EXPECT_TRUE(refused(otherBlocks));
  Header eightBit = h;
  eightBit.bits = 8;
  EXPECT_TRUE(refused(eightBit));
  Header wideMask = h;
  wideMask.bits = 16;
  // This red mask lies wholly above the 16 bits a pixel has.
  wideMask.r = 0xFF0000;
  EXPECT_TRUE(refused(wideMask));
  DdsImage img;
  const auto d = Make(h, body);
  EXPECT_FALSE(ReadDds(d.data(), 127, &img));
}

TEST(ImageBmp, BottomUpRowsPaddedToFourBytes) {
  const uint32_t px[] = {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112};
  const auto b = platform::image::EncodeBmp(3, 2, px);
  // Three pixels take 9 bytes, padded to 12. The bottom row starts at 54, its padding at 63 and
  // the top row at 66.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[10], 54);   // pixel data offset
  EXPECT_EQ(b[18], 3);    // width
  EXPECT_EQ(b[22], 2);    // height, positive: bottom row first
  EXPECT_EQ(b[28], 24);   // bits per pixel
  EXPECT_EQ(b[54], 0x0C);  // bottom row's first pixel, blue first
  EXPECT_EQ(b[56], 0x0A);
  EXPECT_EQ(b[63], 0);    // padding
  EXPECT_EQ(b[66], 0x03);  // top row
  EXPECT_TRUE(platform::image::EncodeBmp(0, 2, px).empty());
  EXPECT_FALSE(platform::image::WriteBmp("/nonexistent-folder/x.bmp", 3, 2, px));
}
