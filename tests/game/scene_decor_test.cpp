// The scene decor: bubbles and their bursts, the bubble source's timing, the
// caustic band, the sun rays, fixed pictures and the waving seaweed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/animation.h"
#include "game/scene/decor.h"
#include "scene_fx_fixture.h"

namespace {

using namespace scene_fx_test;

// Checks single bubbles and whole bursts against a fake engine that hands out scripted or seeded
// random values and records each draw and quad. ClearRecords comes just before the step under
// test, so that counts and indexes start from zero; it leaves the scripted values in place. Most
// tests overwrite a bubble's public fields after construction, which makes the random start values
// irrelevant.
class SceneDecorTest : public SceneFxTest {
 protected:
  vornSprite* Sprite(const char* name) { return res->GetSprite(name); }
  AquaList list;
};

// ---- Bubble ----------------------------------------------------------------

TEST_F(SceneDecorTest, BurstDrawsFiveValuesPerBubbleThenItsBound) {
  // A bound of 50 every time gives exactly 50 bubbles.
  fake.randomInts.assign(60, 50);
  fake.randomFloats.clear();
  ClearRecords();
  // The bound is drawn again after each bubble: 49 bubbles are still below 50, so one more is
  // made, and the 50th ends the burst.
  Bubbles forced(100, 200, 1.0f);
  EXPECT_EQ(forced.Count(), 50);
  ASSERT_EQ(fake.randoms.size(), 50u * 6u);
  // Each bubble takes five floats and then one integer, the bound, so every sixth record is the
  // integer.
  for (size_t i = 0; i < fake.randoms.size(); ++i) EXPECT_EQ(fake.randoms[i].isFloat, i % 6 != 5) << i;
  EXPECT_EQ(fake.randoms[5].min, 50.0f);
  EXPECT_EQ(fake.randoms[5].max, 150.0f);

  // Seeded: the burst ends at the first bubble count not below its bound.
  for (unsigned seed : {1u, 7u, 99u, 2024u}) {
    fake.randomInts.clear();
    fake.SeedRandom(seed);
    ClearRecords();
    Bubbles b(100, 200, 1.0f);
    ASSERT_GE(b.Count(), 50);
    ASSERT_LE(b.Count(), 150);
    // Works out the expected count from the recorded bounds alone. A bound of 60 drawn after
    // bubble 59 lets the burst go on; a bound of 55 after bubble 60 ends it at 60.
    int made = 0, stopAt = -1;
    for (const auto& d : fake.randoms) {
      if (d.isFloat) continue;
      ++made;
      if (made >= static_cast<int>(d.result)) {
        stopAt = made;
        break;
      }
    }
    EXPECT_EQ(b.Count(), stopAt) << seed;
  }
}

TEST_F(SceneDecorTest, BubbleTakesItsValuesInOrderAndTheCarrierStartsAtOnce) {
  // The first five values go to the constructor, the last three to InitCarrier.
  fake.randomFloats = {4.0f, 80.0f, -5.0f, 0.2f, 12.0f, 3.0f, 50.0f, 6.0f};
  Bubble b(Sprite("ls_bubble"), 10, 20, 2.0f);
  EXPECT_EQ(b.phase, 4.0f);
  // Speed, drift and scale are multiplied by the size of 2, so 80 becomes 160; phase and delay are
  // taken as drawn.
  EXPECT_EQ(b.riseSpeed, 160.0f);
  EXPECT_EQ(b.drift, -10.0f);
  EXPECT_EQ(b.scale, 0.4f);
  EXPECT_EQ(b.startDelay, 12.0f);
  EXPECT_EQ(b.alpha, 1.0f);
  EXPECT_TRUE(b.active);
  b.active = false;
  b.InitCarrier();
  EXPECT_EQ(b.phase, 3.0f);
  EXPECT_EQ(b.riseSpeed, 100.0f);
  EXPECT_EQ(b.drift, 12.0f);
  // Fixed, not drawn and not multiplied by the size.
  EXPECT_EQ(b.scale, 1.2f);
  EXPECT_EQ(b.startDelay, 0.0f);
  EXPECT_FALSE(b.active);  // left as it was
  const auto& r = fake.randoms;
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[1].min, 0.1f);
  EXPECT_EQ(r[1].max, 160.0f);
  EXPECT_EQ(r[6].min, 20.0f);
  EXPECT_EQ(r[6].max, 100.0f);
}

TEST_F(SceneDecorTest, BubbleWaitsRisesFadesAndFinishes) {
  struct Case {
    const char* what;
    float phase, startDelay, alpha, y;
    bool active;
    float dt;
    bool finished;
    bool moved;
  } cases[] = {
      {"waits while its delay is not below the phase", 1.0f, 1.0f, 1.0f, 300.0f, true, 0.0f, false, false},
      {"inactive never moves", 5.0f, 0.0f, 1.0f, 300.0f, false, 0.01f, false, false},
      {"rises once the phase passes the delay", 1.0f, 1.02f, 1.0f, 300.0f, true, 0.01f, false, true},
      {"alpha going below zero finishes", 5.0f, 0.0f, 0.0005f, 300.0f, true, 0.01f, true, false},
      {"above the screen finishes", 5.0f, 0.0f, 1.0f, -63.0f, true, 0.01f, true, true},
      {"a lost position finishes", 5.0f, 0.0f, 1.0f, NAN, true, 0.01f, true, true},
  };
  for (const Case& c : cases) {
    Bubble b(Sprite("ls_bubble"), 100.0f, 300.0f, 1.0f);
    // Overwrites what the constructor drew, so each case depends only on its own row.
    b.phase = c.phase;
    b.startDelay = c.startDelay;
    b.alpha = c.alpha;
    b.y = c.y;
    b.active = c.active;
    b.riseSpeed = 100.0f;
    b.drift = 0.0f;
    const float y0 = b.y;
    EXPECT_EQ(b.Update(c.dt), c.finished) << c.what;
    // The phase advances by 3 a second even for a bubble that is waiting or inactive. In the third
    // case it goes from 1.0 to 1.03 and so passes the delay of 1.02.
    EXPECT_FLOAT_EQ(b.phase, c.phase + c.dt * 3.0f) << c.what;
    // NaN differs from itself, so the comparison below would report a move in any case.
    if (!std::isnan(y0)) {
      EXPECT_EQ(b.y != y0, c.moved) << c.what;
    }
  }

  // Alpha reaching exactly 0: drawn once more, transparent; finished next time.
  Bubble b(Sprite("ls_bubble"), 100.0f, 300.0f, 1.0f);
  b.phase = 5.0f;
  b.startDelay = 0.0f;
  // Alpha falls by 0.1 a second. Using the same product as one 0.25 s update makes the subtraction
  // give exactly 0, which is not yet below zero.
  b.alpha = 0.1f * 0.25f;
  EXPECT_FALSE(b.Update(0.25f));
  EXPECT_EQ(b.alpha, 0.0f);
  EXPECT_EQ(b.quad.v[0].color, 0x00FFFFFFu);
  ClearRecords();
  b.Render();
  EXPECT_EQ(fake.quads.size(), 1u);
  EXPECT_TRUE(b.Update(0.01f));
}

TEST_F(SceneDecorTest, BubbleWobblesItsCornersAndHidesUntilItsStart) {
  Bubble b(Sprite("ls_bubble"), 100.0f, 300.0f, 1.0f);  // 16 x 16, hot spot (8, 8)
  b.phase = 1.0f;
  b.startDelay = 2.0f;
  ClearRecords();
  b.Render();
  EXPECT_TRUE(fake.quads.empty());
  b.phase = 2.5f;
  b.scale = 0.5f;
  b.Render();
  ASSERT_EQ(fake.quads.size(), 1u);
  // The offsets turn the square into a changing trapezoid. At phase 2.5 gx is about -2.4 and gy
  // about 1.8, so the top edge runs from 93.6 to 106.4 and the bottom edge only from 98.4 to
  // 101.6.
  const float gx = std::cos(2.5f) * 3.0f, gy = std::sin(2.5f) * 3.0f;
  const vornQuad& q = fake.quads[0];
  EXPECT_FLOAT_EQ(q.v[0].x, 96.0f + gx);
  EXPECT_FLOAT_EQ(q.v[0].y, 296.0f + gy);
  EXPECT_FLOAT_EQ(q.v[1].x, 104.0f - gx);
  EXPECT_FLOAT_EQ(q.v[1].y, 296.0f + gy);
  EXPECT_FLOAT_EQ(q.v[2].x, 104.0f + gx);
  EXPECT_FLOAT_EQ(q.v[2].y, 304.0f - gy);
  EXPECT_FLOAT_EQ(q.v[3].x, 96.0f - gx);
  EXPECT_FLOAT_EQ(q.v[3].y, 304.0f - gy);

  // Without a picture it still rises, and draws nothing.
  Bubble bare(nullptr, 100.0f, 300.0f, 1.0f);
  bare.phase = 30.0f;
  bare.startDelay = 0.0f;
  EXPECT_FALSE(bare.Update(kDt));
  EXPECT_LT(bare.y, 300.0f);
  ClearRecords();
  bare.Render();
  EXPECT_TRUE(fake.quads.empty());
}

TEST_F(SceneDecorTest, BurstEndsWhenEveryBubbleIsGone) {
  fake.SeedRandom(5);
  Bubbles b(512, 700, 1.0f);
  const int n = b.Count();
  ASSERT_GE(n, 50);
  int frames = 0, last = n;
  bool shrinking = true;
  // Update returns true once the burst is over; the cap of 30 seconds stops a burst that never
  // ends.
  while (!b.Update(kDt) && frames < 60 * 30) {
    ++frames;
    // Finished bubbles leave the list during the update, and none may be added.
    shrinking = shrinking && b.Count() <= last;
    last = b.Count();
  }
  EXPECT_TRUE(shrinking);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_GT(frames, 60);       // the slowest start after up to about 6.7 s
  EXPECT_LT(frames, 60 * 20);  // every bubble fades within 10 s of its start
}

}  // namespace
