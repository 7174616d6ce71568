// The drawing toolkit on the real engine over the recording device: images
// and fonts read through the packs, decoded and made into device textures,
// and the quads as the device is asked to draw them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/sprite.h"
#include "support/recording_engine.h"
#include "toolkit_fixture.h"

using platform::headless::RecordedDraw;
using namespace toolkit_test;

namespace {

struct Corner {
  float x, y, u, v;
};

class ToolkitOnDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFiles(dir.path());
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.vorn->AddPack(dir.str().c_str(), false));
  }
  void TearDown() override { e.vorn->DropPack(dir.str().c_str()); }

  void Begin() {
    ASSERT_TRUE(e.vorn->BeginScene(nullptr));
    e.device()->ClearLog();
  }
  // The draws of the scene, each as its vertices.
  std::vector<std::vector<vornVertex>> End() {
    e.vorn->EndScene();
    std::vector<std::vector<vornVertex>> out;
    for (const RecordedDraw& d : e.device()->draws) {
      std::vector<vornVertex> v(d.vertices.size() / sizeof(vornVertex));
      std::memcpy(v.data(), d.vertices.data(), v.size() * sizeof(vornVertex));
      out.push_back(v);
    }
    return out;
  }
  const RecordedDraw& Draw(size_t i) { return e.device()->draws.at(i); }

  static void ExpectQuad(const vornVertex* v, const Corner (&c)[4], uint32_t color, float z) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(v[i].x, c[i].x);
      EXPECT_FLOAT_EQ(v[i].y, c[i].y);
      EXPECT_FLOAT_EQ(v[i].u, c[i].u);
      EXPECT_FLOAT_EQ(v[i].v, c[i].v);
      EXPECT_EQ(v[i].color, color);
      EXPECT_EQ(v[i].z, z);
    }
  }

  pack_test::TempDir dir;
  RecordingEngine e;
};

TEST_F(ToolkitOnDevice, ASpriteAndItsMirroredCopyDrawWithTheirImageAndFlags) {
  const int texturesBefore = e.device()->liveTextures;
  {
    vornSprite sprite("image\\sheet.png", 0, 0, 8, 8);
    ASSERT_TRUE(sprite.ownsTexture);
    ASSERT_NE(sprite.GetTexture(), nullptr);
    platform::Texture* gpu = sprite.GetTexture()->gpu;
    ASSERT_NE(gpu, nullptr);
    // The image as decoded: its exact size and its pixels.
    EXPECT_EQ(gpu->width, kSheetW);
    EXPECT_EQ(gpu->height, kSheetH);
    EXPECT_EQ(gpu->pixels, Pixels(kSheetW, kSheetH, SheetPixel));
    EXPECT_EQ(sprite.texWidth, kSheetW);
    EXPECT_EQ(e.device()->liveTextures, texturesBefore + 1);

    sprite.hotX = 2;
    sprite.hotY = 3;
    vornSprite mirrored(sprite);
    mirrored.SetFlip(true, false, true);  // the hot spot mirrors too: 8 - 2
    mirrored.SetColor(0x80FFFFFFu, -1);
    mirrored.SetZOrder(0.25f, -1);
    mirrored.quad.blend = ALPHABLEND | COLORADD | ZWRITE;

    Begin();
    sprite.Draw(100, 50);
    mirrored.Draw(200, 50);
    const auto draws = End();
    ASSERT_EQ(draws.size(), 2u);  // the flags differ: one draw each
    ASSERT_EQ(draws[0].size(), 4u);
    ASSERT_EQ(draws[1].size(), 4u);
    ExpectQuad(draws[0].data(), {{98, 47, 0, 0}, {106, 47, 0.5f, 0}, {106, 55, 0.5f, 1}, {98, 55, 0, 1}},
               0xFFFFFFFFu, 0.5f);
    ExpectQuad(draws[1].data(), {{194, 47, 0.5f, 0}, {202, 47, 0, 0}, {202, 55, 0, 1}, {194, 55, 0.5f, 1}},
               0x80FFFFFFu, 0.25f);
    for (size_t i : {0u, 1u}) {
      EXPECT_EQ(Draw(i).state.texture, gpu) << i;
      EXPECT_EQ(Draw(i).source, RecordedDraw::Source::StreamQuads) << i;
      EXPECT_TRUE(Draw(i).state.inverseSourceAlpha) << i;
    }
    EXPECT_FALSE(Draw(0).state.colorAdd);
    EXPECT_TRUE(Draw(1).state.colorAdd);
    EXPECT_TRUE(Draw(1).state.depthWrite);
  }
  // Only the owner gave the texture back, once.
  EXPECT_EQ(e.device()->liveTextures, texturesBefore);
}

TEST_F(ToolkitOnDevice, AnAnimationFrameFollowsTheRowsOfTheLoadedImage) {
  vornTexture* sheet = e.vorn->LoadTexture("image\\sheet.png", 0, false);
  ASSERT_NE(sheet, nullptr);
  {
    // Frames of 4 x 4 from (8, 0): two on the first row, then on from the
    // image's left edge, one row lower.
    vornAnimation anim(sheet, 4, 10.0f, 8, 0, 4, 4);
    anim.quad.blend = 0;  // drawing adds
    anim.SetMode(VORN_ANIM_LOOP);
    anim.Play();
    Begin();
    anim.Draw(10, 20);
    anim.Update(0.1f);
    anim.Draw(10, 20);
    anim.Update(0.1f);
    anim.Draw(10, 20);
    const auto draws = End();
    ASSERT_EQ(draws.size(), 1u);  // one texture, one set of flags: one draw
    ASSERT_EQ(draws[0].size(), 12u);
    struct Frame {
      float x, y;
    } frames[] = {{8, 0}, {12, 0}, {0, 4}};
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(f);
      const float u0 = frames[f].x / kSheetW, u1 = (frames[f].x + 4) / kSheetW;
      const float v0 = frames[f].y / kSheetH, v1 = (frames[f].y + 4) / kSheetH;
      ExpectQuad(&draws[0][4 * f], {{10, 20, u0, v0}, {14, 20, u1, v0}, {14, 24, u1, v1}, {10, 24, u0, v1}},
                 0xFFFFFFFFu, 0.5f);
    }
    EXPECT_EQ(Draw(0).state.texture, sheet->gpu);
    EXPECT_FALSE(Draw(0).state.inverseSourceAlpha);
    EXPECT_FALSE(Draw(0).state.colorAdd);
  }
  e.vorn->FreeTexture(sheet);
}

TEST_F(ToolkitOnDevice, ALineOfTextIsOneDrawOfItsGlyphsOnThePage) {
  const int texturesBefore = e.device()->liveTextures;
  {
    vornBitmapFont font("font\\mini.fnt");
    ASSERT_NE(font.texture, nullptr);
    ASSERT_NE(font.texture->gpu, nullptr);
    EXPECT_EQ(font.texture->gpu->pixels, Pixels(8, 8, PagePixel));
    EXPECT_EQ(font.lineHeight, kGlyphH);
    font.scale = 2;
    font.SetColor(0xFF80C0FFu);
    font.SetZOrder(0.125f);
    font.SetBlend(ALPHABLEND | COLORADD);
    Begin();
    // "ABA" is 3 x 5 texels wide at scale 2: 30, so it starts at 85.
    font.DrawText(100, 40, VORN_ALIGN_CENTER, "AB?A");  // '?' has no glyph: skipped
    const auto draws = End();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].size(), 12u);
    const float left[3] = {85 + 2, 95 + 2, 105 + 2};
    const float u0[3] = {0, kGlyphBX / 8.0f, 0};
    for (int g = 0; g < 3; ++g) {
      SCOPED_TRACE(g);
      const float l = left[g], r = l + 2 * kGlyphW, ul = u0[g], ur = ul + kGlyphW / 8.0f, vb = kGlyphH / 8.0f;
      ExpectQuad(&draws[0][4 * g], {{l, 40, ul, 0}, {r, 40, ur, 0}, {r, 50, ur, vb}, {l, 50, ul, vb}}, 0xFF80C0FFu,
                 0.125f);
    }
    EXPECT_EQ(Draw(0).state.texture, font.texture->gpu);
    EXPECT_TRUE(Draw(0).state.colorAdd);
    EXPECT_TRUE(Draw(0).state.inverseSourceAlpha);
    EXPECT_EQ(e.device()->liveTextures, texturesBefore + 1);
  }
  EXPECT_EQ(e.device()->liveTextures, texturesBefore);
}

}  // namespace
