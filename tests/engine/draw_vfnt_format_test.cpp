/*
 * Checks the binary font format by writing a glyph table, looking at single bytes and reading it
 * back, and checks how the page image's name is derived from the font's. The byte checks pin the
 * layout itself, which a round trip alone would not, since writer and reader could change
 * together.
 */
#include <gtest/gtest.h>

#include "engine/draw/vfnt_format.h"

namespace {

TEST(VfntFormat, WriterAndReaderAgreeOnTheLayout) {
  vornVfntFile f;
  f.glyphs[65] = {0, 1, 10, 20, -1, 2};
  f.glyphs[255] = {100, 200, 3, 4, 5, 6};
  const std::vector<uint8_t> bytes = WriteVfntFile(f);
  // A 12 byte header and 256 records of 24 bytes: 12 + 6144.
  ASSERT_EQ(bytes.size(), 6156u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VFNT");
  // Code 65's record, little-endian, at 12 + 65 x 24.
  const size_t at = 12 + 65 * 24;
  // Width is the third 4-byte field of the record, pre the fifth.
  EXPECT_EQ(bytes[at + 8], 10);
  EXPECT_EQ(bytes[at + 16], 0xFF);  // pre -1
  EXPECT_EQ(bytes[at + 19], 0xFF);
  EXPECT_EQ(bytes[12], 0xFF);  // code 0 absent: x = -1
  vornVfntFile back;
  ASSERT_TRUE(ReadVfntFile(bytes.data(), bytes.size(), &back));
  EXPECT_EQ(back.glyphs[65].h, 20);
  EXPECT_EQ(back.glyphs[65].pre, -1);
  EXPECT_EQ(back.glyphs[255].post, 6);
  EXPECT_FALSE(back.glyphs[66].Present());
}

TEST(VfntFormat, ShortOrForeignFilesAreRefused) {
  std::vector<uint8_t> bytes = WriteVfntFile(vornVfntFile{});
  vornVfntFile out;
  // A single missing byte is enough for refusal.
  EXPECT_FALSE(ReadVfntFile(bytes.data(), bytes.size() - 1, &out));
  EXPECT_FALSE(ReadVfntFile(bytes.data(), 3, &out));
  EXPECT_FALSE(ReadVfntFile(nullptr, 0, &out));
  bytes[0] = 'X';
  EXPECT_FALSE(ReadVfntFile(bytes.data(), bytes.size(), &out));
}

TEST(VfntFormat, TextureNameReplacesTheLastExtensionOfTheFileName) {
  // Only a dot after the last separator starts an extension, so the one in "fonts.v2" stays.
  struct Case {
    const char *in, *out;
  } cases[] = {{"font\\title.fnt", "font\\title.png"},
               {"title", "title.png"},
               {"fonts.v2\\title", "fonts.v2\\title.png"},
               {"a.b.fnt", "a.b.png"},
               {"dir/x.y", "dir/x.png"}};
  for (const Case& c : cases) EXPECT_EQ(VfntTextureName(c.in), c.out) << c.in;
}

}  // namespace
