/*
 * Pins the stored byte order of the little-endian field helpers and the bounds checks of the byte
 * cursor. ExpectField takes one value with its spelled-out bytes and runs it through reading,
 * writing in place and appending, so the three paths have to agree. The cursor tests walk a short
 * span and check that a request which does not fit fails without moving the position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/util/byte_io.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each field both ways, then appended: the stored bytes are fixed by the
// formats, so they are spelled out rather than computed.
template <class T>
void ExpectField(T value, const Bytes& stored) {
  // A byte list of the wrong length ends the helper here, before GetLE could read past the vector.
  ASSERT_EQ(stored.size(), sizeof(T));
  const T got = vorn::GetLE<T>(stored.data());
  // Comparing bytes tells -0.0f from 0.0f, which == would accept. The unary plus makes a uint8_t
  // print as a number, not as a character.
  EXPECT_EQ(std::memcmp(&got, &value, sizeof(T)), 0) << +value;
  // The 0xEE fill exposes a byte that PutLE leaves unwritten.
  Bytes put(sizeof(T), 0xEE);
  vorn::PutLE(put.data(), value);
  EXPECT_EQ(put, stored) << +value;
  Bytes appended{0x42};
  vorn::AppendLE(&appended, value);
  Bytes expected{0x42};
  expected.insert(expected.end(), stored.begin(), stored.end());
  EXPECT_EQ(appended, expected) << +value;
}

TEST(ByteIo, FieldsAreLittleEndian) {
  ExpectField<uint8_t>(0xA5, {0xA5});
  ExpectField<uint16_t>(0x1234, {0x34, 0x12});
  ExpectField<uint16_t>(0xFFFE, {0xFE, 0xFF});
  ExpectField<int16_t>(-2, {0xFE, 0xFF});
  ExpectField<uint32_t>(0x544E4656u, {'V', 'F', 'N', 'T'});
  ExpectField<uint32_t>(0x80000001u, {0x01, 0x00, 0x00, 0x80});
  ExpectField<int32_t>(-1, {0xFF, 0xFF, 0xFF, 0xFF});
  ExpectField<int32_t>(std::numeric_limits<int32_t>::min(), {0x00, 0x00, 0x00, 0x80});
  ExpectField<float>(1.0f, {0x00, 0x00, 0x80, 0x3F});
  ExpectField<float>(-0.0f, {0x00, 0x00, 0x00, 0x80});
  ExpectField<double>(1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
  ExpectField<double>(-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0});
  // A NaN's payload survives the round trip bit for bit.
  const Bytes nan{0x01, 0x00, 0xC0, 0x7F};
  Bytes back(4, 0);
  vorn::PutF32(back.data(), vorn::GetF32(nan.data()));
  EXPECT_EQ(back, nan);
}

TEST(ByteIo, NamedFieldsMatchTheirTypes) {
  const Bytes b{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(vorn::GetU8(b.data()), 0xFEu);
  EXPECT_EQ(vorn::GetU16(b.data()), 0xFFFEu);
  EXPECT_EQ(vorn::GetU32(b.data()), 0xFFFFFFFEu);
  EXPECT_EQ(vorn::GetI32(b.data()), -2);
  EXPECT_EQ(vorn::GetF64(b.data()), vorn::GetLE<double>(b.data()));
  Bytes out(8, 0);
  vorn::PutU8(out.data(), 0xFE);
  // The writes at offsets 0, 1 and 3 cover 1 + 2 + 4 = 7 bytes, two of them unaligned. The eighth
  // byte must stay 0, which shows that no write runs over.
  vorn::PutU16(out.data() + 1, 0xFFFF);
  vorn::PutI32(out.data() + 3, -1);
  EXPECT_EQ(out, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
  vorn::PutU32(out.data() + 4, 0x01020304u);
  vorn::PutF64(out.data(), 0.0);
  EXPECT_EQ(out, Bytes(8, 0));
  vorn::PutF32(out.data() + 2, 1.0f);
  EXPECT_EQ(out, (Bytes{0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0}));
}

TEST(ByteCursor, StopsAtTheEndOfTheSpan) {
  const Bytes b{1, 2, 3, 4, 5, 6, 7};
  vorn::ByteCursor c(b.data(), b.size());
  uint32_t word = 0;
  ASSERT_TRUE(c.Get(&word));
  EXPECT_EQ(word, 0x04030201u);
  EXPECT_EQ(c.Remaining(), 3u);
  // Three bytes left: a word does not fit, and the failure consumes nothing.
  word = 0xDEADBEEF;
  EXPECT_FALSE(c.Get(&word));
  EXPECT_EQ(word, 0xDEADBEEFu);
  EXPECT_EQ(c.Take(4), nullptr);
  EXPECT_EQ(c.Remaining(), 3u);
  uint16_t half = 0;
  ASSERT_TRUE(c.Get(&half));
  EXPECT_EQ(half, 0x0605u);
  const uint8_t* last = c.Take(1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(*last, 7);
  // Null is the failure result of Take, so an empty take has to give some other pointer.
  EXPECT_NE(c.Take(0), nullptr);  // an empty record still fits at the end
  EXPECT_EQ(c.Take(1), nullptr);
  EXPECT_EQ(c.Remaining(), 0u);
}

TEST(ByteCursor, FitsCountsRecordsWithoutOverflow) {
  const Bytes b(12, 0);
  vorn::ByteCursor c(b.data(), b.size());
  EXPECT_TRUE(c.Fits(3, 4));
  EXPECT_FALSE(c.Fits(4, 4));
  EXPECT_TRUE(c.Fits(0, 100));
  // A count from a file times the record size would wrap a 64-bit product.
  EXPECT_FALSE(c.Fits(std::numeric_limits<uint64_t>::max(), 16));
  EXPECT_FALSE(c.Take(std::numeric_limits<size_t>::max()));
  // This succeeds only if the huge Take above consumed nothing. It leaves 12 - 10 = 2 bytes, and
  // Fits must measure against those, not against the whole span.
  c.Take(10);
  EXPECT_TRUE(c.Fits(1, 2));
  EXPECT_FALSE(c.Fits(1, 3));
}

TEST(ByteCursor, NullSpanHoldsNothing) {
  // The stated length of 100 does not count when the pointer is null.
  vorn::ByteCursor c(nullptr, 100);
  EXPECT_EQ(c.Remaining(), 0u);
  uint8_t v = 9;
  EXPECT_FALSE(c.Get(&v));
  EXPECT_EQ(v, 9);
}

}  // namespace
