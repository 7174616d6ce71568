// The scene decor: bubbles and their bursts, the bubble source's timing, the
// caustic band, the sun rays, fixed pictures and the waving seaweed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/animation.h"
#include "game/profile/profile_files.h"
#include "game/scene/decor.h"
#include "scene_fx_fixture.h"

namespace {

using namespace scene_fx_test;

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
  Bubbles forced(100, 200, 1.0f);
  EXPECT_EQ(forced.Count(), 50);
  ASSERT_EQ(fake.randoms.size(), 50u * 6u);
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
  fake.randomFloats = {4.0f, 80.0f, -5.0f, 0.2f, 12.0f, 3.0f, 50.0f, 6.0f};
  Bubble b(Sprite("ls_bubble"), 10, 20, 2.0f);
  EXPECT_EQ(b.phase, 4.0f);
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
    b.phase = c.phase;
    b.startDelay = c.startDelay;
    b.alpha = c.alpha;
    b.y = c.y;
    b.active = c.active;
    b.riseSpeed = 100.0f;
    b.drift = 0.0f;
    const float y0 = b.y;
    EXPECT_EQ(b.Update(c.dt), c.finished) << c.what;
    EXPECT_FLOAT_EQ(b.phase, c.phase + c.dt * 3.0f) << c.what;
    if (!std::isnan(y0)) {
      EXPECT_EQ(b.y != y0, c.moved) << c.what;
    }
  }

  // Alpha reaching exactly 0: drawn once more, transparent; finished next time.
  Bubble b(Sprite("ls_bubble"), 100.0f, 300.0f, 1.0f);
  b.phase = 5.0f;
  b.startDelay = 0.0f;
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
  while (!b.Update(kDt) && frames < 60 * 30) {
    ++frames;
    shrinking = shrinking && b.Count() <= last;
    last = b.Count();
  }
  EXPECT_TRUE(shrinking);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_GT(frames, 60);       // the slowest start after up to about 6.7 s
  EXPECT_LT(frames, 60 * 20);  // every bubble fades within 10 s of its start
}

// ---- BubbleObj ---------------------------------------------------------------

TEST_F(SceneDecorTest, BubbleSourceBurstsNeverTwiceAtOnceAndCountsFromTheLastStart) {
  g_profile.soundVolume = 0.375f;
  BubbleObj src(200.0f, 0.0f, 300.0f, 1.0f, 0, 300, 300);
  EXPECT_EQ(src.GetType(), AQUA_DECOR);
  auto kill = [&] {
    ASSERT_NE(src.burst, nullptr);
    for (int i = 0; i < src.burst->bubbles.Count(); ++i) {
      Bubble* b = src.burst->bubbles[i];
      b->startDelay = -1.0f;
      b->y = -1000.0f;
    }
  };
  struct Step {
    const char* what;
    uint32_t advanceMs;
    bool killFirst;
    size_t bursts;  // bursts started so far
  } steps[] = {
      {"no time has passed", 0, false, 0},
      {"a first delay of 0 fires after 1 ms", 1, false, 1},
      {"no new burst while the old one lives", 1000, false, 1},
      {"the old one gone, the interval long past: at once", 0, true, 2},
      {"gone again, but 100 ms after the last start", 100, true, 2},
      {"300 ms after the last start: not yet", 200, false, 2},
      {"301 ms after the last start", 1, false, 3},
  };
  for (const Step& s : steps) {
    Advance(s.advanceMs);
    if (s.killFirst) kill();
    src.Update(kDt, list);
    EXPECT_EQ(fake.sounds.size(), s.bursts) << s.what;
  }
  for (const auto& snd : fake.sounds) {
    EXPECT_EQ(snd.file, "bubbles.ogg");
    EXPECT_EQ(snd.volume, 0.375f);
  }
  // Only the bubbles past their start delay are drawn.
  for (int i = 0; i < 100; ++i) src.Update(kDt, list);
  size_t started = 0;
  for (int i = 0; i < src.burst->bubbles.Count(); ++i)
    started += src.burst->bubbles[i]->startDelay < src.burst->bubbles[i]->phase ? 1 : 0;
  ClearRecords();
  src.Render();
  EXPECT_GT(started, 0u);
  EXPECT_EQ(fake.quads.size(), started);
}

TEST_F(SceneDecorTest, BubbleSourceIntervalRangeFromTheScriptIsKeptARange) {
  struct Case {
    int shortest, longest;
    float wantMin, wantMax;
  } cases[] = {{200, 500, 200, 500}, {500, 200, 200, 500}, {301, 300, 300, 301}, {-50, 100, 0, 100}};
  for (const Case& c : cases) {
    BubbleObj src(200.0f, 0.0f, 300.0f, 1.0f, 0, c.shortest, c.longest);
    Advance(1);
    ClearRecords();
    src.Update(kDt, list);
    ASSERT_FALSE(fake.randoms.empty());
    const auto& last = fake.randoms.back();  // drawn after the burst's own draws
    EXPECT_FALSE(last.isFloat);
    EXPECT_EQ(last.min, c.wantMin) << c.shortest << ".." << c.longest;
    EXPECT_EQ(last.max, c.wantMax) << c.shortest << ".." << c.longest;
    EXPECT_GE(src.interval, c.wantMin);
    EXPECT_LE(src.interval, c.wantMax);
  }
}

// ---- CausticObj --------------------------------------------------------------

TEST_F(SceneDecorTest, CausticDrawsFourStretchedCopiesClearAtItsEdges) {
  struct Case {
    int alpha;
    uint32_t bottom;
  } cases[] = {{128, 0x80FFFFFFu}, {255, 0xFFFFFFFFu}, {300, 0xFFFFFFFFu}, {-5, 0x00FFFFFFu}, {0, 0x00FFFFFFu}};
  for (const Case& c : cases) {
    CausticObj caustic(100.0f, c.alpha);
    ASSERT_NE(caustic.animation, nullptr);
    EXPECT_TRUE(caustic.animation->playing);
    ClearRecords();
    caustic.Render();
    ASSERT_EQ(fake.quads.size(), 4u);
    // (first corner, second corner) of each copy.
    const float rects[4][4] = {{0, 100, 400, 250}, {400, 100, 1024, 250}, {400, 400, 0, 250}, {1024, 400, 400, 250}};
    for (int i = 0; i < 4; ++i) {
      const vornQuad& q = fake.quads[static_cast<size_t>(i)];
      EXPECT_EQ(q.v[0].x, rects[i][0]);
      EXPECT_EQ(q.v[0].y, rects[i][1]);
      EXPECT_EQ(q.v[2].x, rects[i][2]);
      EXPECT_EQ(q.v[2].y, rects[i][3]);
      EXPECT_EQ(q.v[0].color, 0u);
      EXPECT_EQ(q.v[1].color, 0u);
      EXPECT_EQ(q.v[2].color, c.bottom) << c.alpha;
      EXPECT_EQ(q.v[3].color, c.bottom) << c.alpha;
    }
  }
  CausticObj caustic(0.0f, 100);
  vornVec3 p;
  EXPECT_EQ(caustic.GetPosition(p).z, 4000.0f);
  const int frame = caustic.animation->currentFrame;
  caustic.Update(0.2f, list);  // 10 frames per second in the test data
  EXPECT_NE(caustic.animation->currentFrame, frame);
}

// ---- SunRayObj ---------------------------------------------------------------

TEST_F(SceneDecorTest, SunRayFlaresAfterItsPeriodForHalfASineOfTwoPiSeconds) {
  fake.randomInts = {30, 5000, 5000, 5000, 5000};
  SunRayObj sun(200.0f, 30.0f);
  EXPECT_EQ(sun.GetType(), AQUA_SUNRAY);
  vornVec3 p;
  EXPECT_EQ(sun.GetPosition(p).z, -1000.0f);
  Advance(30);
  sun.Update(kDt, list);
  EXPECT_FALSE(sun.active[0]);  // 30 ms is not yet past a 30 ms period
  Advance(1);
  sun.Update(kDt, list);
  EXPECT_TRUE(sun.active[0]);
  EXPECT_FALSE(sun.active[1]);
  int frames = 1;
  uint32_t brightest = 0;
  while (sun.active[0] && frames < 1000) {
    fake.quads.clear();
    sun.Render();
    for (const vornQuad& q : fake.quads) brightest = std::max(brightest, q.v[0].color >> 24);
    if (frames == 200) {
      ASSERT_EQ(fake.quads.size(), 1u);
      // Scaled 4 about its hot spot (16, 0) at (200, -50), turned by 30 degrees.
      const float a = 30.0f * 0.017453292f;
      EXPECT_NEAR(fake.quads[0].v[0].x, -64.0f * std::cos(a) + 200.0f, 1e-3);
      EXPECT_NEAR(fake.quads[0].v[0].y, -64.0f * std::sin(a) - 50.0f, 1e-3);
      EXPECT_EQ(fake.quads[0].v[0].color >> 24, static_cast<uint32_t>(std::sin(sun.phase[0]) * 55.0f));
    }
    Advance(16);
    sun.Update(kDt, list);
    ++frames;
  }
  EXPECT_NEAR(frames, 3.1415927f / 0.5f * 60.0f, 2.0f);
  EXPECT_EQ(brightest, 54u);  // trunc(sin x * 55) never reaches 55
  EXPECT_EQ(sun.phase[0], 0.0f);
  // Each ray draws a new period in 30..5000 ms when it fires.
  ASSERT_GT(fake.randoms.size(), 5u);
  for (const auto& d : fake.randoms) {
    EXPECT_EQ(d.min, 30.0f);
    EXPECT_EQ(d.max, 5000.0f);
  }
}

// ---- StaticObj and ShadowObj -------------------------------------------------

TEST_F(SceneDecorTest, StaticPicturesKeepTheirOwnFlip) {
  StaticObj flipped("rock", 300.0f, 0.0f, 0.0f, 2.0f, true);
  StaticObj plain("rock", 300.0f, 0.0f, 0.0f, 2.0f, false);
  EXPECT_FALSE(Sprite("rock")->flipX);  // the shared sprite is left alone
  ClearRecords();
  flipped.Render();
  plain.Render();
  ASSERT_EQ(fake.quads.size(), 2u);
  EXPECT_EQ(fake.quads[0].v[0].u, fake.quads[1].v[1].u);
  EXPECT_EQ(fake.quads[0].v[1].u, fake.quads[1].v[0].u);
  EXPECT_LT(fake.quads[1].v[0].u, fake.quads[1].v[1].u);
  // Rock: 40 x 20, hot spot (10, 20), drawn at (300, 768) scaled 2.
  EXPECT_EQ(fake.quads[1].v[0].x, 280.0f);
  EXPECT_EQ(fake.quads[1].v[2].y, 768.0f);
  vornVec3 b;
  plain.GetBounds(b);
  EXPECT_EQ(b.x, 280.0f);
  EXPECT_EQ(b.y, 360.0f);
  EXPECT_EQ(b.z, 40.0f);
  vornVec3 p;
  EXPECT_EQ(plain.GetPosition(p).y, 768.0f);

  ShadowObj shadow("rock", 300.0f, 0.0f, 100.0f);
  EXPECT_EQ(shadow.GetType(), AQUA_SHADOW);
  shadow.GetBounds(b);
  EXPECT_EQ(b.x, 290.0f);
  EXPECT_EQ(b.y, 330.0f);
  EXPECT_EQ(b.z, 20.0f);
  EXPECT_FLOAT_EQ(shadow.GetPosition(p).y, ProjectDepth(0.0f, 100.0f));
}

// ---- AlgaeObj ----------------------------------------------------------------

TEST_F(SceneDecorTest, SeaweedWavesRowByRowOnWholePixels) {
  // weed: 20 x 50 texels from (8, 4) of a 64 x 128 texture, root row 40.
  AlgaeObj weed("weed", 200.0f, 100.0f, 300.0f, 6.0f);
  EXPECT_EQ(weed.GetType(), AQUA_DECOR);
  weed.Update(0.5f, list);
  EXPECT_EQ(weed.phase, 25.0f);
  ClearRecords();
  weed.Render();
  ASSERT_EQ(fake.quads.size(), 41u);  // one quad per row above the root, then the rest
  const float row = ProjectDepth(100.0f, 300.0f);
  const float left = 190.0f, top = row - 40.0f;
  for (int g = 0; g < 40; ++g) {
    const vornQuad& q = fake.quads[static_cast<size_t>(g)];
    const float h = 6.0f - 6.0f / 40.0f * static_cast<float>(g);
    const float shift = std::sin((static_cast<float>(g) + 25.0f) * 3.1415927f / 128.0f) * h;
    EXPECT_EQ(q.v[0].x, std::floor(left + shift + 0.5f)) << g;
    EXPECT_EQ(q.v[0].y, std::floor(top + static_cast<float>(g) + 0.5f)) << g;
    EXPECT_EQ(q.v[2].x - q.v[0].x, 20.0f);
    EXPECT_EQ(q.v[2].y - q.v[0].y, 1.0f);
    EXPECT_FLOAT_EQ(q.v[0].u, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.v[1].u, 28.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.v[0].v, (4.0f + static_cast<float>(g)) / 128.0f);
    EXPECT_FLOAT_EQ(q.v[3].v, (5.0f + static_cast<float>(g)) / 128.0f);
    EXPECT_EQ(q.v[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(q.v[0].z, 0.5f);
    EXPECT_EQ(q.tex, Sprite("weed")->quad.tex);
  }
  const vornQuad& body = fake.quads[40];
  EXPECT_EQ(body.v[0].x, std::floor(left + 0.5f));
  EXPECT_EQ(body.v[0].y, std::floor(top + 40.0f + 0.5f));
  EXPECT_EQ(body.v[2].y - body.v[0].y, 10.0f);
  EXPECT_FLOAT_EQ(body.v[0].v, 44.0f / 128.0f);
  EXPECT_FLOAT_EQ(body.v[2].v, 54.0f / 128.0f);
  // The top row swings by the whole amplitude, the root row hardly.
  EXPECT_NEAR(fake.quads[0].v[0].x - left, std::sin(25.0f * 3.1415927f / 128.0f) * 6.0f, 0.5f);

  vornVec3 b;
  weed.GetBounds(b);
  EXPECT_EQ(b.x, 190.0f);
  EXPECT_EQ(b.y, 210.0f);
  EXPECT_EQ(b.z, 40.0f);
}

TEST_F(SceneDecorTest, SeaweedWithoutARootRowOrWithABadOneStaysBounded) {
  AlgaeObj flat("flat_weed", 200.0f, 0.0f, 0.0f, 6.0f);
  ClearRecords();
  flat.Render();
  ASSERT_EQ(fake.quads.size(), 1u);  // only the body, the whole picture
  EXPECT_EQ(fake.quads[0].v[2].y - fake.quads[0].v[0].y, 50.0f);

  AlgaeObj bad("weed", 200.0f, 0.0f, 0.0f, 6.0f);
  bad.hotY = 5000.0f;  // a root below the picture: rows stop at its height
  ClearRecords();
  bad.Render();
  EXPECT_EQ(fake.quads.size(), 50u);
}

// ---- Missing pictures --------------------------------------------------------

TEST_F(SceneDecorTest, DecorWithoutItsPicturesDrawsNothingAndNeverCrashes) {
  g_resMgr = nullptr;
  CausticObj caustic(100.0f, 100);
  SunRayObj sun(100.0f, 10.0f);
  StaticObj rock("rock", 10, 0, 0, 1, true);
  ShadowObj shadow("rock", 10, 0, 0);
  AlgaeObj weed(nullptr, 10, 0, 0, 5);
  BubbleObj src(10, 0, 0, 1, 0, 10, 20);
  AquaObj* all[] = {&caustic, &sun, &rock, &shadow, &weed, &src};
  ClearRecords();
  for (int i = 0; i < 600; ++i) {
    Advance(16);
    for (AquaObj* o : all) {
      o->Update(kDt, list);
      o->RenderShadow();
      o->Render();
    }
  }
  EXPECT_TRUE(fake.quads.empty());
  vornVec3 b(1, 1, 1);
  EXPECT_EQ(rock.GetBounds(b).z, 0.0f);
}

}  // namespace
