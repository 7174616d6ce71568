// The engine drawing through the OpenGL device, read back pixel by pixel
// (Xvfb and Mesa's software rasteriser).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/raw_device.h"
#include "platform/window.h"
#include "support/gl_engine.h"

namespace {

// Draws through the engine on a real OpenGL device and compares the pixels read back with
// worked-out colours. Every test starts its own GlEngine at a chosen size, draws between
// BeginScene and EndScene, and only then calls Read and looks pixels up with At, as red, green and
// blue without alpha. Quad builds a one-colour rectangle with the whole texture stretched over it,
// and Solid makes a texture from given pixels. Coordinates are units of a 1024 x 768 virtual
// screen, scaled to fit the window unless a clip rectangle or a render target is in use.
vornQuad Quad(float x0, float y0, float x1, float y1, uint32_t color, vornTexture* tex = nullptr,
              uint32_t blend = ALPHABLEND, float z = 0.5f) {
  vornQuad q{};
  q.v[0] = {x0, y0, z, color, 0, 0};
  q.v[1] = {x1, y0, z, color, 1, 0};
  q.v[2] = {x1, y1, z, color, 1, 1};
  q.v[3] = {x0, y1, z, color, 0, 1};
  q.tex = tex;
  q.blend = blend;
  return q;
}

// Expects w * h pixels, row after row, and copies them in one block, so the locked rows must lie
// together without padding. Gives null when the texture cannot be made or locked, which callers
// check before drawing.
vornTexture* Solid(VORN_Impl* v, int w, int h, const std::vector<uint32_t>& pixels) {
  vornTexture* t = v->CreateTexture(w, h);
  if (!t) return nullptr;
  uint32_t* p = v->LockTexture(t, false, 0, 0, 0, 0);
  if (!p) return nullptr;
  std::memcpy(p, pixels.data(), pixels.size() * 4);
  v->UnlockTexture(t);
  return t;
}

}  // namespace

TEST(GlDevice, AUnitQuadLightsExactlyTheFirstPixel) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0xFF000000);
  const vornQuad q = Quad(0, 0, 1, 1, 0xFFFFFFFF);
  g.vorn->DrawQuad(&q);
  g.vorn->EndScene();
  const auto px = g.Read();
  ASSERT_EQ(g.width, 1024);
  EXPECT_EQ(g.At(px, 0, 0), 0xFFFFFFu);
  // The neighbours to the right, below and diagonally must stay black, which catches a quad that
  // is shifted or grown by a pixel.
  EXPECT_EQ(g.At(px, 1, 0), 0u);
  EXPECT_EQ(g.At(px, 0, 1), 0u);
  EXPECT_EQ(g.At(px, 1, 1), 0u);
}

TEST(GlDevice, OneToOneTexturesLandOnTheirPixels) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  std::vector<uint32_t> texels(16);
  // Every texel gets its own colour, so a swapped row, column or channel shows up. Texel 1, for
  // example, is red 16, green 239 and blue 5.
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(255 - i * 16) << 8 | uint32_t(i * 5);
  vornTexture* t = Solid(g.vorn, 4, 4, texels);
  ASSERT_NE(t, nullptr);
  // At one texel to a pixel the samples fall on texel centres, so linear filtering must give the
  // very same colours as none.
  for (bool linear : {false, true}) {
    g.vorn->SetState(VORN_LINEARFILTER, linear);
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0);
    const vornQuad q = Quad(10, 20, 14, 24, 0xFFFFFFFF, t);
    g.vorn->DrawQuad(&q);
    g.vorn->EndScene();
    const auto px = g.Read();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(g.At(px, 10 + x, 20 + y), texels[y * 4 + x] & 0xFFFFFF) << x << "," << y << " linear " << linear;
    // The quad covers columns 10 to 13; 9 and 14 are the first ones outside it.
    EXPECT_EQ(g.At(px, 9, 20), 0u);
    EXPECT_EQ(g.At(px, 14, 23), 0u);
  }
}

TEST(GlDevice, LetterboxBarsAreBlackAndSideBarsStay) {
  {
    GlEngine g;
    // The scale is 1280 / 1024 = 1.25, so 768 units take 960 rows and leave (1024 - 960) / 2 = 32
    // rows above and below. The picture is rows 32 to 991, and the bars must be black although the
    // clear is red.
    START_OR_SKIP(g, 1280, 1024);
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFFFF0000);
    const vornQuad q = Quad(0, 0, 1024, 768, 0xFF00FF00);
    g.vorn->DrawQuad(&q);
    g.vorn->EndScene();
    const auto px = g.Read();
    for (int y : {0, 31, 992, 1023}) EXPECT_EQ(g.At(px, 640, y), 0u) << y;
    for (int y : {32, 500, 991}) EXPECT_EQ(g.At(px, 640, y), 0x00FF00u) << y;
  }
  {
    GlEngine g;
    // Here the height sets the scale: 1080 / 768 = 1.40625. The picture is 1440 pixels wide, which
    // leaves (1920 - 1440) / 2 = 240 columns on either side.
    START_OR_SKIP(g, 1920, 1080);
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFFFF0000);
    const vornQuad q = Quad(0, 0, 10, 10, 0xFFFFFFFF);
    g.vorn->DrawQuad(&q);
    g.vorn->EndScene();
    const auto px = g.Read();
    EXPECT_EQ(g.At(px, 239, 5), 0xFF0000u);  // the side bar keeps the clear
    EXPECT_EQ(g.At(px, 240, 5), 0xFFFFFFu);
    EXPECT_EQ(g.At(px, 253, 5), 0xFFFFFFu);  // 10 x 1.40625 = 14 pixels
    EXPECT_EQ(g.At(px, 254, 5), 0xFF0000u);
  }
}

TEST(GlDevice, BlendModesAndColourAdd) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  vornTexture* grey40 = Solid(g.vorn, 1, 1, {0xFF404040});
  vornTexture* greyC0 = Solid(g.vorn, 1, 1, {0xFFC0C0C0});
  ASSERT_TRUE(grey40 && greyC0);
  g.vorn->SetDepthTest(false);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0xFF202020);
  // The quads lie side by side, so each one blends with the clear colour 0x20 alone and can be
  // read at its own middle column.
  const vornQuad quads[] = {
      Quad(0, 0, 10, 10, 0x80FFFFFF, nullptr, ALPHABLEND),     // half white over 0x20
      Quad(10, 0, 20, 10, 0x80FFFFFF, nullptr, 0),             // adds half of white
      Quad(20, 0, 30, 10, 0xFF404040, grey40, ALPHABLEND | COLORADD),
      Quad(30, 0, 40, 10, 0xFFC0C0C0, greyC0, ALPHABLEND | COLORADD),  // saturates
      Quad(40, 0, 50, 10, 0xFF808080, greyC0, ALPHABLEND),             // modulates
  };
  for (const vornQuad& q : quads) g.vorn->DrawQuad(&q);
  g.vorn->EndScene();
  const auto px = g.Read();
  auto red = [&](int x) { return static_cast<int>((g.At(px, x, 5) >> 16) & 0xFF); };
  // Half white over 0x20 gives 32 + 223 / 2, about 143, while adding half white gives 32 + 128 =
  // 160. The tolerance of 2 leaves room for rounding in the blend.
  EXPECT_NEAR(red(5), 0x20 + (255 - 0x20) / 2, 2);
  EXPECT_NEAR(red(15), 0x20 + 128, 2);
  // COLORADD sums texture and vertex colour: 0x40 + 0x40 = 0x80. For the next quad 0xC0 + 0xC0
  // passes 255 and must stop at 0xFF, not wrap round.
  EXPECT_EQ(g.At(px, 25, 5), 0x808080u);
  EXPECT_EQ(g.At(px, 35, 5), 0xFFFFFFu);
  // Without COLORADD the two are multiplied: 192 * 128 / 255 is about 96.
  EXPECT_NEAR(red(45), 0xC0 * 0x80 / 255, 2);
}

TEST(GlDevice, AlphaTestAndEqualDepth) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  // Alpha 0 in the texel makes the product with an opaque vertex colour 0 as well, so the alpha
  // test has something to drop.
  vornTexture* clear = Solid(g.vorn, 1, 1, {0x00FFFFFF});
  ASSERT_NE(clear, nullptr);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0);
  // A fully transparent quad in front, writing depth, hides nothing.
  const vornQuad front = Quad(0, 0, 10, 10, 0xFFFFFFFF, clear, ALPHABLEND | ZWRITE, 100);
  // Smaller z is nearer. This farther quad shows only if the dropped pixels of the one in front
  // wrote no depth.
  const vornQuad behind = Quad(0, 0, 10, 10, 0xFF0000FF, nullptr, ALPHABLEND | ZWRITE, 900);
  // At equal depth the later quad wins.
  const vornQuad first = Quad(20, 0, 30, 10, 0xFFFF0000, nullptr, ALPHABLEND | ZWRITE, 500);
  const vornQuad second = Quad(20, 0, 30, 10, 0xFF00FF00, nullptr, ALPHABLEND | ZWRITE, 500);
  // A nearer quad really does hide a farther one drawn later.
  const vornQuad near = Quad(40, 0, 50, 10, 0xFFFF0000, nullptr, ALPHABLEND | ZWRITE, 100);
  const vornQuad far = Quad(40, 0, 50, 10, 0xFF00FF00, nullptr, ALPHABLEND | ZWRITE, 900);
  // The order is part of the test: in each pair the second quad has to win or lose against depth
  // already written by the first.
  for (const vornQuad* q : {&front, &behind, &first, &second, &near, &far}) g.vorn->DrawQuad(q);
  g.vorn->EndScene();
  const auto px = g.Read();
  EXPECT_EQ(g.At(px, 5, 5), 0x0000FFu);
  EXPECT_EQ(g.At(px, 25, 5), 0x00FF00u);
  EXPECT_EQ(g.At(px, 45, 5), 0xFF0000u);
}

TEST(GlDevice, RenderTargetDrawnBackEqualsTheDirectDrawAndIsOpaque) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  // Without filtering, the full-size copy further down takes exactly one texel for each pixel.
  g.vorn->SetState(VORN_LINEARFILTER, 0);
  std::vector<uint32_t> texels(64);
  for (int i = 0; i < 64; ++i) texels[i] = 0xFF000000u | uint32_t(i * 4) << 16 | uint32_t(i * 3) << 8 | 0x40;
  vornTexture* t = Solid(g.vorn, 8, 8, texels);
  vornTarget* target = g.vorn->CreateRenderTarget(1024, 768, false);
  ASSERT_TRUE(t && target);
  // The same drawing goes once to the back buffer and once to the target, so any difference comes
  // from the target or from the copy back.
  auto scene = [&] {
    g.vorn->ClearTarget(0xFF102030);
    const vornQuad a = Quad(100, 50, 108, 58, 0xFFFFFFFF, t);
    const vornQuad b = Quad(300, 200, 400, 260, 0x8000FF00);  // translucent
    g.vorn->DrawQuad(&a);
    g.vorn->DrawQuad(&b);
    // Through pixel centres: a line on a pixel edge may fall either way.
    g.vorn->DrawLine(10.5f, 700.5f, 500.5f, 700.5f, 0xFFFFFF00, 0.5f);
  };
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  scene();
  g.vorn->EndScene();
  const auto direct = g.Read();

  ASSERT_TRUE(g.vorn->BeginScene(target));
  scene();
  g.vorn->EndScene();
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  // Red is not the scene's background, so pixels the copy leaves uncovered or lets shine through
  // count as different.
  g.vorn->ClearTarget(0xFFFF0000);
  // Drawn with alpha blending over red: a captured frame must cover it whole.
  const vornQuad back = Quad(0, 0, 1024, 768, 0xFFFFFFFF, g.vorn->GetTargetTexture(target));
  g.vorn->DrawQuad(&back);
  g.vorn->EndScene();
  const auto captured = g.Read();
  ASSERT_EQ(direct.size(), captured.size());
  size_t differ = 0;
  // Alpha is masked out; only the visible colour has to agree.
  for (size_t i = 0; i < direct.size(); ++i) differ += (direct[i] & 0xFFFFFF) != (captured[i] & 0xFFFFFF);
  EXPECT_EQ(differ, 0u);
  // A point inside the translucent quad, where a wrong alpha in the target would show; a failure
  // here prints both colours.
  EXPECT_EQ(g.At(captured, 350, 230), g.At(direct, 350, 230));
}

TEST(GlDevice, LockedPixelsAndTheWorldTransformShowUp) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  vornTexture* t = g.vorn->CreateTexture(2, 1);
  ASSERT_NE(t, nullptr);
  uint32_t* p = g.vorn->LockTexture(t, false, 0, 0, 0, 0);
  ASSERT_NE(p, nullptr);
  p[0] = 0xFFFF0000;
  p[1] = 0xFF0000FF;
  g.vorn->UnlockTexture(t);
  g.vorn->SetState(VORN_LINEARFILTER, 0);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0);
  const vornQuad q = Quad(0, 0, 2, 1, 0xFFFFFFFF, t);
  g.vorn->DrawQuad(&q);
  // Draws the first quad before the matrix changes. Left in the batch, it would be drawn with the
  // shift too, and pixels 0 and 1 would stay black.
  g.vorn->FlushBatch(false);
  // The translation sits in the last row, so x grows by 10 and the two texels land on columns 10
  // and 11.
  const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  g.vorn->GetD3DDevice()->SetWorldTransform(shift);
  g.vorn->DrawQuad(&q);  // same state: batched, drawn with the shift at the flush
  g.vorn->EndScene();
  const auto px = g.Read();
  EXPECT_EQ(g.At(px, 0, 0), 0xFF0000u);
  EXPECT_EQ(g.At(px, 1, 0), 0x0000FFu);
  EXPECT_EQ(g.At(px, 10, 0), 0xFF0000u);
  EXPECT_EQ(g.At(px, 11, 0), 0x0000FFu);
  EXPECT_EQ(g.At(px, 5, 0), 0u);
}

TEST(GlDevice, ClipRectDrawsInPixelsInsideIt) {
  GlEngine g;
  START_OR_SKIP(g, 1280, 1024);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0);
  // Covers columns 100 to 149 and rows 200 to 239; the checks below probe both sides of these
  // edges.
  g.vorn->SetClipRect(100, 200, 50, 40);
  g.vorn->ClearTarget(0xFF0000FF);  // only the clip rectangle
  // With the usual 1.25 scale, x = 140 would land on column 175, outside the rectangle, so a white
  // pixel at 140 proves that no scaling took place. The far corner runs well past the rectangle to
  // test the cut.
  const vornQuad q = Quad(140, 230, 1000, 1000, 0xFFFFFFFF, nullptr, ALPHABLEND, 0.5f);
  g.vorn->DrawQuad(&q);
  g.vorn->EndScene();
  const auto px = g.Read();
  EXPECT_EQ(g.At(px, 99, 210), 0u);
  EXPECT_EQ(g.At(px, 100, 200), 0x0000FFu);
  EXPECT_EQ(g.At(px, 140, 230), 0xFFFFFFu);  // pixel coordinates, no screen fit
  EXPECT_EQ(g.At(px, 149, 239), 0xFFFFFFu);
  EXPECT_EQ(g.At(px, 150, 239), 0u);
  EXPECT_EQ(g.At(px, 149, 240), 0u);
}

TEST(GlDevice, CompressedTexturesDrawWhenTheDriverHasThem) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  // One DXT1 block: colour 0 pure red (565), every texel index 0.
  std::vector<uint8_t> dds(128 + 8, 0);
  // Pairs of byte offset and value for the 128-byte header; the rest stays zero. The loop below
  // stores each value lowest byte first, so 0x1007 at offset 8 becomes 07 10 00 00.
  const uint32_t fields[][2] = {{4, 124}, {8, 0x1007}, {12, 4}, {16, 4}, {76, 32}, {80, 4}, {84, 0x31545844}};
  std::memcpy(dds.data(), "DDS ", 4);
  for (const auto& f : fields)
    for (int i = 0; i < 4; ++i) dds[f[0] + i] = uint8_t(f[1] >> (8 * i));
  // Colour 0 is 0xF800, again low byte first: all five red bits set, no green or blue. The zero
  // bytes after it make every texel pick this colour.
  dds[128] = 0x00;
  dds[129] = 0xF8;
  vornTexture* t = g.vorn->LoadTexture(reinterpret_cast<const char*>(dds.data()), static_cast<int>(dds.size()), false);
  if (!t) GTEST_SKIP() << "no S3TC in this driver";
  // A compressed texture has no plain 32-bit pixels to hand out, so the lock must give null.
  EXPECT_EQ(g.vorn->LockTexture(t, true, 0, 0, 0, 0), nullptr);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0);
  const vornQuad q = Quad(0, 0, 4, 4, 0xFFFFFFFF, t);
  g.vorn->DrawQuad(&q);
  g.vorn->EndScene();
  EXPECT_EQ(g.At(g.Read(), 2, 2), 0xFF0000u);
}

TEST(GlDevice, FullScreenSwitchResetsOntoTheWindowsRealSize) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  // Made before the switch, so that the reset has a target to make again.
  vornTarget* t = g.vorn->CreateRenderTarget(64, 64, false);
  ASSERT_NE(t, nullptr);
  g.vorn->SetState(VORN_FULLSCREEN, 1);
  // The desktop's size where the window system carries full screen out;
  // the window's own where it does not (no window manager).
  int rw = 0, rh = 0;
  g.vorn->Window()->GetDrawableSize(&rw, &rh);
  int w = 0, h = 0;
  // The back buffer must follow the size the window really has, whether or not full screen was
  // carried out.
  g.vorn->Graphics().Device()->GetBackBufferSize(&w, &h);
  EXPECT_EQ(w, rw);
  EXPECT_EQ(h, rh);
  EXPECT_NE(t->texture->gpu, nullptr);  // made again
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0);
  const vornQuad q = Quad(0, 0, 1024, 768, 0xFF00FF00);
  g.vorn->DrawQuad(&q);
  g.vorn->EndScene();
  auto px = g.Read();
  EXPECT_EQ(g.width, rw);
  // The middle of the picture lies clear of any bars, so this holds for whatever size the window
  // got.
  EXPECT_EQ(g.At(px, rw / 2, rh / 2), 0x00FF00u);
  g.vorn->SetState(VORN_FULLSCREEN, 0);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(0xFF0000FF);
  g.vorn->EndScene();
  px = g.Read();
  EXPECT_EQ(g.width, 1024);
  // The last pixel of the last row shows that the buffer is back to the full 1024 x 768.
  EXPECT_EQ(g.At(px, 1023, 767), 0x0000FFu);
}
