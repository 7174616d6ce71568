/*
 * These tests check how quads, lines and triangles gather in one batch and when the batch is
 * drawn. The fixture opens a screen scene on a recording device, the tests submit primitives
 * through the engine, and the device's log then shows the draw calls, the state each was made with
 * and the vertex bytes. A batch goes out when it is full, when the primitive kind, texture or
 * flags change, on FlushBatch and at the end of the scene. Clearing the log at the right moment
 * decides what a later count means.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "support/recording_engine.h"

using platform::Primitive;
using platform::headless::Call;
using platform::headless::RecordedDraw;

namespace {

vornQuad Quad(vornTexture* tex, uint32_t blend, float x = 0) {
  vornQuad q{};
  // Corners run (x, 0), (x+1, 0), (x+1, 1), (x, 1): the bool expressions add one unit to x for
  // corners 1 and 2 and set y to 1 for corners 2 and 3.
  for (int i = 0; i < 4; ++i) q.v[i] = {x + (i == 1 || i == 2), float(i >= 2), 0.5f, 0xFFFFFFFF, 0, 0};
  q.tex = tex;
  q.blend = blend;
  return q;
}

vornTriangle Triangle(vornTexture* tex, uint32_t blend) {
  // The vertices stay zero, because the tests that use this look only at counts, texture and
  // flags.
  vornTriangle t{};
  t.tex = tex;
  t.blend = blend;
  return t;
}

class GfxBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.Start());
    texA = e.vorn->CreateTexture(4, 4);
    texB = e.vorn->CreateTexture(8, 8);
    ASSERT_TRUE(e.vorn->BeginScene(nullptr));
    // Drops the calls made by start-up, texture creation and BeginScene, so counts in the tests
    // begin at zero.
    e.device()->ClearLog();
  }
  // Gives one entry per draw call in the order made, so a list such as {2500, 1} shows both where
  // the batch was cut and what was left over.
  std::vector<int> DrawSizes() {
    std::vector<int> sizes;
    for (const RecordedDraw& d : e.device()->draws) sizes.push_back(d.primitives);
    return sizes;
  }
  RecordingEngine e;
  vornTexture* texA = nullptr;
  vornTexture* texB = nullptr;
};

}  // namespace

TEST_F(GfxBatch, FlushesWhenFullAndWhenTheSceneEnds) {
  const vornQuad q = Quad(texA, ALPHABLEND);
  // One more than a full batch: the 2501st quad pushes out the first 2500 and then waits alone
  // until EndScene.
  for (int i = 0; i < 2501; ++i) e.vorn->DrawQuad(&q);
  EXPECT_EQ(DrawSizes(), (std::vector<int>{2500}));
  e.vorn->EndScene();
  EXPECT_EQ(DrawSizes(), (std::vector<int>{2500, 1}));
  EXPECT_EQ(e.device()->draws[0].source, RecordedDraw::Source::StreamQuads);
  EXPECT_EQ(e.device()->draws[0].state.texture, texA->gpu);
  EXPECT_FALSE(e.vorn->InScene());
  EXPECT_EQ(e.device()->Count(Call::Present), 1);

  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  e.device()->ClearLog();
  // The capacities match one store of 10000 vertices: 2500 quads of 4, 5000 lines of 2, 3333
  // triangles of 3. The last line is drawn when the first triangle changes the kind, and the last
  // triangle by EndScene.
  for (int i = 0; i < 5001; ++i) e.vorn->DrawLine(0, 0, 1, 1, 0xFFFFFFFF, 0);
  const vornTriangle t = Triangle(nullptr, ALPHABLEND);
  for (int i = 0; i < 3334; ++i) e.vorn->DrawTriangle(&t);
  e.vorn->EndScene();
  EXPECT_EQ(DrawSizes(), (std::vector<int>{5000, 1, 3333, 1}));
  EXPECT_EQ(e.device()->draws[0].kind, Primitive::LineList);
  EXPECT_EQ(e.device()->draws[2].kind, Primitive::TriangleList);
}

TEST_F(GfxBatch, ChangesOfTextureOrFlagsFlushAndApplyOnlyWhatDiffers) {
  const vornQuad a = Quad(texA, ALPHABLEND), b = Quad(texB, ALPHABLEND);
  for (int i = 0; i < 3; ++i) {
    e.vorn->DrawQuad(&a);
    e.vorn->DrawQuad(&b);
  }
  EXPECT_EQ(DrawSizes(), (std::vector<int>{1, 1, 1, 1, 1}));  // the sixth is still batched

  // A line after textured quads: flush, texture unbound, alpha blending.
  e.device()->ClearLog();
  e.vorn->DrawLine(0, 0, 10, 10, 0xFF00FF00, 0.5f);
  e.vorn->FlushBatch(false);
  // Two draws: the sixth quad, pushed out by the change to lines, and then the line itself.
  ASSERT_EQ(e.device()->draws.size(), 2u);
  EXPECT_EQ(e.device()->draws[0].state.texture, texB->gpu);
  EXPECT_EQ(e.device()->draws[1].state.texture, nullptr);
  EXPECT_TRUE(e.device()->draws[1].state.inverseSourceAlpha);

  // Flags 6 after 2: only depth writing changes.
  const vornQuad z = Quad(texA, ALPHABLEND | ZWRITE);
  // Puts texA and the plain flags in place first, so that after the log is cleared the next quad
  // differs in ZWRITE alone.
  e.vorn->DrawQuad(&a);
  e.device()->ClearLog();
  e.vorn->DrawQuad(&z);
  EXPECT_EQ(e.device()->draws.size(), 1u);
  EXPECT_EQ(e.device()->Count(Call::SetDepthWrite), 1);
  EXPECT_EQ(e.device()->Count(Call::SetAlphaBlend), 0);
  EXPECT_EQ(e.device()->Count(Call::SetColorAdd), 0);
  EXPECT_EQ(e.device()->Count(Call::SetTexture), 0);

  // Additive with colour add: both change, depth writing goes off again.
  e.device()->ClearLog();
  // COLORADD alone: leaving out ALPHABLEND selects additive blending, and leaving out ZWRITE stops
  // depth writes.
  const vornQuad add = Quad(texA, COLORADD);
  e.vorn->DrawQuad(&add);
  e.vorn->FlushBatch(false);
  EXPECT_FALSE(e.device()->state.inverseSourceAlpha);
  EXPECT_TRUE(e.device()->state.colorAdd);
  EXPECT_FALSE(e.device()->state.depthWrite);
}

TEST_F(GfxBatch, VerticesReachTheStreamUnchanged) {
  vornQuad q = Quad(texA, ALPHABLEND, 100);
  q.v[2].color = 0x80112233;
  q.v[3].u = 0.25f;
  e.vorn->DrawQuad(&q);
  e.vorn->DrawLine(1, 2, 3, 4, 0xFF00FF00, 7);
  e.vorn->EndScene();
  ASSERT_EQ(e.device()->draws.size(), 2u);
  vornVertex v[4];
  // The recorded vertices are raw bytes, so sizes are compared in bytes and the data is copied out
  // before its fields are read.
  ASSERT_EQ(e.device()->draws[0].vertices.size(), sizeof v);
  std::memcpy(v, e.device()->draws[0].vertices.data(), sizeof v);
  EXPECT_EQ(std::memcmp(v, q.v, sizeof v), 0);
  vornVertex l[2];
  ASSERT_EQ(e.device()->draws[1].vertices.size(), sizeof l);
  std::memcpy(l, e.device()->draws[1].vertices.data(), sizeof l);
  EXPECT_EQ(l[1].x, 3);
  EXPECT_EQ(l[1].y, 4);
  EXPECT_EQ(l[1].z, 7);
  EXPECT_EQ(l[1].color, 0xFF00FF00u);
  EXPECT_EQ(l[0].u, 0);
}

TEST_F(GfxBatch, OpenAndCloseBatch) {
  int max = -1;
  EXPECT_EQ(e.vorn->OpenBatch(0, texA, ALPHABLEND, &max), nullptr);  // would divide by zero
  EXPECT_EQ(e.vorn->OpenBatch(5, texA, ALPHABLEND, &max), nullptr);
  // A refused OpenBatch leaves maxCount alone, so a caller must test the pointer before using the
  // count.
  EXPECT_EQ(max, -1);
  vornVertex* v = e.vorn->OpenBatch(3, texA, ALPHABLEND, &max);
  ASSERT_NE(v, nullptr);
  // 10000 / 3 rounded down.
  EXPECT_EQ(max, 3333);
  // CloseBatch takes the number of primitives actually written, not vertices. It only records
  // them; the draw waits for the next flush.
  e.vorn->CloseBatch(2);
  EXPECT_TRUE(e.device()->draws.empty());
  e.vorn->FlushBatch(false);
  EXPECT_EQ(DrawSizes(), (std::vector<int>{2}));
  EXPECT_EQ(e.device()->draws[0].state.texture, texA->gpu);

  // A count past what was handed out is cut to the batch's capacity.
  e.device()->ClearLog();
  ASSERT_NE(e.vorn->OpenBatch(4, nullptr, ALPHABLEND, &max), nullptr);
  EXPECT_EQ(max, 2500);
  e.vorn->CloseBatch(99999);
  e.vorn->EndScene();
  EXPECT_EQ(DrawSizes(), (std::vector<int>{2500}));

  // Outside a scene: null and maxCount untouched.
  max = -1;
  EXPECT_EQ(e.vorn->OpenBatch(2, nullptr, ALPHABLEND, &max), nullptr);
  EXPECT_EQ(max, -1);
}

TEST_F(GfxBatch, DrawingOutsideASceneChangesNothing) {
  e.vorn->EndScene();
  e.device()->ClearLog();
  const vornQuad q = Quad(texB, COLORADD | ZWRITE);
  e.vorn->DrawQuad(&q);
  e.vorn->DrawLine(0, 0, 1, 1, 0, 0);
  const vornTriangle t = Triangle(texB, 0);
  e.vorn->DrawTriangle(&t);
  EXPECT_TRUE(e.device()->calls.empty());
  // The refused primitives must not leave their flags or texture in the batch's record. If texB
  // were noted without being bound, a later quad with texB would find nothing to change and draw
  // with the wrong texture.
  EXPECT_EQ(e.vorn->Graphics().AppliedBlend(), uint32_t{ALPHABLEND});
  EXPECT_EQ(e.vorn->Graphics().BoundTexture(), nullptr);
}
