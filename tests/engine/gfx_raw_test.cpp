/*
 * These tests cover drawing that goes past the 2-D batch: raw scenes, 3-D mode, vertex and index
 * buffers, and direct changes of texture and blending. The fixture starts an engine without a
 * depth buffer and makes one texture; each test opens its own scene and reads the recording
 * device. The common concern is agreement: whatever is set directly on the device, the batch must
 * flush first and afterwards put its own texture and flags back before it draws.
 */
#include <gtest/gtest.h>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/raw_device.h"
#include "support/recording_engine.h"

using platform::Primitive;
using platform::headless::Call;
using platform::headless::RecordedDraw;

namespace {

class GfxRaw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.Start(1024, 768, false));
    tex = e.vorn->CreateTexture(4, 4);
  }
  RecordingEngine e;
  vornTexture* tex = nullptr;
};

}  // namespace

TEST_F(GfxRaw, ThreeDimensionalDrawingBetweenTwoDimensionalLayers) {
  ASSERT_TRUE(e.vorn->BeginRawScene(nullptr));
  vornQuad q{};
  q.tex = tex;
  q.blend = ALPHABLEND;
  e.vorn->DrawQuad(&q);
  // Draws the waiting quad and unbinds its texture. The second call finds the mode already on and
  // does nothing, so the pair may be repeated without harm.
  e.vorn->Begin3DMode();
  e.vorn->Begin3DMode();
  EXPECT_EQ(e.device()->draws.size(), 1u);  // flushed once
  EXPECT_EQ(e.device()->state.texture, nullptr);

  vornVertexBuffer* vb = e.vorn->CreateVertexBuffer(10, 0x152);
  ASSERT_NE(vb, nullptr);
  // Format 0x152 takes 36 bytes a vertex: position 12, normal 12, colour 4, one texture pair 8.
  // Ten vertices make 360.
  EXPECT_EQ(vb->bytes, 360);
  ASSERT_NE(e.vorn->LockVertexBuffer(vb), nullptr);
  e.vorn->UnlockVertexBuffer(vb);
  // The identity with a shift of 10 along x. The shift sits in the last row, so it is read back as
  // m[3][0].
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  e.vorn->GetD3DDevice()->SetWorldTransform(world);
  // The only one of the four calls that draws: ten vertices make three whole triangles and the
  // tenth is left over.
  e.vorn->DrawPrimitives(5, vb, 0x152, 0, 10);
  e.vorn->DrawPrimitives(2, vb, 0x152, 0, 1);   // no whole primitive
  e.vorn->DrawPrimitives(9, vb, 0x152, 0, 10);  // no such kind
  e.vorn->DrawPrimitives(5, vb, 0x152, 0, 11);  // more than the buffer holds
  ASSERT_EQ(e.device()->draws.size(), 2u);
  const RecordedDraw& d = e.device()->draws[1];
  EXPECT_EQ(d.source, RecordedDraw::Source::Buffer);
  EXPECT_EQ(d.kind, Primitive::TriangleList);
  EXPECT_EQ(d.primitives, 3);
  EXPECT_EQ(d.state.world.m[3][0], 10.0f);

  // Has to undo both the unbound texture and the world transform. The batch still records tex, so
  // without the rebinding the next quad with tex would find nothing to change and be drawn
  // untextured.
  e.vorn->Restore2DState();
  EXPECT_EQ(e.device()->state.texture, tex->gpu);  // the batch's texture is back
  EXPECT_EQ(e.device()->state.world.m[3][0], 0.0f);
  EXPECT_FALSE(e.vorn->Graphics().In3DMode());
  e.vorn->EndRawScene();
  EXPECT_EQ(e.device()->Count(Call::Present), 1);
  e.vorn->FreeVertexBuffer(vb);
  e.vorn->FreeVertexBuffer(nullptr);
}

TEST_F(GfxRaw, SetTextureAndSetBlendModeKeepTheBatchTrue) {
  vornTexture* other = e.vorn->CreateTexture(2, 2);
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  vornQuad q{};
  q.tex = tex;
  q.blend = ALPHABLEND;
  e.vorn->DrawQuad(&q);
  // Flushes the quad under its own texture before binding the other one. The next quad asks for
  // tex again and must cause a new binding, not rely on what the batch last used.
  e.vorn->SetTexture(other);
  e.vorn->DrawQuad(&q);
  e.vorn->SetBlendMode(ALPHABLEND | ZWRITE);
  e.vorn->DrawQuad(&q);
  e.vorn->EndScene();
  // Three draws of one quad each: one flushed by SetTexture, one by SetBlendMode and one by
  // EndScene.
  ASSERT_EQ(e.device()->draws.size(), 3u);
  for (const RecordedDraw& d : e.device()->draws) EXPECT_EQ(d.state.texture, tex->gpu);
  EXPECT_EQ(e.device()->draws[2].state.texture, tex->gpu);
  // The last quad asked for ALPHABLEND alone, so the ZWRITE set directly before it was taken off
  // again.
  EXPECT_EQ(e.vorn->Graphics().AppliedBlend(), uint32_t{ALPHABLEND});
}

TEST_F(GfxRaw, ClearsAndBuffers) {
  ASSERT_TRUE(e.vorn->BeginRawScene(nullptr));
  e.vorn->ClearBuffers(0xFF00FF00, true, true, false);
  ASSERT_EQ(e.device()->clears.size(), 2u);  // creation's, then this one
  EXPECT_TRUE(e.device()->clears[1].color);
  EXPECT_FALSE(e.device()->clears[1].depth);  // no depth buffer asked for
  e.vorn->EndRawScene();

  const int calls = static_cast<int>(e.device()->calls.size());
  EXPECT_EQ(e.vorn->CreateIndexBuffer(0, false), nullptr);
  EXPECT_EQ(static_cast<int>(e.device()->calls.size()), calls);  // not even asked
  vornIndexBuffer* ib = e.vorn->CreateIndexBuffer(6, true);
  ASSERT_NE(ib, nullptr);
  // Six indices of two bytes each.
  EXPECT_EQ(ib->bytes, 12);
  EXPECT_TRUE(ib->gpu->dynamic);
  EXPECT_NE(e.vorn->LockIndexBuffer(ib), nullptr);
  e.vorn->UnlockIndexBuffer(ib);
  EXPECT_EQ(e.vorn->LockIndexBuffer(nullptr), nullptr);
  e.vorn->FreeIndexBuffer(ib);
  EXPECT_EQ(e.vorn->CreateVertexBuffer(5, 0), nullptr);  // no position
  EXPECT_EQ(e.vorn->CreateVertexBuffer(-1, 0x142), nullptr);
}

TEST_F(GfxRaw, RawSceneKeepsTheTransforms) {
  vornTarget* t = e.vorn->CreateRenderTarget(64, 32, true);
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  // The shift of 5 makes the view differ from the default; with an identity view the check below
  // could not tell a kept matrix from a reset one.
  e.vorn->SetViewTransform(0, 0, 5, 0, 0, 1, 1);
  e.vorn->EndScene();
  const platform::Mat4 view = e.device()->state.view, proj = e.device()->state.projection;
  ASSERT_TRUE(e.vorn->BeginRawScene(t));
  EXPECT_EQ(e.device()->state.target, t->texture->gpu);
  EXPECT_TRUE(e.device()->state.depthTest);  // the target has depth
  EXPECT_EQ(e.device()->state.view.m[3][0], view.m[3][0]);
  // Still the projection of the 1024-wide screen, although the target is 64 wide: a raw scene
  // leaves the matrices to the caller.
  EXPECT_EQ(e.device()->state.projection.m[0][0], proj.m[0][0]);
  e.vorn->EndRawScene();
  EXPECT_EQ(e.device()->Count(Call::Present), 1);  // only the screen scene
}
