// Edges that fall exactly on pixel centres: a centre on a top or left edge
// is in, on a bottom or right edge out, on the window's back buffer as on a
// render target, at the screen's own size and scaled up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "support/gl_engine.h"

namespace {

vornQuad Quad(float x0, float y0, float x1, float y1, uint32_t color, vornTexture* tex = nullptr) {
  vornQuad q{};
  q.v[0] = {x0, y0, 0.5f, color, 0, 0};
  q.v[1] = {x1, y0, 0.5f, color, 1, 0};
  q.v[2] = {x1, y1, 0.5f, color, 1, 1};
  q.v[3] = {x0, y1, 0.5f, color, 0, 1};
  q.tex = tex;
  q.blend = ALPHABLEND;
  return q;
}

struct Box {
  float x0, y0, x1, y1;       // virtual units
  int left, top, right, bottom;  // the pixels it must cover, inclusive
};

struct Size {
  int w, h;
  std::vector<Box> boxes;
};

const Size kSizes[] = {
    // One to one: the half-pixel shift puts every .5 edge on a centre.
    {1024, 768, {{0.5f, 0.5f, 1.5f, 1.5f, 0, 0, 0, 0}, {3.5f, 7.5f, 6.5f, 9.5f, 3, 7, 5, 8}}},
    // 1.25 pixels a unit, 32-pixel bars above and below: unit 10 starts on
    // the centre of column 12 and row 44; units 2 and 6 put both edges on
    // centres (columns 2 and 7, rows 34 and 39).
    {1280, 1024, {{10, 10, 13, 12, 12, 44, 15, 46}, {2, 2, 6, 6, 2, 34, 6, 38}}},
};

// Every pixel that differs from black, as the smallest box holding them, and
// how many pixels are lit in all.
struct Lit {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Lit LitBox(const GlEngine& g, const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
  Lit l;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (g.At(px, x, y) == 0) continue;
      l.left = std::min(l.left, x);
      l.top = std::min(l.top, y);
      l.right = std::max(l.right, x);
      l.bottom = std::max(l.bottom, y);
      ++l.count;
    }
  return l;
}

void DrawBox(VORN_Impl* v, const Box& b) {
  v->ClearTarget(0xFF000000);
  const vornQuad q = Quad(b.x0, b.y0, b.x1, b.y1, 0xFFFFFFFF);
  v->DrawQuad(&q);
}

void ExpectCovers(const GlEngine& g, const std::vector<uint32_t>& px, const Box& b, const std::string& where) {
  // Only the box's neighbourhood: far away there is nothing to see.
  const Lit l = LitBox(g, px, 0, 0, 64, 64);
  EXPECT_EQ(l.left, b.left) << where;
  EXPECT_EQ(l.top, b.top) << where;
  EXPECT_EQ(l.right, b.right) << where;
  EXPECT_EQ(l.bottom, b.bottom) << where;
  EXPECT_EQ(l.count, (b.right - b.left + 1) * (b.bottom - b.top + 1)) << where;
}

TEST(GlPixelRules, EdgesOnPixelCentresResolveAlikeOnTheBackBufferAndOnTargets) {
  for (const Size& s : kSizes) {
    GlEngine g;
    START_OR_SKIP(g, s.w, s.h);
    vornTarget* target = g.vorn->CreateRenderTarget(s.w, s.h, false);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->width, s.w);
    ASSERT_EQ(target->height, s.h);
    g.vorn->SetState(VORN_LINEARFILTER, 0);
    const auto where = [&s](const Box& b, const char* surface) {
      return std::to_string(s.w) + "x" + std::to_string(s.h) + " box at (" + std::to_string(b.x0) + ", " +
             std::to_string(b.y0) + ") on " + surface;
    };
    for (const Box& b : s.boxes) {
      ASSERT_TRUE(g.vorn->BeginScene(nullptr));
      DrawBox(g.vorn, b);
      g.vorn->EndScene();
      ExpectCovers(g, g.Read(), b, where(b, "the back buffer"));
    }
    // The same boxes into a target, copied 1:1 in pixel coordinates onto
    // the back buffer to be read.
    for (const Box& b : s.boxes) {
      ASSERT_TRUE(g.vorn->BeginScene(target));
      DrawBox(g.vorn, b);
      g.vorn->EndScene();
      ASSERT_TRUE(g.vorn->BeginScene(nullptr));
      g.vorn->SetClipRect(0, 0, s.w, s.h);
      g.vorn->ClearTarget(0xFF000000);
      const vornQuad copy = Quad(0, 0, static_cast<float>(s.w), static_cast<float>(s.h), 0xFFFFFFFF,
                                 g.vorn->GetTargetTexture(target));
      g.vorn->DrawQuad(&copy);
      g.vorn->EndScene();
      ExpectCovers(g, g.Read(), b, where(b, "a target"));
    }
  }
}

}  // namespace
