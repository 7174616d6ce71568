// The transition layer on virtual time over a stand-in engine that records
// the capture calls, the one-shot sounds and the drawn quads.
#include "game/app/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/draw/grid_mesh.h"
#include "engine/draw/sprite.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/particle_effect.h"
#include "game/profile/profile_files.h"
#include "support/fake_engine.h"
#include "support/headless_fixture.h"

namespace {

// Every update below advances by this one fixed step, so 60 updates make one second and the update
// counts can be checked almost exactly.
constexpr float kDt = 1.0f / 60.0f;

class CaptureEngine : public FakeEngine {
 public:
  // Keeps the requested size and depth flag for the tests. The handle is just the address of an
  // int, so it is non-null and recognisable but must not be dereferenced as a target.
  vornTarget* CreateRenderTarget(int w, int h, bool depth) override {
    targetSize = {w, h};
    targetDepth = depth;
    return reinterpret_cast<vornTarget*>(&targetStorage);
  }
  vornTexture* GetTargetTexture(vornTarget* t) override { return t ? targetTexture : nullptr; }
  void FreeRenderTarget(vornTarget*) override { ++targetsFreed; }
  bool BeginScene(vornTarget* t) override {
    scenes.push_back(t);
    return true;
  }
  void EndScene() override { ++scenesEnded; }
  // Only the colour and depth flags are kept, as a pair in that order; the first and last
  // arguments are dropped.
  void ClearBuffers(uint32_t, bool colour, bool depth, bool) override { clears.push_back({colour, depth}); }
  void PlayStreamOnce(const char* name, float volume) override { streams.push_back({name, volume}); }
  void SetDepthTest(bool on) override { depthTests.push_back(on); }

  int targetStorage = 0;
  std::pair<int, int> targetSize{};
  // Starts true so that a later false can only come from the argument of CreateRenderTarget.
  bool targetDepth = true;
  vornTexture* targetTexture = nullptr;
  int targetsFreed = 0;
  std::vector<vornTarget*> scenes;
  int scenesEnded = 0;
  std::vector<std::pair<bool, bool>> clears;
  std::vector<std::pair<std::string, float>> streams;
  std::vector<bool> depthTests;
};

// A rising-bubble effect as the data has it: a rectangle birth area, endless.
std::vector<uint8_t> BubbleEffect() {
  vornEffectDefinition def;
  SetEffectDefaults(&def);
  def.lifetime = -1.0f;
  def.maxParticles = 200;
  def.spawnShape = SPAWN_RECT;
  def.curves[CURVE_EMISSION].keys[0].value = 120.0f;
  def.curves[CURVE_LIFE_MIN].keys[0].value = 1.0f;
  def.curves[CURVE_LIFE_MAX].keys[0].value = 1.0f;
  // The 5 by 5 area differs on purpose from the 1024 by 0 line the transition must set, so the
  // first test can tell that the loaded values were replaced.
  def.curves[CURVE_AREA_WIDTH].keys[0].value = 5.0f;
  def.curves[CURVE_AREA_HEIGHT].keys[0].value = 5.0f;
  def.curves[CURVE_SIZE].keys[0].value = 0.5f;
  def.curves[CURVE_SIZE_FACTOR].keys[0].value = 1.0f;
  def.curves[CURVE_ALPHA].keys[0].value = 255.0f;
  std::vector<uint8_t> out;
  WriteEffectDefinition(def, 11, &out);
  return out;
}

uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

class TransitionTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The textures and the effect file have to be in the engine before the transition is built,
    // because its constructor picks them up.
    engine.targetTexture = engine.AddTexture(1024, 768);
    engine.AddTextureFile("bubbles.png", 64, 64);
    engine.AddFile("particle3.psfv", BubbleEffect());
    scope = std::make_unique<FakeEngineScope>(&engine);
    g_profile.soundVolume = 0.4f;
    t = std::make_unique<cTransition>();
  }
  void TearDown() override {
    // The transition goes before the scope: its destructor still frees the target and a texture
    // through the engine.
    t.reset();
    scope.reset();
    HeadlessTest::TearDown();
  }
  // Updates until the run ends (at most limit updates); the count.
  int RunToEnd(int limit = 1000) {
    // The update that clears running is counted too. A result equal to limit means the run may not
    // have ended.
    int n = 0;
    while (t->running && n < limit) {
      t->Update(kDt);
      ++n;
    }
    return n;
  }

  CaptureEngine engine;
  std::unique_ptr<FakeEngineScope> scope;
  std::unique_ptr<cTransition> t;
};

TEST_F(TransitionTest, BuildsItsTargetAndBubbleLine) {
  EXPECT_EQ(engine.targetSize, std::make_pair(1024, 768));
  EXPECT_FALSE(engine.targetDepth);
  EXPECT_EQ(t->frame->GetTexture(), engine.targetTexture);
  ASSERT_NE(t->bubbleTexture, nullptr);
  EXPECT_EQ(t->bubbleAnimation->hotX, 32.0f);
  EXPECT_EQ(t->bubbleAnimation->texW, 64.0f);
  EXPECT_EQ(t->bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value, 1024.0f);
  EXPECT_EQ(t->bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value, 0.0f);
  EXPECT_FALSE(t->running);
  // Destroyed here so the free counts can be read while the engine still exists; the reset in
  // TearDown then finds an empty pointer.
  t.reset();
  EXPECT_EQ(engine.targetsFreed, 1);
  EXPECT_EQ(engine.freedTextures.size(), 1u);
}

TEST_F(TransitionTest, EachKindEndsOnVirtualTime) {
  struct Case {
    int kind;
    int updates;  // until running clears, give or take one for rounding
    // NAN marks the kinds whose final progress and frame alpha are not checked. It needs isnan
    // below, since NAN compares unequal even to itself.
    float progressAtEnd;
  };
  const Case cases[] = {
      {TRANSITION_FADE, 49, 1.0f},      {TRANSITION_ZOOM, 61, 1.0f},   {TRANSITION_GROW, 61, 1.0f},
      {TRANSITION_SWING_OUT, 61, 1.0f}, {TRANSITION_SWING_IN, 61, 1.0f}, {TRANSITION_FILL, 61, NAN},
      {TRANSITION_BUBBLES, 134, NAN},   {TRANSITION_WIPE, 62, NAN},    {TRANSITION_WOBBLE, 62, NAN},
  };
  // One transition object serves all the cases, so each Start must also clear what the previous
  // kind left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    t->Start(c.kind, 1.0f, 0, 0, 0);
    EXPECT_TRUE(t->running);
    EXPECT_NEAR(RunToEnd(), c.updates, 1);
    EXPECT_FALSE(t->running);
    if (!std::isnan(c.progressAtEnd)) {
      EXPECT_EQ(t->progress, c.progressAtEnd);
      EXPECT_EQ(t->frameAlpha, 0);
    }
  }
  // An unknown kind runs until the next Start.
  t->Start(42, 1.0f, 0, 0, 0);
  EXPECT_EQ(RunToEnd(2000), 2000);
  t->Start(TRANSITION_FILL, 1.0f, 0, 0, 0);
  EXPECT_EQ(t->kind, TRANSITION_FILL);
  EXPECT_EQ(t->progress, 0.0f);
  EXPECT_NEAR(RunToEnd(), 61, 1);
}

TEST_F(TransitionTest, FillFadesTheFrameThenTheBlack) {
  t->Start(TRANSITION_FILL, 1.0f, 0, 0, 0x123456);
  // The expected progress, summed apart from the transition at 2 per second: 1 after 30 updates, 2
  // after 60.
  float p = 0.0f;
  while (t->running) {
    t->Update(kDt);
    p += 2.0f * kDt;
    // The update that ends the run leaves no fill and frame to draw, so the two-quad check must
    // not be reached.
    if (!t->running) break;
    engine.quads.clear();
    t->Render();
    ASSERT_EQ(engine.quads.size(), 2u);  // the fill, then the frame
    const uint32_t fill = engine.quads[0].v[0].color, frame = engine.quads[1].v[0].color;
    // Progress 0 to 1 fades the frame over the solid fill, 1 to 2 fades the black. At 0.5 the
    // frame's alpha is 127.5, cut to 127; at 1.5 the fill has that same 127.
    if (t->progress <= 1.0f) {
      EXPECT_EQ(fill, 0xFF123456u);  // the call's colour, opaque
      EXPECT_EQ(AlphaOf(frame), static_cast<uint32_t>(255.0f - 255.0f * t->progress));
    } else {
      EXPECT_EQ(fill & 0xFFFFFF, 0u);  // black
      EXPECT_EQ(AlphaOf(fill), static_cast<uint32_t>(255.0f - 255.0f * (t->progress - 1.0f)));
      EXPECT_EQ(AlphaOf(frame), 0u);
    }
    EXPECT_NEAR(t->progress, p, 1e-4);
  }
  EXPECT_EQ(engine.depthTests.back(), false);
}

TEST_F(TransitionTest, BubblesFadeTheRowsFromTheBottomUp) {
  t->Start(TRANSITION_BUBBLES, 1.0f, 0, 0, 0);
  ASSERT_EQ(engine.streams.size(), 1u);
  EXPECT_EQ(engine.streams[0].first, "bubbles2.ogg");
  EXPECT_FLOAT_EQ(engine.streams[0].second, 0.4f);
  EXPECT_EQ(t->progress, -1.0f);
  bool sawBottomFirst = false;
  for (int n = 0; t->running; ++n) {
    t->Update(kDt);
    // The emitter jumps from row to row instead of gliding: a wipe of 0.51 gives 12.24, cut to row
    // 12, so y is 384.
    EXPECT_EQ(t->bubbles->position.y, 32.0f * std::trunc(24.0f * t->wipe));
    for (int j : {0, 12, 24}) {
      // Each row leads the one above it by 1/32. At progress -0.5, row 24 has a = 0.25 and alpha
      // 191, while row 0 is clamped to 0 and still opaque; row 0 is clear only at progress 1.
      const float a = std::clamp(static_cast<float>(j) / 32.0f + t->progress, 0.0f, 1.0f);
      EXPECT_EQ(AlphaOf(t->grid->Node(5, j).color), static_cast<uint32_t>(255.0f * (1.0f - a))) << n;
    }
    if (AlphaOf(t->grid->Node(0, 24).color) < 255 && AlphaOf(t->grid->Node(0, 0).color) == 255) sawBottomFirst = true;
  }
  EXPECT_TRUE(sawBottomFirst);
  EXPECT_EQ(AlphaOf(t->grid->Node(0, 0).color), 0u);
  // Start played the sound once; none of the updates may play it again.
  EXPECT_EQ(engine.streams.size(), 1u);
  // The bubbles stopped emitting but still rise; idle Render draws only them.
  EXPECT_EQ(t->bubbles->age, -2.0f);
  t->Update(kDt);
  engine.quads.clear();
  t->Render();
  EXPECT_GT(t->bubbles->count, 0);
  EXPECT_EQ(static_cast<int>(engine.quads.size()), t->bubbles->count);
}

TEST_F(TransitionTest, WobbleMovesOnlyInnerNodesAndFades) {
  t->Start(TRANSITION_WOBBLE, 1.0f, 0, 0, 0);
  float maxWobble = 0.0f;
  while (t->running) {
    t->Update(kDt);
    maxWobble = std::max(maxWobble, t->wobble);
    const float w = t->wipe;
    // The picture stays opaque until wipe falls below 2/3, then fades: at 0.5 the alpha is 191.
    EXPECT_EQ(AlphaOf(t->grid->Node(7, 7).color),
              static_cast<uint32_t>(255.0f * std::min(1.0f, std::max(0.0f, 1.5f * w))));
    // Corners and edge nodes of the 32 by 24 cell grid. They must stay at their rest places, 32
    // pixels apart, so the picture keeps covering the whole 1024 by 768 screen.
    for (auto [i, j] : {std::pair{0, 0}, {32, 24}, {0, 10}, {16, 0}, {32, 5}, {9, 24}}) {
      EXPECT_EQ(t->grid->Node(i, j).x, 32.0f * i);
      EXPECT_EQ(t->grid->Node(i, j).y, 32.0f * j);
    }
    // The phase depends on i + j, so nodes on one diagonal swing together, and it advances as wipe
    // falls: 38.5 at wipe 1, 43.5 at 0.5. The node circles its rest place (96, 128) at radius
    // wobble.
    const float q = 5.5f * (3 + 4) + 10.0f * (1.0f - w);
    EXPECT_NEAR(t->grid->Node(3, 4).x, 96.0f + std::cos(q) * t->wobble, 1e-3);
    EXPECT_NEAR(t->grid->Node(3, 4).y, 128.0f + std::sin(q) * t->wobble, 1e-3);
  }
  EXPECT_EQ(maxWobble, 4.0f);
  EXPECT_LE(t->wipe, 0.0f);
}

TEST_F(TransitionTest, WipeHasAHardEdge) {
  t->Start(TRANSITION_WIPE, 1.0f, 0, 0, 0);
  // Stops partway through the run, so that there is a row on either side of the edge.
  for (int n = 0; n < 30; ++n) t->Update(kDt);
  // The last cleared row, growing as wipe falls: at wipe 0.5 it is 12, so row 12 is fully clear
  // and row 13 fully opaque, with no blend between.
  const int k = static_cast<int>(24.0f - 24.0f * t->wipe);
  EXPECT_EQ(AlphaOf(t->grid->Node(3, k).color), 0u);
  EXPECT_EQ(AlphaOf(t->grid->Node(3, k + 1).color), 255u);
}

TEST_F(TransitionTest, CaptureNeedsArming) {
  EXPECT_FALSE(t->BeginCapture());
  EXPECT_TRUE(engine.scenes.empty());
  // Without a begun capture this must not reach the engine, or EndScene would have no matching
  // BeginScene.
  t->EndCapture();
  EXPECT_EQ(engine.scenesEnded, 0);

  t->ArmCapture();
  ASSERT_TRUE(t->BeginCapture());
  ASSERT_EQ(engine.scenes.size(), 1u);
  EXPECT_NE(engine.scenes[0], nullptr);
  // Only the depth is cleared: the old colour stays where nothing is drawn.
  ASSERT_EQ(engine.clears.size(), 1u);
  EXPECT_EQ(engine.clears[0], std::make_pair(false, true));
  t->EndCapture();
  EXPECT_EQ(engine.scenesEnded, 1);
  // Arming lasts for one capture; the next needs a new ArmCapture.
  EXPECT_FALSE(t->armed);
  EXPECT_FALSE(t->BeginCapture());
}

}  // namespace
