/*
 * Splines are built from integer points and checked through their cubic coefficients, segment
 * lengths, samples and lookups by distance. Adding points rebuilds the curve with the settings in
 * force at that moment, which is why the tests set closed and samplesPerSegment first, except
 * where that rule itself is tested. Expected values follow from geometry and from the conditions
 * of a smooth cubic spline, so most comparisons allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/particles/spline.h"

namespace {

struct Pt {
  double x, y;
};

// The result starts uninitialised, so GetPointAt has to write both coordinates in every case, even
// for a spline without points.
Pt At(const vornSpline& s, float d) {
  Pt p;
  s.GetPointAt(d, &p.x, &p.y);
  return p;
}

void Add(vornSpline& s, std::initializer_list<std::pair<int, int>> pts) {
  for (auto [x, y] : pts) s.AddPoint(x, y);
}

// Here t runs from 0 to 1 within one segment; it is not a distance along the path.
float Value(const vornSpline::Cubic& c, float t) { return EvalCubic(c, t); }

TEST(Spline, ThreePointsOpenAndClosedPassThroughEveryPoint) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    vornSpline s;
    s.closed = closed;
    Add(s, {{0, 0}, {100, 0}, {100, 100}});
    const size_t segments = closed ? 3 : 2;
    ASSERT_EQ(s.SegmentCount(), segments);
    // One sample for the start and 24 per segment by default: 49 for the open spline, 73 for the
    // closed one.
    ASSERT_EQ(s.Samples().size(), 1 + 24 * segments);
    const int px[] = {0, 100, 100};
    const int py[] = {0, 0, 100};
    for (size_t k = 0; k < segments; ++k) {
      EXPECT_FLOAT_EQ(Value(s.XCoefficients()[k], 0), px[k]);
      EXPECT_FLOAT_EQ(Value(s.YCoefficients()[k], 0), py[k]);
      // The remainder matters for the closed spline, whose segment 2 ends at point 0.
      const size_t next = (k + 1) % 3;
      EXPECT_NEAR(Value(s.XCoefficients()[k], 1), px[next], 1e-3);
      EXPECT_NEAR(Value(s.YCoefficients()[k], 1), py[next], 1e-3);
    }
    Pt p = At(s, -1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p = At(s, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // Past the end: the last point added, also for the closed spline.
    p = At(s, s.TotalLength() + 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    if (closed) {
      // Half the last segment's length before the end lies inside the closing segment.
      p = At(s, s.TotalLength() - s.SegmentLengths()[2] * 0.5f);
      EXPECT_GT(p.x, 0);  // on the way back from (100, 100) to (0, 0)
      EXPECT_LT(p.x, 100);
    }
  }
}

TEST(Spline, SmoothJoinsNaturalEndsAndLengthsOverPointSets) {
  const std::vector<std::pair<int, int>> pts = {{10, 20}, {140, -30}, {200, 90}, {120, 260}, {-40, 180}, {-60, 60}};
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    vornSpline s;
    s.closed = closed;
    for (auto [x, y] : pts) s.AddPoint(x, y);
    for (const auto* coef : {&s.XCoefficients(), &s.YCoefficients()}) {
      const auto& c = *coef;
      const size_t n = c.size();
      // A closed spline also joins its last segment to the first; an open one has just the inner
      // joins.
      const size_t joins = closed ? n : n - 1;
      for (size_t k = 0; k < joins; ++k) {
        const auto& a = c[k];
        const auto& b = c[(k + 1) % n];
        // The slope at the end of a segment, t = 1, is c1 + 2 c2 + 3 c3, and at the start of the
        // next it is c1. The second derivative is compared likewise, 2 c2 + 6 c3 against 2 c2.
        EXPECT_NEAR(b.c1, a.c1 + 2 * a.c2 + 3 * a.c3, 1e-2) << "slope at join " << k;
        EXPECT_NEAR(2 * b.c2, 2 * a.c2 + 6 * a.c3, 1e-2) << "curvature at join " << k;
      }
      if (!closed) {
        // Natural ends have no curvature: 2 c2 = 0 at the very start and 2 c2 + 6 c3 = 0 at the
        // very end, both halved here.
        EXPECT_NEAR(c.front().c2, 0, 1e-3);
        EXPECT_NEAR(c.back().c2 + 3 * c.back().c3, 0, 1e-2);
      }
    }
    float sum = 0;
    for (float l : s.SegmentLengths()) sum += l;
    EXPECT_NEAR(sum, s.TotalLength(), 1e-2);
    // The start of each segment by distance is its control point.
    float at = 0;
    for (size_t k = 0; k < s.SegmentCount(); ++k) {
      const Pt p = At(s, at);
      ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y));
      EXPECT_NEAR(p.x, pts[k].first, 0.5) << k;
      EXPECT_NEAR(p.y, pts[k].second, 0.5) << k;
      // The running sum of lengths is the distance at which the next segment starts.
      at += s.SegmentLengths()[k];
    }
  }
}

TEST(Spline, StraightSegmentIsAsLongAsItsChord) {
  vornSpline s;
  Add(s, {{0, 0}, {50, 0}, {100, 0}});
  ASSERT_EQ(s.SegmentCount(), 2u);
  EXPECT_NEAR(s.SegmentLengths()[0], 50.0f, 1e-3);
  EXPECT_NEAR(s.TotalLength(), 100.0f, 1e-3);
  const Pt p = At(s, 75);
  EXPECT_NEAR(p.x, 75, 1.0);
  EXPECT_EQ(p.y, 0);
}

TEST(Spline, FewerThanThreePointsGiveTheLastPoint) {
  vornSpline s;
  Pt p = At(s, 3);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  Add(s, {{0, 0}, {100, 0}, {100, 100}});
  // Clear must drop the lengths along with the points, or the old total would remain and the
  // points added next would join the old ones.
  s.Clear();
  EXPECT_EQ(s.TotalLength(), 0.0f);
  Add(s, {{7, 8}});
  p = At(s, 0);
  EXPECT_EQ(p.x, 7);
  Add(s, {{-5, 9}});
  // Two points make no segment, so a distance before, at or after the start gives the last point,
  // not the first.
  for (float d : {-1.0f, 0.0f, 10.0f}) {
    p = At(s, d);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 9);
  }
  EXPECT_EQ(s.TotalLength(), 0.0f);
  EXPECT_EQ(s.SegmentCount(), 0u);
}

TEST(Spline, EmptySegmentsAreNeverTaken) {
  // Equal points with equal neighbours make segments of length 0.
  vornSpline s;
  Add(s, {{5, 5}, {5, 5}, {5, 5}, {5, 5}});
  ASSERT_EQ(s.SegmentCount(), 3u);
  for (float l : s.SegmentLengths()) EXPECT_EQ(l, 0.0f);
  for (float d : {0.0f, 0.5f}) {
    // A share of a segment of length 0 would be 0 / 0. The comparisons below would fail on the
    // resulting NaN.
    const Pt p = At(s, d);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
  }
  // A duplicate inside a path still gives finite points everywhere.
  vornSpline t;
  Add(t, {{0, 0}, {40, 0}, {40, 0}, {80, 30}});
  for (float d = 0; d <= t.TotalLength(); d += 0.25f) {
    const Pt p = At(t, d);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << d;
  }
}

TEST(Spline, SettingsApplyAtTheNextRebuild) {
  vornSpline s;
  Add(s, {{0, 0}, {100, 0}, {100, 100}});
  s.closed = true;
  s.samplesPerSegment = 8;
  // Still the open curve with the default sampling, 1 + 24 x 2 = 49. Adding the fourth point
  // applies both settings: four segments and 1 + 8 x 4 = 33 samples.
  EXPECT_EQ(s.SegmentCount(), 2u);
  EXPECT_EQ(s.Samples().size(), 49u);
  s.AddPoint(0, 100);
  EXPECT_EQ(s.SegmentCount(), 4u);
  EXPECT_EQ(s.Samples().size(), 33u);
}

TEST(Spline, AddingManyPointsAtOnceMatchesAddingThemOneByOne) {
  const std::vector<vornSpline::Point> pts = {{0, 0}, {30, 40}, {90, 10}, {130, 70}, {60, 120}};
  vornSpline one, many;
  one.closed = many.closed = true;
  for (auto p : pts) one.AddPoint(p.x, p.y);
  many.AddPoints(pts.data(), pts.size());
  // Exact equality is intended: the same points and settings must give the same curve, however
  // they were added.
  EXPECT_EQ(one.TotalLength(), many.TotalLength());
  ASSERT_EQ(one.Samples().size(), many.Samples().size());
  for (size_t i = 0; i < one.Samples().size(); ++i) {
    EXPECT_EQ(one.Samples()[i].x, many.Samples()[i].x);
    EXPECT_EQ(one.Samples()[i].y, many.Samples()[i].y);
  }
}

TEST(Spline, ZeroSamplesPerSegmentFallsThroughToTheLastPoint) {
  vornSpline s;
  s.samplesPerSegment = 0;
  Add(s, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_EQ(s.TotalLength(), 0.0f);
  // With no samples the length is 0, and even distance 0 counts as past the end, giving the last
  // point instead of the first.
  const Pt p = At(s, 0);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
}

}  // namespace
