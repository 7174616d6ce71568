/*
 * Checks how a sprite turns its texture rect, hot spot, flips, colours and depths into a quad, and
 * who frees its texture. Setters change the sprite's stored quad, which most tests read directly;
 * draws hand positioned quads to the fake engine, where they are collected. A sprite built from a
 * texture pointer works with a texture made elsewhere, while one built from a file name owns what
 * it loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/draw/sprite.h"
#include "support/fake_engine.h"

namespace {

// A sprite on the fake engine showing rect (x, y, w, h) of texture t.
std::unique_ptr<vornSprite> MakeSprite(FakeEngine&, vornTexture* t, float x, float y, float w, float h) {
  return std::make_unique<vornSprite>(t, x, y, w, h);
}

struct UV {
  float u, v;
};

// Corners run top-left, top-right, bottom-right, bottom-left, so a mirrored sprite has its u or v
// values swapped rather than its corners.
void ExpectUV(const vornQuad& q, const UV (&uv)[4]) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.v[i].u, uv[i].u) << "corner " << i;
    EXPECT_FLOAT_EQ(q.v[i].v, uv[i].v) << "corner " << i;
  }
}

class SpriteTest : public ::testing::Test {
 protected:
  FakeEngine fake;
  FakeEngineScope scope{&fake};
  // The initializer uses fake, so this member has to stay below it.
  vornTexture* tex = fake.AddTexture(128, 64);
};

TEST_F(SpriteTest, DrawTransformedScalesAndTurnsClockwiseAboutTheHotSpot) {
  auto s = MakeSprite(fake, tex, 0, 0, 10, 20);
  s->hotX = 5;
  // The hot spot scales too: left is 50 - 5 x 2 = 40, right 40 + 10 x 2 = 60, bottom 60 + 20 x 2 =
  // 100.
  s->DrawTransformed(50, 60, 0.0f, 2.0f, 0.0f);  // sy 0 takes sx
  s->DrawTransformed(50, 60, 1.5707964f, 1.0f, 1.0f);
  // The four numbers are two opposite corners, not a position and a size.
  s->DrawStretched(1, 2, 3, 4);
  ASSERT_EQ(fake.quads.size(), 3u);
  const vornQuad& a = fake.quads[0];
  EXPECT_EQ(a.v[0].x, 40);
  EXPECT_EQ(a.v[0].y, 60);
  EXPECT_EQ(a.v[2].x, 60);
  EXPECT_EQ(a.v[2].y, 100);
  // A quarter turn clockwise: the top-right corner (5, 0) from the hot spot
  // swings to below it.
  const vornQuad& b = fake.quads[1];
  EXPECT_NEAR(b.v[1].x, 50, 1e-4);
  EXPECT_NEAR(b.v[1].y, 65, 1e-4);
  EXPECT_NEAR(b.v[3].x, 30, 1e-4);  // bottom-left (-5, 20)
  EXPECT_NEAR(b.v[3].y, 55, 1e-4);
  const vornQuad& c = fake.quads[2];
  EXPECT_EQ(c.v[0].x, 1);
  EXPECT_EQ(c.v[0].y, 2);
  EXPECT_EQ(c.v[2].x, 3);
  EXPECT_EQ(c.v[2].y, 4);
}

TEST_F(SpriteTest, SetFlipMirrorsTexelsAndTheHotSpotConsistently) {
  // Each step is one SetFlip call; moves is its third argument, which makes the hot spot mirror
  // with the image. The flips are absolute states, not toggles, so repeating a call must not
  // mirror anything back.
  struct Step {
    bool fx, fy, moves;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool flipX, flipY;
    float hotX, hotY;
  } cases[] = {
      {"x without hot spot", {{true, false, false}}, true, false, 10, 4},
      {"x twice changes once", {{true, false, false}, {true, false, false}}, true, false, 10, 4},
      {"x moving the hot spot", {{true, false, true}}, true, false, 54, 4},
      {"kept hot-spot flag mirrors once", {{true, false, true}, {true, false, true}}, true, false, 54, 4},
      {"round trip restores", {{true, true, true}, {false, false, false}}, false, false, 10, 4},
      {"y after x", {{true, false, true}, {false, true, true}}, false, true, 10, 28},
      {"flag turned on later", {{true, false, false}, {true, false, true}}, true, false, 54, 4},
  };
  // In the 64 x 32 rect a mirrored hot spot is 64 - 10 = 54 or 32 - 4 = 28. "y after x" shows that
  // dropping the x flip brings hotX back to 10 while hotY mirrors.
  for (const Case& c : cases) {
    auto s = MakeSprite(fake, tex, 0, 0, 64, 32);
    s->hotX = 10;
    s->hotY = 4;
    for (const Step& st : c.steps) s->SetFlip(st.fx, st.fy, st.moves);
    EXPECT_EQ(s->flipX, c.flipX) << c.what;
    EXPECT_EQ(s->flipY, c.flipY) << c.what;
    EXPECT_EQ(s->hotX, c.hotX) << c.what;
    EXPECT_EQ(s->hotY, c.hotY) << c.what;
    // The rect covers half of the 128 x 64 texture each way, so the edges lie at 0 and 0.5 and
    // trade places when flipped.
    const float l = c.flipX ? 0.5f : 0.0f, r = c.flipX ? 0.0f : 0.5f;
    const float t = c.flipY ? 0.5f : 0.0f, b = c.flipY ? 0.0f : 0.5f;
    SCOPED_TRACE(c.what);
    ExpectUV(s->quad, {{l, t}, {r, t}, {r, b}, {l, b}});
  }
}

TEST_F(SpriteTest, SetTextureRectKeepsTheMirrorAndTheHotSpot) {
  auto s = MakeSprite(fake, tex, 0, 0, 64, 32);
  s->hotX = 3;
  s->SetFlip(true, false, false);
  // With the last argument false the zero width and height are ignored. The rect then spans x 64
  // to 128, and u still runs from 1 down to 0.5 because the flip is kept.
  s->SetTextureRect(64, 32, 0, 0, false);  // size kept
  EXPECT_EQ(s->texW, 64);
  EXPECT_EQ(s->hotX, 3);
  ExpectUV(s->quad, {{1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {1, 1}});
}

TEST_F(SpriteTest, SetTextureRescalesToKeepTheSameTexels) {
  auto s = MakeSprite(fake, tex, 32, 16, 32, 16);
  s->SetFlip(false, true, false);
  s->SetTexture(fake.AddTexture(256, 128));
  // The rect keeps its texels: 32 / 256 = 0.125 to 64 / 256 = 0.25 across, and the same values
  // down, swapped by the y flip.
  ExpectUV(s->quad, {{0.125f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.125f}, {0.125f, 0.125f}});
  s->SetTexture(nullptr);  // no texture: 1 x 1, texel units
  EXPECT_EQ(s->quad.tex, nullptr);
  EXPECT_FLOAT_EQ(s->quad.v[1].u, 64);
}

TEST_F(SpriteTest, NoTextureMeansOneByOneAndAnUntexturedQuad) {
  // A pointer of -1 counts as no texture, just like null, and must not be followed.
  vornTexture* minusOne = reinterpret_cast<vornTexture*>(intptr_t{-1});
  auto s = MakeSprite(fake, minusOne, 0, 0, 4, 2);
  EXPECT_EQ(s->texWidth, 1);
  EXPECT_EQ(s->texHeight, 1);
  s->Draw(0, 0);
  ASSERT_EQ(fake.quads.size(), 1u);
  EXPECT_EQ(fake.quads[0].tex, nullptr);
  EXPECT_EQ(fake.quads[0].v[2].u, 4);
}

TEST_F(SpriteTest, ColorAndDepthPerCorner) {
  auto s = MakeSprite(fake, tex, 0, 0, 8, 8);
  // Corner -1 means all four; a later call for one corner overrides only that one.
  s->SetColor(0x80FF0000u, -1);
  s->SetColor(0x11223344u, 2);
  s->SetColor(0xDEADBEEFu, 4);  // no such corner
  s->SetZOrder(0.25f, -1);
  s->SetZOrder(0.75f, 0);
  const uint32_t colors[4] = {0x80FF0000u, 0x80FF0000u, 0x11223344u, 0x80FF0000u};
  const float zs[4] = {0.75f, 0.25f, 0.25f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s->quad.v[i].color, colors[i]);
    EXPECT_EQ(s->quad.v[i].z, zs[i]);
  }
}

TEST_F(SpriteTest, OnlyTheOwnerFreesTheTextureOnce) {
  fake.AddTextureFile("image\\particles.png", 128, 64);
  auto owner = std::make_unique<vornSprite>("image\\particles.png", 32.0f, 32.0f, 32.0f, 32.0f);
  ASSERT_TRUE(owner->ownsTexture);
  // Hides the fixture's tex: from here on the name means the loaded texture.
  vornTexture* tex = owner->GetTexture();
  ASSERT_NE(tex, nullptr);
  EXPECT_FLOAT_EQ(owner->quad.v[2].u, 0.5f);
  // A file that does not load gives a sprite without texture that owns nothing.
  vornSprite missing("image\\none.png", 0.0f, 0.0f, 8.0f, 8.0f);
  EXPECT_FALSE(missing.ownsTexture);
  EXPECT_EQ(missing.texWidth, 1);
  {
    vornSprite copy(*owner);
    // A copy shares the texture without owning it, so its end at the close of this block frees
    // nothing.
    EXPECT_FALSE(copy.ownsTexture);
    EXPECT_EQ(copy.GetTexture(), tex);
    copy.SetColor(0, -1);  // the copy is its own
    EXPECT_EQ(owner->quad.v[0].color, 0xFFFFFFFFu);
  }
  EXPECT_TRUE(fake.freedTextures.empty());
  owner.reset();
  ASSERT_EQ(fake.freedTextures.size(), 1u);
  EXPECT_EQ(fake.freedTextures[0], tex);
}

}  // namespace
