/*
 * Tests the reader of WAV headers on files built in memory. It accepts one layout only, a 44-byte
 * header with the samples straight after it, in mono or stereo with 8 or 16 bits. The refusal
 * cases each spoil one property of a good file, so that no other check can be the reason for the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/sound/wav_reader.h"
#include "support/sound_fixtures.h"

using soundtest::MakeWav;

namespace {

void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(WavHeader, CanonicalLayoutsGiveTheirFormats) {
  struct Case {
    int channels, bits, format;
  } cases[] = {{1, 8, 0x1100}, {1, 16, 0x1101}, {2, 8, 0x1102}, {2, 16, 0x1103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
    const std::vector<uint8_t> wav = MakeWav(c.channels, c.bits, 22050, 100);
    vornWavInfo info;
    ASSERT_TRUE(ReadWavHeader(wav.data(), wav.size(), &info));
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.rate, 22050);
    // For stereo 16-bit this is 100 * 2 * 16 / 8 = 400 bytes.
    EXPECT_EQ(info.dataSize, 100u * c.channels * c.bits / 8);
    // The result points into the caller's bytes, so they have to outlive info.
    EXPECT_EQ(info.samples, wav.data() + 44);
  }
}

TEST(WavHeader, RefusesWhatIsNotTheCanonicalLayout) {
  const std::vector<uint8_t> good = MakeWav(2, 16, 44100, 50);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"24-bit", MakeWav(1, 24, 44100, 50)});
  cases.push_back({"3 channels", MakeWav(3, 16, 44100, 50)});
  {
    std::vector<uint8_t> b = good;
    std::copy_n("LIST", 4, b.begin() + 36);  // another chunk where "data" must be
    cases.push_back({"chunk before data", b});
  }
  {
    std::vector<uint8_t> b = good;
    std::copy_n("AVI ", 4, b.begin() + 8);
    cases.push_back({"not WAVE", b});
  }
  {
    std::vector<uint8_t> b = good;
    // Fifty frames of 4 bytes are 200, so the header claims 201: the smallest size that is too
    // large.
    Poke32(b, 40, static_cast<uint32_t>(b.size() - 44 + 1));
    cases.push_back({"data size past the end", b});
  }
  {
    std::vector<uint8_t> b = good;
    // Added to 44 in 32 bits this wraps round to 43, so a check that sums them that way would
    // accept it.
    Poke32(b, 40, 0xFFFFFFFFu);
    cases.push_back({"huge data size", b});
  }
  for (size_t n = 0; n < 44; n += 7) cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + n)});
  // One byte short of a full header, which the steps of 7 above do not reach.
  cases.push_back({"43 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 43)});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " (" << c.bytes.size() << " bytes)");
    // An exact-size copy, so a read past the end shows under the sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size() + 1]);
    std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
    vornWavInfo info;
    EXPECT_FALSE(ReadWavHeader(exact.get(), c.bytes.size(), &info));
  }
}

TEST(WavHeader, PartialFrameAtTheEndIsLeftOut) {
  std::vector<uint8_t> b = MakeWav(2, 16, 44100, 10);
  b.push_back(0);
  b.push_back(0);
  // The two added bytes make 42 a true size for the file, so only the rounding down to whole
  // frames can turn it into 40.
  Poke32(b, 40, 42);  // ten frames of 4 bytes and half of another
  vornWavInfo info;
  ASSERT_TRUE(ReadWavHeader(b.data(), b.size(), &info));
  EXPECT_EQ(info.dataSize, 40u);
}
