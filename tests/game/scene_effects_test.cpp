// The level effect objects, each to its death: the shell chip, the
// jellyfish, the coin, the hidden pearl, the chest and the key, and the
// class-wide depth creep.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/animation.h"
#include "game/scene/effects.h"
#include "scene_fx_fixture.h"

namespace {

using namespace scene_fx_test;

class SceneEffectsTest : public SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    ResetEffectDepthCounters();
  }
  // Updates until the object reports dead (at most limit frames); the count.
  template <class T>
  int RunToDeath(T& obj, int limit) {
    int n = 0;
    while (!obj.IsDead() && n < limit) {
      obj.Update(kDt, list);
      ++n;
    }
    return n;
  }
  AquaList list;
};

// ---- BubbleChipObj -----------------------------------------------------------

TEST_F(SceneEffectsTest, ChipRidesItsCarrierUpAndDiesAboveTheTopEdge) {
  fake.SeedRandom(3);
  BubbleChipObj chip(300.0f, 600.0f, 250.0f, res->GetAnimation("rakuska"));
  EXPECT_EQ(chip.GetType(), AQUA_CHIP);
  ASSERT_NE(chip.chip, nullptr);
  EXPECT_TRUE(chip.chip->playing);
  EXPECT_EQ(chip.chip->quad.blend, ALPHABLEND);
  EXPECT_EQ(chip.carrier->scale, 1.2f);
  EXPECT_EQ(chip.carrier->startDelay, 0.0f);
  EXPECT_EQ(chip.carrier->size, 4.0f);
  // Its own copy: the resource animation is never played or moved.
  EXPECT_FALSE(res->GetAnimation("rakuska")->playing);

  float lastY = chip.y;
  int frames = 0;
  while (!chip.IsDead() && frames < 600) {
    chip.Update(kDt, list);
    ++frames;
    EXPECT_EQ(chip.x, chip.carrier->x);
    EXPECT_EQ(chip.y, chip.carrier->y);
    EXPECT_LT(chip.y, lastY);
    lastY = chip.y;
  }
  EXPECT_TRUE(chip.IsDead());
  EXPECT_LT(chip.y, 0.0f);
  EXPECT_GT(frames, 30);
  EXPECT_LT(frames, 300);  // 80 to 400 px/s, speeding up by 100 px/s each second

  // Drawn chip first, its bubble over it.
  ClearRecords();
  chip.Render();
  ASSERT_EQ(fake.quads.size(), 2u);
  EXPECT_EQ(fake.quads[0].tex, res->GetAnimation("rakuska")->quad.tex);
}

TEST_F(SceneEffectsTest, ChipWithoutAPictureStillRisesAndDies) {
  BubbleChipObj chip(300.0f, 200.0f, 250.0f, nullptr);
  EXPECT_LT(RunToDeath(chip, 600), 600);
  ClearRecords();
  chip.Render();
  EXPECT_EQ(fake.quads.size(), 1u);  // only the bubble
}

TEST_F(SceneEffectsTest, ChipsMadeAtOnePlaceCreepApartAndTheCounterWraps) {
  const vornAnimation* a = res->GetAnimation("rakuska");
  BubbleChipObj first(0, 100, 250.0f, a), second(0, 100, 250.0f, a);
  vornVec3 p1, p2;
  EXPECT_FLOAT_EQ(first.GetPosition(p1).z, 250.0f - 0.001f);
  EXPECT_FLOAT_EQ(second.GetPosition(p2).z, 250.0f - 0.002f);
  g_effectDepth.chip = 1.0f;
  BubbleChipObj wrapped(0, 100, 250.0f, a);
  EXPECT_EQ(wrapped.GetPosition(p1).z, 250.0f);
  EXPECT_EQ(g_effectDepth.chip, 0.0f);
}

}  // namespace
