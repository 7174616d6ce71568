/*
 * Effect and path files are built byte by byte in memory, parsed, and compared field by field with
 * what was put in. Header and PathHeader give the fixed leading fields, and each test appends the
 * rest through Bytes. Read and ReadPath then open the buffer with a vornFileReader and hand it to
 * the parser. Two tests also run the effect writer and one the path writer, to show that both
 * directions agree on the layout. Numbers are stored in the machine's own byte order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/particles/effect_definition.h"
#include "engine/particles/file_reader.h"
#include "engine/particles/spline_path.h"

namespace {

// Grows a file image; put, text and name return the object itself, so calls chain in file order.
struct Bytes {
  std::vector<uint8_t> b;
  // The template argument fixes the width on disk, so it is spelled out where a literal has
  // another type: put<int16_t>(3) appends two bytes, a plain put(3) would append four.
  template <class T>
  Bytes& put(T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
    return *this;
  }
  Bytes& text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // One length byte, then the characters without a terminator. The length must stay below 256 or
  // the cast would wrap it.
  Bytes& name(const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));
    return text(s);
  }
};

// Header of a file: blend 2, first frame 3, keep 1, lifetime 2.5, loop 1,
// maximum 700, shape 1, mode 4.
Bytes Header(uint16_t version) {
  // The fields add up to 4 + 2 + 1 + 2 + 1 + 4 + 1 + 2 + 1 + 1 = 19 bytes, so whatever a test
  // appends starts at offset 19.
  Bytes h;
  h.text("PSFV").put<uint16_t>(version).put<uint8_t>(2).put<int16_t>(3).put<uint8_t>(1).put<float>(2.5f);
  h.put<uint8_t>(1).put<int16_t>(700).put<uint8_t>(1).put<uint8_t>(4);
  return h;
}

// Defaults are set before parsing, so a field the file does not reach shows its default, and one
// definition can be reused for several reads in a test.
bool Read(const std::vector<uint8_t>& bytes, vornEffectDefinition* def) {
  SetEffectDefaults(def);
  vornFileReader reader;
  reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return ReadEffectDefinition(reader, def);
}

TEST(FileReader, CopiesWhatIsLeftAndCountsPastTheEnd) {
  const char data[] = {1, 2, 3, 4, 5};
  vornFileReader r;
  char out[8];
  std::memset(out, 9, sizeof out);
  // Without a buffer nothing is copied, yet the position still advances by the size asked for.
  // OpenMemory then has to bring it back to 0.
  EXPECT_EQ(r.Read(out, 2), 0u);  // no buffer
  EXPECT_EQ(r.Position(), 2u);
  r.OpenMemory(data, 5);
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_EQ(r.Read(out, 3), 3u);
  // Two of the four bytes are left. The position grows by the four asked for, 3 + 4 = 7, which is
  // beyond the size of 5 and makes PastEnd true.
  EXPECT_EQ(r.Read(out + 3, 4), 2u);
  EXPECT_EQ(r.Position(), 7u);
  EXPECT_TRUE(r.PastEnd());
  EXPECT_EQ(r.Read(out, 1), 0u);
  // Octal 11 is the 9 from the memset: out[5] was not written by the short read, and out[0] is
  // still 1 after the read past the end.
  EXPECT_EQ(std::string(out, 6), std::string("\1\2\3\4\5\11", 6));  // the seventh byte untouched
  EXPECT_FALSE(r.Open(nullptr));
}

TEST(EffectFile, Version11ReadsEveryFieldInFileOrder) {
  Bytes f = Header(11);
  f.put<uint8_t>(5);  // angle steps
  // Curves in file order: 0-12, 14, 13, 15-31; curve i holds key (i + 0.25, 0)
  // and curve 21 two keys; curve 17 holds colours.
  const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15,
                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  for (int id : order) {
    // Each curve is a per-particle flag, a key count, then value and time for each key.
    f.put<uint8_t>(id == 21 ? 1 : 0);
    if (id == 17) {
      // In version 11 the colour values are 32-bit integers, while the other curves store floats.
      f.put<uint8_t>(2).put<int32_t>(0x123456).put<float>(0).put<int32_t>(0xABCDEF).put<float>(1);
    } else if (id == 21) {
      f.put<uint8_t>(2).put<float>(21.25f).put<float>(0).put<float>(-1).put<float>(1);
    } else {
      // Quarters are exact in a float, so the values can be compared with EXPECT_EQ. A curve read
      // in the wrong place would show the id of another.
      f.put<uint8_t>(1).put<float>(id + 0.25f).put<float>(0);
    }
  }
  f.name("birth.png").name("path.bin").text("ignored");
  vornEffectDefinition d;
  ASSERT_TRUE(Read(f.b, &d));
  EXPECT_EQ(d.blend, 2);
  EXPECT_EQ(d.firstFrame, 3);
  EXPECT_EQ(d.keepParticles, 1);
  EXPECT_EQ(d.lifetime, 2.5f);
  EXPECT_EQ(d.loop, 1);
  EXPECT_EQ(d.maxParticles, 700);
  EXPECT_EQ(d.spawnShape, 1);
  EXPECT_EQ(d.emitterMode, 4);
  EXPECT_EQ(d.angleSteps, 5);
  for (int id = 0; id < 32; ++id) {
    if (id == 17 || id == 21) continue;
    EXPECT_EQ(d.curves[id].count, 1) << id;
    EXPECT_EQ(d.curves[id].keys[0].value, id + 0.25f) << id;
  }
  EXPECT_EQ(d.curves[17].count, 2);
  EXPECT_EQ(d.curves[17].ColorAt(0), 0x123456);
  EXPECT_EQ(d.curves[17].ColorAt(1), 0xABCDEF);
  EXPECT_EQ(d.curves[21].perParticle, 1);
  EXPECT_EQ(d.curves[21].keys[1].value, -1.0f);
  EXPECT_EQ(d.curves[21].keys[1].time, 1.0f);
  EXPECT_STREQ(d.birthImage, "birth.png");
  EXPECT_STREQ(d.pathName, "path.bin");

  // The writer lays out the same bytes.
  std::vector<uint8_t> written;
  WriteEffectDefinition(d, 11, &written);
  // The 7 trailing characters of "ignored" belong to no field, so the writer cannot produce them
  // and they are dropped before comparing.
  f.b.resize(f.b.size() - 7);
  EXPECT_EQ(written, f.b);
}

TEST(EffectFile, Version10StartsCurvesAtOffset19WithDoubleKeys) {
  Bytes f = Header(10);
  for (int id : kEffectCurveOrder10) {
    f.put<uint8_t>(0);
    if (id == 17) {
      // The fraction must be cut off, not rounded: 0x123456 + 0.9 reads as 0x123456, where
      // rounding would give 0x123457.
      f.put<uint8_t>(1).put<double>(0x00123456 + 0.9).put<double>(0);
    } else if (id == 0) {
      // Doubles are narrowed to float on reading: 0.1 becomes 0.1f, and 1e300 exceeds the float
      // range and becomes infinity.
      f.put<uint8_t>(2).put<double>(0.1).put<double>(0).put<double>(1e300).put<double>(1);
    } else {
      f.put<uint8_t>(1).put<double>(id + 0.5).put<double>(0);
    }
  }
  f.name("").name("p");
  ASSERT_EQ(f.b[19], 0);  // the first curve's flag sits where version 11 keeps the angle steps
  vornEffectDefinition d;
  ASSERT_TRUE(Read(f.b, &d));
  EXPECT_EQ(d.angleSteps, 0);
  EXPECT_EQ(d.curves[0].keys[0].value, 0.1f);
  EXPECT_EQ(d.curves[0].keys[1].value, INFINITY);
  EXPECT_EQ(d.curves[13].keys[0].value, 13.5f);
  EXPECT_EQ(d.curves[31].keys[0].value, 31.5f);
  EXPECT_EQ(d.curves[17].ColorAt(0), 0x123456);
  // The loop would have stored 14.5 and 27.5; 1 and kTwoPi show that the version 10 order has
  // neither curve 14 nor curve 27.
  EXPECT_EQ(d.curves[14].keys[0].value, 1.0f);  // not in the file: own size
  EXPECT_EQ(d.curves[27].keys[0].value, kTwoPi);
  EXPECT_EQ(d.curves[14].count, 1);
  EXPECT_STREQ(d.birthImage, "");
  EXPECT_STREQ(d.pathName, "p");

  std::vector<uint8_t> written;
  // The bytes cannot equal the input, because the colour's fraction and the double precision of
  // 0.1 are gone. Reading the result again checks the layout instead.
  WriteEffectDefinition(d, 10, &written);
  vornEffectDefinition again;
  ASSERT_TRUE(Read(written, &again));
  EXPECT_EQ(again.curves[17].ColorAt(0), 0x123456);
  EXPECT_EQ(again.curves[25].keys[0].value, 25.5f);
}

TEST(EffectFile, MagicVersionAndShortFiles) {
  vornEffectDefinition d;
  EXPECT_FALSE(Read({'P', 'S', 'F'}, &d));
  EXPECT_FALSE(Read({'P', 'S', 'F', 'X', 11, 0}, &d));
  // A refused file leaves the defaults that Read set beforehand.
  EXPECT_EQ(d.maxParticles, 0);
  // "PSFV" and junk is accepted; what is missing keeps its default.
  ASSERT_TRUE(Read({'P', 'S', 'F', 'V', 11, 0, 6}, &d));
  // The seventh byte is the blend, the last field present.
  EXPECT_EQ(d.blend, 6);
  EXPECT_EQ(d.lifetime, 0.0f);
  EXPECT_EQ(d.curves[5].count, 1);
  EXPECT_EQ(d.curves[5].keys[0].value, 0.0f);

  // An unknown version: header, angle steps, then the names, no curves.
  Bytes u = Header(12);
  // The names follow the angle steps at once, so a parser that tried to read curves here would
  // swallow them.
  u.put<uint8_t>(9).name("img").name("mask.png");
  ASSERT_TRUE(Read(u.b, &d));
  EXPECT_EQ(d.maxParticles, 700);
  EXPECT_EQ(d.angleSteps, 9);
  EXPECT_STREQ(d.birthImage, "img");
  EXPECT_STREQ(d.pathName, "mask.png");
  for (const vornEffectCurve& c : d.curves) EXPECT_EQ(c.count, 1);

  // Cut inside the curves: the curves after the cut keep one key (0, 0).
  Bytes c = Header(11);
  c.put<uint8_t>(0);
  c.put<uint8_t>(0).put<uint8_t>(1).put<float>(4.0f).put<float>(0);
  // Curve 1 announces three keys, but the data ends after the first value. The count stays 3 and
  // that value is kept.
  c.put<uint8_t>(0).put<uint8_t>(3).put<float>(7.0f);
  ASSERT_TRUE(Read(c.b, &d));
  EXPECT_EQ(d.curves[0].keys[0].value, 4.0f);
  EXPECT_EQ(d.curves[1].count, 3);
  EXPECT_EQ(d.curves[1].keys[0].value, 7.0f);
  EXPECT_EQ(d.curves[2].count, 1);
  EXPECT_EQ(d.curves[2].keys[0].value, 0.0f);
}

TEST(EffectFile, CountZeroIsTheConstantZero) {
  Bytes f = Header(11);
  f.put<uint8_t>(0);
  f.put<uint8_t>(1).put<uint8_t>(0);  // curve 0: flag, no keys
  vornEffectDefinition d;
  SetEffectDefaults(&d);
  // A key other than the default proves that the parser itself writes the zero. The Read helper is
  // not used here because it would reset this key first.
  d.curves[0].keys[0] = {5, 5};
  vornFileReader r;
  r.OpenMemory(f.b.data(), static_cast<uint32_t>(f.b.size()));
  ASSERT_TRUE(ReadEffectDefinition(r, &d));
  // A count of 0 turns into one key (0, 0), so a curve still has a key to evaluate; the flag is
  // kept as read.
  EXPECT_EQ(d.curves[0].count, 1);
  EXPECT_EQ(d.curves[0].perParticle, 1);
  EXPECT_EQ(d.curves[0].keys[0].value, 0.0f);
  EXPECT_EQ(d.curves[0].keys[0].time, 0.0f);
}

TEST(EffectFile, OversizedCountsAndNamesAreCutAndPassedOver) {
  for (uint16_t version : {uint16_t{10}, uint16_t{11}}) {
    SCOPED_TRACE(version);
    Bytes f = Header(version);
    if (version == 11) f.put<uint8_t>(0);
    const int* order = version == 11 ? kEffectCurveOrder11 : kEffectCurveOrder10;
    const int curves = version == 11 ? 32 : 30;
    for (int i = 0; i < curves; ++i) {
      // The first curve in the file gets 255 keys, of which 50 are stored. The other 205 must
      // still be skipped, 8 bytes each in version 11 and 16 in version 10, or the following curves
      // would be read from the wrong place.
      const int keys = i == 0 ? 255 : 1;
      f.put<uint8_t>(0).put<uint8_t>(keys);
      for (int k = 0; k < keys; ++k) {
        // Curve 0 numbers its keys and the others hold 100 + id, so curve 31 reads 131. Curve 17
        // gets float bits in version 11; they are as wide as its integers, so the layout holds.
        const float v = order[i] == 0 ? static_cast<float>(k) : 100.0f + order[i];
        if (version == 11) {
          f.put<float>(v).put<float>(k / 255.0f);
        } else {
          f.put<double>(v).put<double>(k / 255.0);
        }
      }
    }
    // The name is cut to 63 characters, and the remaining 137 must be passed over for "after" to
    // be found.
    f.name(std::string(200, 'a')).name("after");
    vornEffectDefinition d;
    ASSERT_TRUE(Read(f.b, &d));
    EXPECT_EQ(d.curves[0].count, 50);
    EXPECT_EQ(d.curves[0].keys[49].value, 49.0f);
    EXPECT_EQ(d.curves[1].keys[0].value, 101.0f);
    EXPECT_EQ(d.curves[31].keys[0].value, 131.0f);
    EXPECT_EQ(std::string(d.birthImage), std::string(63, 'a'));
    EXPECT_STREQ(d.pathName, "after");
  }
}

// ---- path files of emitter mode 4

Bytes PathHeader(uint32_t samples, uint8_t closed, float ox, float oy) {
  // Four bytes of samples, one of closed flag and two floats of origin make 13 bytes; the points
  // follow as pairs of 32-bit integers.
  Bytes b;
  b.put(samples).put(closed).put(ox).put(oy);
  return b;
}

// The spline is not cleared here. Tests pass the same one repeatedly, so ReadSplinePath has to
// replace its old points.
bool ReadPath(const std::vector<uint8_t>& bytes, vornSpline* s) {
  vornFileReader r;
  r.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return ReadSplinePath(r, s);
}

TEST(PathFile, PointsAreReadWhileWholeRecordsRemain) {
  vornSpline s;
  Bytes b = PathHeader(16, 1, 10.7f, 20.2f);
  ASSERT_EQ(b.b.size(), 13u);
  ASSERT_TRUE(ReadPath(b.b, &s));
  EXPECT_TRUE(s.ControlPoints().empty());
  EXPECT_EQ(s.samplesPerSegment, 16u);
  EXPECT_TRUE(s.closed);

  b.put<int32_t>(110);  // 17 bytes: a partial record
  ASSERT_TRUE(ReadPath(b.b, &s));
  EXPECT_TRUE(s.ControlPoints().empty());

  b.put<int32_t>(220);  // 21 bytes: one point, relative to the truncated origin
  ASSERT_TRUE(ReadPath(b.b, &s));
  ASSERT_EQ(s.ControlPoints().size(), 1u);
  // The origin (10.7, 20.2) is cut to (10, 20) before subtracting: 110 - 10 = 100 and 220 - 20 =
  // 200. Rounding 10.7 to 11 would give 99.
  EXPECT_EQ(s.ControlPoints()[0].x, 100);
  EXPECT_EQ(s.ControlPoints()[0].y, 200);
  double x, y;
  s.GetPointAt(55, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);

  // Two more whole points and a lone x, which is dropped like the partial record above.
  b.put<int32_t>(210).put<int32_t>(20).put<int32_t>(10).put<int32_t>(120).put<int32_t>(7);
  ASSERT_TRUE(ReadPath(b.b, &s));
  ASSERT_EQ(s.ControlPoints().size(), 3u);
  EXPECT_EQ(s.SegmentCount(), 3u);  // closed
  EXPECT_EQ(s.Samples().size(), 1u + 16 * 3);
}

TEST(PathFile, RefusesSampleCountsOfZeroOrAboveTheCap) {
  for (uint32_t samples : {0u, kMaxPathSamplesPerSegment + 1, 0xFFFFFFFFu}) {
    Bytes b = PathHeader(samples, 0, 0, 0);
    // Four valid points follow, so the sample count alone causes the refusal.
    for (int i = 0; i < 4; ++i) b.put<int32_t>(i * 10).put<int32_t>(i * i);
    vornSpline s;
    // The point added beforehand must be gone as well: a refused file leaves the spline empty.
    s.AddPoint(1, 2);
    EXPECT_FALSE(ReadPath(b.b, &s));
    EXPECT_TRUE(s.ControlPoints().empty());
  }
}

TEST(PathFile, WriterAndReaderAgree) {
  vornSplinePath p;
  p.samplesPerSegment = 12;
  p.closed = false;
  p.originX = -3.9f;
  p.originY = 4.2f;
  p.points = {{0, 0}, {50, 10}, {90, 70}, {20, 80}};
  std::vector<uint8_t> bytes;
  WriteSplinePath(p, &bytes);
  EXPECT_EQ(bytes.size(), 13u + 8 * 4);
  vornSpline s;
  ASSERT_TRUE(ReadPath(bytes, &s));
  ASSERT_EQ(s.ControlPoints().size(), 4u);
  // The origin is cut towards zero, -3.9 to -3 and 4.2 to 4, giving 90 + 3 = 93 and 70 - 4 = 66.
  // Rounding down would give 94 for x.
  EXPECT_EQ(s.ControlPoints()[2].x, 93);
  EXPECT_EQ(s.ControlPoints()[2].y, 66);
  EXPECT_FALSE(s.closed);
  EXPECT_EQ(s.samplesPerSegment, 12u);
}

}  // namespace
