/*
 * Checks the Ogg decoder against short sines encoded in memory. Whole-file decoding and buffered
 * reading must give the same values, and a comment header with false lengths must make Open fail.
 * The damage tests copy a good file and change one field or cut its tail, so a failure points at
 * that one change.
 */
#include <gtest/gtest.h>

#include "engine/sound/ogg_decoder.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// Where the comment packet's vendor length lies in a file whose second page
// starts with the comment packet (as libvorbis writes it).
size_t VendorLengthAt(const std::vector<uint8_t>& ogg) {
  // An Ogg page starts with 27 fixed bytes and a segment table. The first page has one table entry
  // and the 30-byte identification packet, so the second begins at 58.
  const size_t page2 = 27 + 1 + 30;
  // Byte 26 of a page header counts its table entries, and 7 skips the packet type and the word
  // vorbis: 16 entries would give 58 + 27 + 16 + 7 = 108.
  return page2 + 27 + ogg.at(page2 + 26) + 7;
}

void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(OggDecoder, DecodesEveryValueOfTheFile) {
  const std::vector<uint8_t> ogg = MakeOggSine(2, 12345, 440.0, 32000);
  std::vector<int16_t> values;
  int channels = 0;
  int32_t rate = 0;
  ASSERT_TRUE(DecodeOggWhole(ogg.data(), ogg.size(), &values, &channels, &rate));
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 32000);
  EXPECT_EQ(values.size(), 12345u * 2);
  vornOggDecoder dec;
  ASSERT_TRUE(dec.Open(ogg.data(), ogg.size()));
  EXPECT_EQ(dec.LengthInSamples(), 12345u);
  // Buffer by buffer, then again after a rewind, the same values come out.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int16_t> chunked;
    int16_t buf[8192];
    // Read counts samples per channel, so n of them fill n * 2 stereo values.
    for (int n; (n = dec.Read(buf, 8192)) > 0;) chunked.insert(chunked.end(), buf, buf + n * 2);
    EXPECT_EQ(chunked, values);
    dec.Rewind();
  }
}

TEST(OggDecoder, RefusesCommentLengthsBeyondThePacket) {
  const std::vector<uint8_t> good = MakeOggSine(1, 4000);
  const size_t at = VendorLengthAt(good);
  {
    vornOggDecoder dec;
    ASSERT_TRUE(dec.Open(good.data(), good.size()));
  }
  // The vendor text follows its 4-byte length, so the comment count lies at + 4 + vendor and the
  // first comment's length 4 bytes later.
  const uint32_t vendor = static_cast<uint32_t>(good[at] | good[at + 1] << 8);
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"vendor length -1", at, 0xFFFFFFFFu},
      {"vendor length past the packet", at, 0x00100000u},
      {"comment count beyond the packet", at + 4 + vendor, 0x40000000u},
      {"comment count -1", at + 4 + vendor, 0xFFFFFFFFu},
      {"first comment past the packet", at + 8 + vendor, 0x7FFFFFF0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    Poke32(bad, c.offset, c.value);
    vornOggDecoder dec;
    EXPECT_FALSE(dec.Open(bad.data(), bad.size()));
  }
}

TEST(OggDecoder, CutFilesNeverReadPastTheirEnd) {
  const std::vector<uint8_t> ogg = MakeOggSine(2, 6000);
  for (size_t n = 0; n < ogg.size(); n += 61) {
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(n));
    cut.shrink_to_fit();
    std::vector<int16_t> values;
    int channels = 0;
    int32_t rate = 0;
    // A cut file may still hold whole pages, so success is allowed but surplus values are not.
    if (DecodeOggWhole(cut.data(), cut.size(), &values, &channels, &rate)) {
      EXPECT_LE(values.size(), 6000u * 2);
    }
  }
}
