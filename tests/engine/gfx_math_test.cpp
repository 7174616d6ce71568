/*
 * These tests check the pure calculations behind the device: projections, clip rectangles,
 * letterbox bars, the view transform, vertex formats and primitive counts. No engine or device is
 * started; each test calls a function and compares it with worked numbers. For projections,
 * ToPixel carries a point through the matrix to the pixel where it would land, so the cases can be
 * written in screen coordinates instead of matrix elements.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/device_math.h"

using platform::Rect;

namespace {

// Where the original device's rasteriser puts a point: pixel coordinates
// (y downward) and visible depth.
void ToPixel(const platform::Mat4& proj, int w, int h, float x, float y, float z, float* px, float* py, float* pz) {
  float cx, cy, cz;
  // TransformPoint returns w, and dividing by it gives coordinates from -1 to 1. These are mapped
  // to 0..w and 0..h with y turned over, so (0, 0) on a 1024 x 768 target becomes pixel (512,
  // 384).
  const float cw = platform::TransformPoint(proj, x, y, z, &cx, &cy, &cz);
  *px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(w);
  *py = (1.0f - cy / cw) * 0.5f * static_cast<float>(h);
  *pz = cz / cw;
}

}  // namespace

// The 1024 x 768 virtual screen is scaled by the smaller of w / 1024 and h / 768, centred, and
// shifted by half a pixel. For 1920 x 1080 that is 1.40625: the picture is 1440 wide, so x = 0
// lands at 240 - 0.5.
TEST(GfxProjection, VirtualScreenLandsWhereTheFitSays) {
  struct Case {
    int w, h;
    float x, y;
    float px, py;
  } cases[] = {
      {1024, 768, 0, 0, -0.5f, -0.5f},          // exactly on the first pixel's corner
      {1024, 768, 1024, 768, 1023.5f, 767.5f},
      {800, 600, 512, 384, 399.5f, 299.5f},     // s = 0.78125
      {1920, 1080, 0, 0, 239.5f, -0.5f},        // s = 1.40625, offX just under 240
      {1280, 1024, 0, 0, -0.5f, 31.5f},         // s = 1.25, offY = 32
      {1280, 1024, 1024, 768, 1279.5f, 991.5f},
  };
  for (const Case& c : cases) {
    float px, py, pz;
    ToPixel(vorn::VirtualScreenProjection(c.w, c.h), c.w, c.h, c.x, c.y, 0.0f, &px, &py, &pz);
    EXPECT_NEAR(px, c.px, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(py, c.py, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(pz, 0.0f, 1e-6);
  }
}

TEST(GfxProjection, DepthIsScaledWithTheScreen) {
  float px, py, pz;
  ToPixel(vorn::VirtualScreenProjection(1024, 768), 1024, 768, 0, 0, 800, &px, &py, &pz);
  // On a 1024 x 768 screen the scale is 1, so depth is z / 1000 and 800 gives 0.8.
  EXPECT_NEAR(pz, 0.8f, 1e-6);  // visible
  ToPixel(vorn::VirtualScreenProjection(1920, 1080), 1920, 1080, 0, 0, 800, &px, &py, &pz);
  EXPECT_GT(pz, 1.0f);  // 800 x 1.40625 / 1000: behind the far plane
}

TEST(GfxProjection, ClipRectDrawsInTargetPixels) {
  // Rect holds x, y, width, height, so this one ends at (300, 150), the corner tested last: 300 -
  // 100 - 0.5 = 199.5.
  const Rect r{100, 50, 200, 100};
  float px, py, pz;
  // Relative to the viewport, as the rasteriser sees it.
  ToPixel(vorn::PixelProjection(r), r.w, r.h, 100, 50, 0.25f, &px, &py, &pz);
  EXPECT_NEAR(px, -0.5f, 1e-4);
  EXPECT_NEAR(py, -0.5f, 1e-4);
  EXPECT_NEAR(pz, 0.25f, 1e-6);
  ToPixel(vorn::PixelProjection(r), r.w, r.h, 300, 150, 0, &px, &py, &pz);
  EXPECT_NEAR(px, 199.5f, 1e-3);
  EXPECT_NEAR(py, 99.5f, 1e-3);
}

TEST(GfxClipRect, ClampsToTheTarget) {
  struct Case {
    Rect in, out;
  } cases[] = {
      {{-10, 0, 100, 50}, {0, 0, 90, 50}},
      {{1000, 700, 100, 100}, {1000, 700, 24, 68}},
      {{5, 5, 0, 7}, {0, 0, 1024, 768}},      // w = 0: the whole target
      {{2000, 0, 10, 10}, {1024, 0, 0, 10}},  // outside: empty, never negative
      {{-50, -50, 20, 20}, {0, 0, 0, 0}},
  };
  // Both edges are clamped and the size follows from them. x = -10 with width 100 ends at 90, so
  // 90 remain; x = 1000 with width 100 is cut at 1024, leaving 24. In the last case both edges end
  // at 0.
  for (const Case& c : cases) {
    const Rect r = vorn::ClampClipRect(c.in.x, c.in.y, c.in.w, c.in.h, 1024, 768);
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.w, c.out.w);
    EXPECT_EQ(r.h, c.out.h);
  }
}

TEST(GfxLetterbox, BarsOnlyBelowFourThirds) {
  auto bars = vorn::LetterboxBars(1280, 1024);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].x, 0);
  EXPECT_EQ(bars[0].y, 0);
  EXPECT_EQ(bars[0].w, 1280);
  EXPECT_EQ(bars[0].h, 32);
  // The top bar comes first; the bottom one starts at 1024 - 32.
  EXPECT_EQ(bars[1].y, 992);
  EXPECT_EQ(bars[1].h, 32);
  EXPECT_TRUE(vorn::LetterboxBars(1920, 1080).empty());  // side bars are not cleared
  EXPECT_TRUE(vorn::LetterboxBars(800, 600).empty());
  EXPECT_TRUE(vorn::LetterboxBars(1024, 768).empty());
}

TEST(GfxViewTransform, ScalesAndRotatesAboutAPoint) {
  float x, y, z;
  // The zero in the last argument alone switches the transform off, although the other arguments
  // ask for a shift, a turn and a scale.
  platform::TransformPoint(vorn::ViewTransform(1, 2, 3, 4, 5, 6, 0), 7, 8, 9, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 7);  // vscale 0: identity whatever the rest
  EXPECT_FLOAT_EQ(y, 8);
  platform::TransformPoint(vorn::ViewTransform(512, 384, 0, 0, 0, 2, 2), 612, 384, 0, &x, &y, &z);
  // The point is 100 right of the centre; doubled, that is 200, so 512 + 200.
  EXPECT_NEAR(x, 712, 1e-3);
  EXPECT_NEAR(y, 384, 1e-3);
  // A quarter turn by -rotation: with y downward, +x about the centre goes to -y.
  platform::TransformPoint(vorn::ViewTransform(512, 384, 10, 0, static_cast<float>(M_PI / 2), 1, 1), 612, 384, 0,
                           &x, &y, &z);
  // The turn moves the offset (100, 0) to (0, -100) about the centre (512, 384), and the shift of
  // 10 is then added to x.
  EXPECT_NEAR(x, 522, 1e-3);
  EXPECT_NEAR(y, 284, 1e-3);
}

TEST(GfxFormats, RanksAndVertexSizes) {
  using platform::DisplayFormat;
  EXPECT_EQ(vorn::RankDisplayFormat(DisplayFormat::A8R8G8B8), 5);
  EXPECT_EQ(vorn::RankDisplayFormat(DisplayFormat::X8R8G8B8), 4);
  EXPECT_EQ(vorn::RankDisplayFormat(DisplayFormat::R5G6B5), 1);
  EXPECT_EQ(vorn::RankDisplayFormat(DisplayFormat::Unknown), 0);

  struct Case {
    unsigned fvf;
    // Offsets in bytes, with -1 for a part the format lacks. For 0x142 the position takes 12
    // bytes, the colour 4 and the pair 8: colour at 12, pair at 16, size 24. With two pairs, tex
    // is the offset of the first.
    int size, diffuse, tex;
  } cases[] = {
      {0x142, 24, 12, 16},  // xyz, diffuse, one pair: the 2-D vertex
      {0x112, 32, -1, 24},  // xyz, normal, one pair
      {0x002, 12, -1, -1},
      {0x152, 36, 24, 28},  // xyz, normal, diffuse, one pair
      {0x244, 36, 16, 20},  // xyzrhw, diffuse, two pairs
      {0x000, 0, -1, -1},   // no position
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vorn::FvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    const platform::VertexLayout l = vorn::FvfLayout(c.fvf);
    EXPECT_EQ(l.diffuse, c.diffuse) << std::hex << c.fvf;
    EXPECT_EQ(l.texCoord, c.tex) << std::hex << c.fvf;
  }
}

// Leftover vertices are dropped: kind 5 uses three per primitive, so 10 give 3; kind 1 uses two,
// so 5 give 2. Kind 0 uses one. Kind 2 yields n - 1, kinds 3 and 4 yield n - 2. Too few vertices
// for one primitive, or a kind outside 0 to 5, is refused.
TEST(GfxFormats, RawPrimitiveCounts) {
  struct Case {
    int kind, n;
    bool draws;
    int count;
  } cases[] = {
      {5, 10, true, 3}, {1, 5, true, 2}, {0, 4, true, 4}, {2, 4, true, 3}, {3, 5, true, 3}, {4, 5, true, 3},
      {2, 1, false, 0}, {3, 2, false, 0}, {4, 0, false, 0}, {5, 2, false, 0}, {6, 9, false, 0}, {-1, 9, false, 0},
  };
  for (const Case& c : cases) {
    platform::Primitive type;
    int count = 0;
    EXPECT_EQ(vorn::RawPrimitive(c.kind, c.n, &type, &count), c.draws) << c.kind << " " << c.n;
    // After a refusal only the return value counts, so the count is not looked at.
    if (c.draws) {
      EXPECT_EQ(count, c.count);
    }
  }
}
