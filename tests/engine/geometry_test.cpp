/*
 * These tests pin the value rules of the small engine types: rectangles, 2-D and 3-D vectors,
 * sphere overlap, the fast inverse square root, packed colours and the tick timer. Most build a
 * value, call one operation and compare it with hand-worked numbers, often from a table of cases
 * whose inputs are printed on failure. The timer test is the only one with shared state: it
 * installs a clock through the platform services, and must take it out again before its locals
 * die.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/util/color.h"
#include "engine/util/geometry.h"
#include "engine/util/tick_timer.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

vornRect MakeRect(float x1, float y1, float x2, float y2) {
  // Only the corners are assigned; clean keeps what default construction gives it, so a test that
  // depends on clean sets it itself.
  vornRect r;
  r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
  return r;
}

TEST(Rect, ExtendFromCleanGivesAnEmptyPointRectangle) {
  vornRect r = MakeRect(-50, -50, 50, 50);
  // With clean set, Extend must forget the old corners. If it merged instead, (3, 4) would lie
  // inside the box and the corners would stay at -50 and 50.
  r.clean = true;
  r.Extend(3, 4);
  EXPECT_FALSE(r.clean);
  EXPECT_EQ(r.x1, 3);
  EXPECT_EQ(r.x2, 3);
  EXPECT_EQ(r.y1, 4);
  EXPECT_EQ(r.y2, 4);
  // Contains leaves out the right and bottom edges, so a rectangle with x1 == x2 holds no point,
  // not even its own corner.
  EXPECT_FALSE(r.Contains(3, 4));
  r.Extend(-1, 10);
  r.Extend(7, 0);
  EXPECT_EQ(r.x1, -1);
  EXPECT_EQ(r.x2, 7);
  EXPECT_EQ(r.y1, 0);
  EXPECT_EQ(r.y2, 10);
}

TEST(Rect, ContainsIsHalfOpen) {
  const vornRect r = MakeRect(0, 0, 10, 10);
  // Each comparison with NaN is false, so a NaN coordinate must come out as outside.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{0, 0, true},   {9.99f, 9.99f, true}, {10, 5, false}, {5, 10, false},
               {-0.01f, 5, false}, {nan, 5, false},   {5, nan, false}};
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Rect, OverlapNeedsPositiveArea) {
  const vornRect a = MakeRect(0, 0, 10, 10);
  EXPECT_TRUE(a.Overlaps(a));
  EXPECT_FALSE(a.Overlaps(MakeRect(10, 0, 20, 10)));  // shared edge
  EXPECT_FALSE(a.Overlaps(MakeRect(0, 10, 10, 20)));
  EXPECT_TRUE(a.Overlaps(MakeRect(9, 9, 20, 20)));
  EXPECT_TRUE(a.Overlaps(MakeRect(2, 2, 3, 3)));  // inside
  EXPECT_FALSE(a.Overlaps(MakeRect(2, 11, 3, 12)));
  EXPECT_FALSE(MakeRect(5, 5, 5, 5).Overlaps(MakeRect(5, 5, 5, 5)));
}

TEST(Vec2, AngleToUsesTheGameDegrees) {
  const vornVec2 o;
  struct Case {
    // With y downward, up is 360, left 90, down 180 and right 270. Straight up gives 360 and not
    // 0, and -1 means that both points coincide, so there is no direction.
    float tx, ty, deg;
  } cases[] = {{1, 0, 270}, {0, 1, 180}, {-1, 0, 90}, {0, -1, 360}, {1, 1, 225}, {-1, -1, 45}, {0, 0, -1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(o.AngleTo(c.tx, c.ty), c.deg) << c.tx << "," << c.ty;
}

TEST(Vec2, MoveAlongFollowsTheAngleConvention) {
  struct Case {
    // The inverse of the AngleTo convention: x moves by -sin and y by -cos of the angle, so 10
    // units at 90 degrees go to x = -10.
    float angle, x, y;
  } cases[] = {{0, 0, -10}, {90, -10, 0}, {180, 0, 10}, {270, 10, 0}};
  for (const Case& c : cases) {
    vornVec2 p;
    p.MoveAlong(10, c.angle);
    EXPECT_NEAR(p.x, c.x, 1e-4) << c.angle;
    EXPECT_NEAR(p.y, c.y, 1e-4) << c.angle;
  }
}

TEST(Vec2, MoveTowardLandsOnTheTargetOrStepsAlongTheLine) {
  struct Case {
    float step;
    bool exact;
  } cases[] = {{5, true}, {9, true}, {2, false}};
  // A step equal to the distance (5) or beyond it (9) must land exactly on the target without
  // overshooting. A step of 2 goes 2/5 of the way along (3, 4), to (2.2, 2.6).
  for (const Case& c : cases) {
    vornVec2 p(1, 1);
    p.MoveToward(c.step, 4, 5);  // distance 5
    if (c.exact) {
      EXPECT_EQ(p.x, 4);
      EXPECT_EQ(p.y, 5);
    } else {
      EXPECT_NEAR(p.x, 1 + 2 * 0.6f, 1e-5);
      EXPECT_NEAR(p.y, 1 + 2 * 0.8f, 1e-5);
    }
  }
}

TEST(Vec2, RadianOperations) {
  vornVec2 v(1, 0);
  v.Rotate(1.5707964f);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  EXPECT_FLOAT_EQ(vornVec2(0, 2).Angle(), std::atan2(2.0f, 0.0f));
  EXPECT_NEAR(vornVec2(1, 0).Angle(vornVec2(0, 3)), 1.5707964f, 2e-3);
  // Parallel vectors whose approximate lengths overshoot must not give NaN.
  EXPECT_EQ(vornVec2(17, 0).Angle(vornVec2(17, 0)), 0.0f);
  EXPECT_FALSE(std::isnan(vornVec2(-3, 0).Angle(vornVec2(5, 0))));
  const vornVec2 at(0, 0);
  // The result is in degrees and signed: going from left to up is +90, and swapping the arguments
  // flips the sign.
  EXPECT_NEAR(at.AngleBetween(vornVec2(-1, 0), vornVec2(0, -1)), 90.0f, 1e-4);
  EXPECT_NEAR(at.AngleBetween(vornVec2(0, -1), vornVec2(-1, 0)), -90.0f, 1e-4);
}

TEST(Vec3, NormalizeWritesBothAndKeepsZero) {
  vornVec3 v(3, 0, 4), out;
  vornVec3& r = v.Normalize(out);
  EXPECT_EQ(&r, &out);
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  EXPECT_FLOAT_EQ(out.z, 0.8f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  // z2 starts at 9 so that the zeros prove the output was written, and that a zero length caused
  // no division.
  vornVec3 zero, z2(9, 9, 9);
  zero.Normalize(z2);
  EXPECT_EQ(z2.x, 0);
  EXPECT_EQ(z2.y, 0);
  EXPECT_EQ(z2.z, 0);
}

TEST(Spheres, TouchingSpheresOverlap) {
  // The centres are 5 apart, and 1 + 4 just reaches that; 1 + 3.99 does not.
  EXPECT_TRUE(SpheresOverlap(0, 0, 0, 1, 3, 4, 0, 4));
  EXPECT_FALSE(SpheresOverlap(0, 0, 0, 1, 3, 4, 0, 3.99f));
}

// The expected values are the approximation's own, not the true roots: 1 gives 0.99839735. A more
// accurate replacement would fail here.
TEST(FastInvSqrt, MatchesTheReferenceBitForBit) {
  EXPECT_EQ(FastInvSqrt(1.0f), 0.99839735f);
  EXPECT_EQ(FastInvSqrt(4.0f), 0.49919868f);
  EXPECT_EQ(FastInvSqrt(100.0f), 0.09985587f);
}

TEST(Color, PackedRoundTripIsExact) {
  vornColor c;
  for (uint32_t v = 0; v < 256; ++v) {
    // Four different channel patterns, so swapped channels would show: v = 1 packs to 0x01FE075B.
    const uint32_t packed = (v << 24) | ((255 - v) << 16) | ((v * 7 & 0xFF) << 8) | (v ^ 0x5A);
    c.SetARGB(packed);
    ASSERT_EQ(c.ToARGB(), packed);
  }
  c.SetARGB(0xFFFFFFFFu);
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_EQ(c.ToARGB(), 0xFFFFFFFFu);
}

TEST(Color, OutOfRangeChannelsCarry) {
  vornColor c;
  c.b = 2.0f;  // 510 = 0x1FE: carries into green
  EXPECT_EQ(c.ToARGB(), 0x1FEu);
  c.b = -1.0f / 255.0f;  // -1 wraps
  EXPECT_EQ(c.ToARGB(), 0xFFFFFFFFu);
  c.b = std::numeric_limits<float>::infinity();
  (void)c.ToARGB();  // defined, whatever it gives
}

TEST(Color, LerpClampsAndMayAlias) {
  vornColor a, b, out;
  a.SetARGB(0x00000000u);
  b.SetARGB(0xFF0080FFu);
  EXPECT_EQ(a.Lerp(out, b, -3).ToARGB(), 0x00000000u);
  EXPECT_EQ(a.Lerp(out, b, 7).ToARGB(), 0xFF0080FFu);
  // The output is also the left operand, so Lerp must not read a channel again after writing it.
  a.Lerp(a, b, 0.5f);
  EXPECT_FLOAT_EQ(a.a, 0.5f);
  EXPECT_FLOAT_EQ(a.b, 0.5f);
}

// Time moves only when a test sets now or something calls Sleep1, so expiry can be checked to the
// exact tick.
class StepClock : public platform::Clock {
 public:
  uint32_t now = 0;
  uint32_t Ticks() override { return now; }
  void Sleep1() override { ++now; }
};

TEST(TickTimer, StartsNowAndExpiryWrapsCorrectly) {
  StepClock clock;
  platform::Services services;
  services.clock = &clock;
  platform::Install(&services);
  // Set before the timer is made, because the timer takes its start from the clock on
  // construction.
  clock.now = 0xFFFFFFF0u;
  vornTickTimer t;
  EXPECT_EQ(t.start, 0xFFFFFFF0u);
  EXPECT_EQ(t.period, 10000u);
  t.Restart(100);
  EXPECT_EQ(t.period, 100u);
  clock.now = 0xFFFFFFF0u + 100u;  // wrapped past zero
  // now is 84 after the wrap, and 84 - 0xFFFFFFF0 is 100 in unsigned arithmetic. That equals the
  // period, and expiry needs strictly more. Comparing now with start + period without the
  // subtraction would not be the same test.
  EXPECT_FALSE(vornTickCount() - t.start > t.period);
  clock.now += 1;
  EXPECT_TRUE(vornTickCount() - t.start > t.period);
  // services and clock are locals, so leaving them installed would give later tests a dangling
  // pointer.
  platform::Install(nullptr);
}

}  // namespace
