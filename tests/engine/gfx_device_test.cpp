/*
 * These tests follow the graphics device through its life: creation and its failures, scenes on
 * the screen and on render targets, clears and letterbox bars, loss and reset, the full-screen
 * switch, and release. Each starts its own engine on a fake device factory, drives it through the
 * public calls and reads the fake's recorded state and call counts. A test stages a lost device by
 * setting the fake's cooperation value, which the next BeginScene acts on. The reset callback
 * reports through file-level globals, so a test that counts resets first puts them back to their
 * starting values.
 */
#include <gtest/gtest.h>

#include "engine/draw/batch_types.h"
#include "engine/draw/device_math.h"
#include "engine/draw/gfx_records.h"
#include "support/png_maker.h"
#include "support/recording_engine.h"

using platform::Cooperation;
using platform::DisplayFormat;
using platform::headless::Call;

namespace {

// Shared by the tests in this file, because the callback is a plain function that takes no
// context. g_resetResult is what the callback answers; false makes the scene that caused the reset
// fail.
int g_resets = 0;
bool g_resetResult = true;
bool OnReset() {
  ++g_resets;
  return g_resetResult;
}

// Compares without tolerance, so the expected matrix has to come from the same function the engine
// uses, or be an untouched copy.
bool SameMatrix(const platform::Mat4& a, const platform::Mat4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.data()[i] != b.data()[i]) return false;
  return true;
}

vornQuad WhiteQuad(uint32_t blend) {
  vornQuad q{};
  // Only the flags matter to the tests; the texture is null and the vertices stay zero.
  q.blend = blend;
  return q;
}

}  // namespace

TEST(GfxDevice, CreationSetsTheOriginalDefaults) {
  RecordingEngine e;
  // The third argument asks for a depth buffer, which the depth checks below rely on.
  ASSERT_TRUE(e.Start(1024, 768, true));
  auto* d = e.device();
  EXPECT_TRUE(e.devices.lastDesc.windowed);
  EXPECT_EQ(e.devices.lastDesc.width, 1024);
  EXPECT_TRUE(e.devices.lastDesc.depthBuffer);
  EXPECT_TRUE(d->state.depthTest);
  EXPECT_TRUE(d->state.depthWrite);  // on, though the batch's flags say no ZWRITE
  EXPECT_TRUE(d->state.inverseSourceAlpha);
  EXPECT_FALSE(d->state.colorAdd);
  EXPECT_TRUE(d->state.linearFilter);
  EXPECT_TRUE(SameMatrix(d->state.projection, vorn::VirtualScreenProjection(1024, 768)));
  EXPECT_EQ(e.vorn->GetState(VORN_COLORDEPTH), 32);
  ASSERT_FALSE(d->clears.empty());  // the first clear, to black
  EXPECT_EQ(d->clears.back().argb, 0u);
  EXPECT_TRUE(d->clears.back().depth);
  EXPECT_EQ(e.vorn->GetD3DDevice() != nullptr, true);
}

TEST(GfxDevice, CreationFailures) {
  {
    RecordingEngine e;
    e.devices.fail = true;
    EXPECT_FALSE(e.Start());
    EXPECT_FALSE(e.vorn->HasDevice());
    // Without a device BeginScene must answer false, so a caller that ignored the failed start
    // still gets no scene.
    EXPECT_FALSE(e.vorn->BeginScene(nullptr));
  }
  {
    RecordingEngine e;  // no display mode in windowed mode
    e.devices.desktopModeFails = true;
    EXPECT_FALSE(e.Start());
    EXPECT_FALSE(e.vorn->HasDevice());
  }
  {
    RecordingEngine e;
    e.devices.desktopFormat = DisplayFormat::R5G6B5;
    ASSERT_TRUE(e.Start());
    EXPECT_EQ(e.vorn->GetState(VORN_COLORDEPTH), 16);
  }
}

TEST(GfxDevice, SceneStateMachine) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_FALSE(e.vorn->BeginScene(nullptr));  // one open scene at a time
  EXPECT_FALSE(e.vorn->BeginRawScene(nullptr));
  EXPECT_TRUE(e.vorn->InScene());
  // A clip rectangle on the screen survives into the next scene on it.
  e.vorn->SetClipRect(-10, 0, 100, 50);
  // The ten columns left of the screen are cut off, so x = -10 with width 100 leaves a viewport 90
  // wide.
  EXPECT_EQ(e.device()->state.viewport.w, 90);
  const platform::Mat4 clip = e.device()->state.projection;
  e.vorn->EndScene();
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_TRUE(SameMatrix(e.device()->state.projection, clip));
  // The depth test switched off stays off on the screen...
  e.vorn->SetDepthTest(false);
  e.vorn->EndScene();
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_FALSE(e.device()->state.depthTest);
  e.vorn->EndScene();
  // ...until a scene on a target switches it back.
  vornTarget* t = e.vorn->CreateRenderTarget(256, 128, false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(e.vorn->BeginScene(t));
  EXPECT_EQ(e.device()->state.target, t->texture->gpu);
  EXPECT_FALSE(e.device()->state.depthTest);  // no depth surface
  EXPECT_TRUE(SameMatrix(e.device()->state.projection, vorn::VirtualScreenProjection(256, 128)));
  // Forgets the presents of the screen scenes above, so the count below covers the target scene
  // alone.
  e.device()->ClearLog();
  e.vorn->EndScene();
  EXPECT_EQ(e.device()->Count(Call::Present), 0);  // a target scene is not presented
  // The scene on the target ended both carry-overs: the clip projection and the switched-off depth
  // test are gone, and the screen is back to its full projection.
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_TRUE(e.device()->state.depthTest);
  EXPECT_TRUE(SameMatrix(e.device()->state.projection, vorn::VirtualScreenProjection(1024, 768)));
  e.vorn->EndScene();
}

TEST(GfxDevice, ClearsFollowTheTargetsDepth) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start(1024, 768, true));
  vornTarget* plain = e.vorn->CreateRenderTarget(64, 64, false);
  vornTarget* deep = e.vorn->CreateRenderTarget(64, 64, true);
  ASSERT_TRUE(plain && deep);
  struct Case {
    vornTarget* target;
    bool depth;
  } cases[] = {{nullptr, true}, {plain, false}, {deep, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(e.vorn->BeginScene(c.target));
    e.device()->ClearLog();
    // One call must clear depth only where the current target has it: the screen here does, plain
    // does not, deep does.
    e.vorn->ClearTarget(0xFF102030);
    ASSERT_EQ(e.device()->clears.size(), 1u);
    EXPECT_TRUE(e.device()->clears[0].color);
    EXPECT_EQ(e.device()->clears[0].depth, c.depth);
    EXPECT_EQ(e.device()->clears[0].argb, 0xFF102030u);
    e.vorn->EndScene();
  }
}

TEST(GfxDevice, LetterboxBarsAtTheEndOfScreenScenes) {
  struct Case {
    int w, h;
    int bars;
  } cases[] = {{1280, 1024, 2}, {1920, 1080, 0}, {800, 600, 0}};
  // 1280 x 1024 shows the 4:3 picture 960 high, which leaves 64 rows: 32 above and 32 below, from
  // row 992. 1920 x 1080 is wider than 4:3 and 800 x 600 matches it, so neither has bars at top or
  // bottom.
  for (const Case& c : cases) {
    RecordingEngine e;
    ASSERT_TRUE(e.Start(c.w, c.h, true));
    ASSERT_TRUE(e.vorn->BeginScene(nullptr));
    // Cleared after BeginScene, so any clear recorded from here on was made by EndScene.
    e.device()->ClearLog();
    e.vorn->EndScene();
    ASSERT_EQ(static_cast<int>(e.device()->clears.size()), c.bars) << c.w;
    for (const auto& bar : e.device()->clears) {
      EXPECT_EQ(bar.argb, 0u);
      EXPECT_TRUE(bar.depth);
      EXPECT_EQ(bar.z, 1.0f);
      EXPECT_EQ(bar.area.h, 32);
    }
    if (c.bars) {
      EXPECT_EQ(e.device()->clears[1].area.y, 992);
    }
  }
}

TEST(GfxDevice, LostDeviceDrawsNothingAndResetRemakesTargets) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  g_resets = 0;
  g_resetResult = true;
  // SetState carries the callback as an integer; passing 0 takes it out again.
  e.vorn->SetState(VORN_ONDEVICERESET, reinterpret_cast<intptr_t>(&OnReset));
  vornTarget* t = e.vorn->CreateRenderTarget(128, 64, true);
  ASSERT_NE(t, nullptr);
  // Kept to check later that a reset changes the texture inside the record but not the record's
  // address, which callers hold on to.
  vornTexture* targetTex = e.vorn->GetTargetTexture(t);
  // Depth writes switched off by the batch's flags.
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  const vornQuad z = WhiteQuad(ALPHABLEND | ZWRITE), plain = WhiteQuad(ALPHABLEND);
  e.vorn->DrawQuad(&z);
  // The second quad lacks ZWRITE, so depth writing goes off and stays off after the scene. That
  // gives the reset a state to restore that differs from the device default.
  e.vorn->DrawQuad(&plain);
  e.vorn->EndScene();
  EXPECT_FALSE(e.device()->state.depthWrite);

  e.device()->cooperation = Cooperation::Lost;
  // While the device is lost there is nothing to reset yet: the scene is refused, the quad is
  // ignored and the callback is not called.
  EXPECT_FALSE(e.vorn->BeginScene(nullptr));
  e.vorn->DrawQuad(&plain);
  EXPECT_EQ(g_resets, 0);

  e.device()->cooperation = Cooperation::NeedsReset;
  const int before = e.device()->Count(Call::CreateTexture);
  // BeginScene does the reset itself and then opens the scene, so the caller sees one successful
  // call.
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_EQ(g_resets, 1);
  EXPECT_EQ(e.device()->Count(Call::Reset), 1);
  EXPECT_EQ(e.device()->Count(Call::CreateTexture), before + 1);  // the target, made again
  EXPECT_EQ(e.vorn->GetTargetTexture(t), targetTex);              // the record stays
  EXPECT_NE(t->texture->gpu, nullptr);
  EXPECT_NE(t->depth, nullptr);
  EXPECT_TRUE(e.device()->state.depthWrite);  // back to the device default
  // Flags and device are back to the pairing they have after creation: the batch records
  // ALPHABLEND alone while the device still writes depth.
  EXPECT_EQ(e.vorn->Graphics().AppliedBlend(), uint32_t{ALPHABLEND});
  e.vorn->EndScene();

  // The callback's refusal makes that scene fail; the next one goes on.
  e.device()->cooperation = Cooperation::NeedsReset;
  g_resetResult = false;
  EXPECT_FALSE(e.vorn->BeginScene(nullptr));
  // g_resetResult is still false here, so success shows that the refusal costs one scene and the
  // reset is not repeated.
  EXPECT_TRUE(e.vorn->BeginScene(nullptr));
  e.vorn->EndScene();
  e.vorn->SetState(VORN_ONDEVICERESET, 0);
}

TEST(GfxDevice, ATargetThatCouldNotBeRemadeRefusesScenesUntilTheNextReset) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  vornTarget* t = e.vorn->CreateRenderTarget(64, 64, false);
  ASSERT_NE(t, nullptr);
  e.device()->cooperation = Cooperation::NeedsReset;
  // Makes the next texture creation fail, which is the target's during the reset. The screen scene
  // opens all the same, because it does not need that target.
  e.device()->failTextures = 1;
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  e.vorn->EndScene();
  EXPECT_EQ(t->texture->gpu, nullptr);
  // The record exists but has no texture to draw on, so the scene is refused.
  EXPECT_FALSE(e.vorn->BeginScene(t));
  e.device()->cooperation = Cooperation::NeedsReset;
  // This reset tries the target again, now with success, before the same call opens a scene on it.
  ASSERT_TRUE(e.vorn->BeginScene(t));
  EXPECT_NE(t->texture->gpu, nullptr);
  e.vorn->EndScene();
}

TEST(GfxDevice, FullScreenSwitchGoesThroughTheReset) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start(1024, 768, true));
  g_resets = 0;
  g_resetResult = true;
  e.vorn->SetState(VORN_ONDEVICERESET, reinterpret_cast<intptr_t>(&OnReset));
  vornTarget* t = e.vorn->CreateRenderTarget(32, 32, false);
  // The reset has to forget this target as the current one; otherwise the screen projection and
  // the next screen scene would be wrong.
  ASSERT_TRUE(e.vorn->BeginScene(t));  // the last scene was on a target
  e.vorn->EndScene();
  const int made = e.device()->Count(Call::CreateTexture);
  e.vorn->SetState(VORN_FULLSCREEN, 1);
  EXPECT_EQ(e.vorn->GetState(VORN_FULLSCREEN), 1);
  EXPECT_EQ(g_resets, 1);
  EXPECT_FALSE(e.device()->desc.windowed);
  EXPECT_TRUE(e.hs.windows.window->fullscreen);
  EXPECT_EQ(e.device()->desc.width, 1280);  // the desktop's size
  EXPECT_EQ(e.device()->desc.height, 1024);
  EXPECT_EQ(e.device()->Count(Call::CreateTexture), made + 1);  // the target, made again
  EXPECT_NE(t->texture->gpu, nullptr);
  EXPECT_TRUE(SameMatrix(e.device()->state.projection, vorn::VirtualScreenProjection(1280, 1024)));
  // The screen scene really goes to the screen again.
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  EXPECT_EQ(e.device()->state.target, nullptr);
  e.vorn->EndScene();
  e.vorn->SetState(VORN_FULLSCREEN, 0);
  EXPECT_EQ(g_resets, 2);
  EXPECT_FALSE(e.hs.windows.window->fullscreen);
  // Leaving full screen brings back the window size given at start, not the desktop's.
  EXPECT_EQ(e.device()->desc.width, 1024);
  // Refused during a scene.
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  // Ignored while a scene is open, as the unchanged reset count shows.
  e.vorn->SetState(VORN_FULLSCREEN, 1);
  EXPECT_EQ(g_resets, 2);
  e.vorn->EndScene();
  // Vertical sync follows a frame rate of -1.
  e.vorn->SetState(VORN_FRAMERATE, -1);
  // Vertical sync is part of the device description, so changing it costs a reset, the third here.
  EXPECT_EQ(g_resets, 3);
  EXPECT_TRUE(e.device()->desc.vsync);
  e.vorn->SetState(VORN_ONDEVICERESET, 0);
}

TEST(GfxDevice, ViewTransformAndFilterFlushFirst) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  const vornQuad q = WhiteQuad(ALPHABLEND);
  e.vorn->DrawQuad(&q);
  e.vorn->SetViewTransform(512, 384, 0, 0, 0, 2, 2);
  // The waiting quad must go out under the old view. The draw's recorded state still has the
  // identity, while the device already holds the new matrix.
  ASSERT_EQ(e.device()->draws.size(), 1u);
  EXPECT_TRUE(SameMatrix(e.device()->draws[0].state.view, platform::Identity()));
  EXPECT_TRUE(SameMatrix(e.device()->state.view, vorn::ViewTransform(512, 384, 0, 0, 0, 2, 2)));
  e.vorn->DrawQuad(&q);
  e.vorn->SetState(VORN_LINEARFILTER, 0);
  ASSERT_EQ(e.device()->draws.size(), 2u);
  // Same rule for the filter: the quad submitted before the change is drawn with linear filtering.
  EXPECT_TRUE(e.device()->draws[1].state.linearFilter);
  EXPECT_FALSE(e.device()->state.linearFilter);
  e.vorn->EndScene();
}

TEST(GfxDevice, ReleaseFreesWhatTheEngineOwns) {
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  auto* d = e.device();
  const std::vector<uint8_t> png = testpng::Make(1, 1, {0xFF00FF00});
  ASSERT_NE(e.vorn->LoadTexture(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size()), false), nullptr);
  ASSERT_NE(e.vorn->LoadTexture(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size()), false), nullptr);
  vornTexture* kept = e.vorn->CreateTexture(8, 8);
  ASSERT_NE(e.vorn->CreateRenderTarget(16, 16, true), nullptr);
  vornVertexBuffer* vb = e.vorn->CreateVertexBuffer(3, 0x142);
  ASSERT_TRUE(kept && vb);
  // The two loads of the same bytes make separate textures; kept and the target's own texture
  // bring the total to four.
  EXPECT_EQ(d->liveTextures, 4);
  EXPECT_EQ(d->liveDepthSurfaces, 1);
  // d must not be read after this call, because the device it points to is gone.
  e.vorn->ReleaseGraphics();
  EXPECT_EQ(e.devices.device, nullptr);  // the device is gone, with nothing left on it
  EXPECT_EQ(e.devices.leftOnLastDevice, 0);
  EXPECT_FALSE(e.vorn->HasDevice());
  EXPECT_EQ(e.vorn->GetD3DDevice(), nullptr);
  // What owners still hold is only a handle now; freeing it is safe.
  EXPECT_EQ(e.vorn->GetTextureWidth(kept, false), 0);
  EXPECT_EQ(e.vorn->LockVertexBuffer(vb), nullptr);
  e.vorn->FreeTexture(kept);
  e.vorn->FreeVertexBuffer(vb);
}
