// The level effect objects, each to its death: the shell chip, the
// jellyfish, the coin, the hidden pearl, the chest and the key, and the
// class-wide depth creep.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/animation.h"
#include "engine/particles/particle_effect.h"
#include "game/scene/effects.h"
#include "scene_fx_fixture.h"

namespace {

using namespace scene_fx_test;

// Steps each effect object through its states at a fixed time step until it reports dead, checking
// positions, frame counts, sounds and quads on the way. The fake engine supplies scripted random
// values in the order the constructors ask for them and records what is played and drawn. Tests
// also write states and positions directly, to reach a case without living through the ones before
// it. Expected frame counts carry a small tolerance, because a timer that must pass its limit
// needs one step more than the plain division gives.
class SceneEffectsTest : public SceneFxTest {
 protected:
  void SetUp() override {
    // The depth counters are global and outlive a test. Without the reset below, the first object
    // of a test would be offset by every object made in the tests before it.
    SceneFxTest::SetUp();
    ResetEffectDepthCounters();
  }
  // Updates until the object reports dead (at most limit frames); the count.
  template <class T>
  int RunToDeath(T& obj, int limit) {
    // A result equal to limit means the object was still alive when the loop gave up, so callers
    // compare the count as well.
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
  // The size multiplies the carrier's drawn rise speed: 20 to 100 becomes 80 to 400 pixels a
  // second.
  EXPECT_EQ(chip.carrier->size, 4.0f);
  // Its own copy: the resource animation is never played or moved.
  EXPECT_FALSE(res->GetAnimation("rakuska")->playing);

  float lastY = chip.y;
  int frames = 0;
  while (!chip.IsDead() && frames < 600) {
    chip.Update(kDt, list);
    ++frames;
    // The chip has no motion of its own; it takes over its bubble's position in each update.
    EXPECT_EQ(chip.x, chip.carrier->x);
    EXPECT_EQ(chip.y, chip.carrier->y);
    // Holds from the first update on, because a carrier has no start delay.
    EXPECT_LT(chip.y, lastY);
    lastY = chip.y;
  }
  EXPECT_TRUE(chip.IsDead());
  EXPECT_LT(chip.y, 0.0f);
  // From y = 600 the slowest carrier needs about 2.8 s, or 165 frames, and the fastest about 1.3
  // s, or 77, so both limits leave room.
  EXPECT_GT(frames, 30);
  EXPECT_LT(frames, 300);  // 80 to 400 px/s, speeding up by 100 px/s each second

  // Drawn chip first, its bubble over it.
  ClearRecords();
  chip.Render();
  // An object that is already dead can still be drawn.
  ASSERT_EQ(fake.quads.size(), 2u);
  EXPECT_EQ(fake.quads[0].tex, res->GetAnimation("rakuska")->quad.tex);
}

TEST_F(SceneEffectsTest, ChipWithoutAPictureStillRisesAndDies) {
  BubbleChipObj chip(300.0f, 200.0f, 250.0f, nullptr);
  // RunToDeath returns 600 when it gives up, so a smaller count proves that the chip died.
  EXPECT_LT(RunToDeath(chip, 600), 600);
  ClearRecords();
  chip.Render();
  EXPECT_EQ(fake.quads.size(), 1u);  // only the bubble
}

TEST_F(SceneEffectsTest, ChipsMadeAtOnePlaceCreepApartAndTheCounterWraps) {
  const vornAnimation* a = res->GetAnimation("rakuska");
  BubbleChipObj first(0, 100, 250.0f, a), second(0, 100, 250.0f, a);
  vornVec3 p1, p2;
  // Each new object steps its class counter by 0.001 and sits that much nearer than the given
  // depth, so objects made at one place do not share a depth.
  EXPECT_FLOAT_EQ(first.GetPosition(p1).z, 250.0f - 0.001f);
  EXPECT_FLOAT_EQ(second.GetPosition(p2).z, 250.0f - 0.002f);
  g_effectDepth.chip = 1.0f;
  // The step takes the counter to 1.001, past its limit, so it goes back to 0 and this chip keeps
  // the depth it was given.
  BubbleChipObj wrapped(0, 100, 250.0f, a);
  EXPECT_EQ(wrapped.GetPosition(p1).z, 250.0f);
  EXPECT_EQ(g_effectDepth.chip, 0.0f);
}

// ---- Meduse2Obj --------------------------------------------------------------

TEST_F(SceneEffectsTest, JellyfishLivesInsideTheSidesAndTurnsBackAtTopAndBottom) {
  struct Case {
    const char* what;
    float x, y, driftX, driftY;
    bool dead;
    float driftYAfter;
  } cases[] = {
      {"exactly at the left edge", -64.0f, 300.0f, 0.0f, 0.0f, false, 0.0f},
      {"exactly at the right edge", 1088.0f, 300.0f, 0.0f, 0.0f, false, 0.0f},
      {"past the left edge", -64.5f, 300.0f, 0.0f, 0.0f, true, 0.0f},
      {"past the right edge", 1088.5f, 300.0f, 0.0f, 0.0f, true, 0.0f},
      {"above the band turns down at half speed", 500.0f, 95.0f, 0.0f, -0.4f, false, 0.2f},
      {"below the band turns up at half speed", 500.0f, 660.0f, 0.0f, 0.4f, false, -0.2f},
      {"inside the band keeps its drift", 500.0f, 300.0f, 0.0f, 0.4f, false, 0.4f},
      {"a lost position is gone", NAN, 300.0f, 0.0f, 0.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    // The constructor draws random drifts, so the case's own values are written over them before
    // the single update.
    Meduse2Obj m(c.x, c.y, 350.0f);
    m.driftX = c.driftX;
    m.driftY = c.driftY;
    m.Update(kDt, list);
    // The edges themselves, -64 and 1088, still count as inside. Every ordered comparison with NaN
    // is false, so a lost position counts as dead only if the test asks for not being inside.
    EXPECT_EQ(m.IsDead(), c.dead) << c.what;
    // Outside the band the drift is multiplied by -0.5, for example from -0.4 to 0.2.
    EXPECT_FLOAT_EQ(m.driftY, c.driftYAfter) << c.what;
  }
}

TEST_F(SceneEffectsTest, JellyfishChangesItsDriftEverySecondAndDriftsOffScreen) {
  fake.SeedRandom(11);
  Meduse2Obj m(900.0f, 300.0f, 350.0f);
  EXPECT_EQ(m.GetType(), AQUA_JELLYFISH);
  ASSERT_EQ(fake.randoms.size(), 3u);
  EXPECT_EQ(fake.randoms[0].min, 5.0f);  // amplitude, then the two drifts
  EXPECT_EQ(fake.randoms[2].max, 1.0f);
  m.driftX = 0.8f;
  m.driftY = 0.0f;
  // Drops the constructor's three draws, so that only the later drift changes are counted. One
  // change takes 61 updates, since 60 steps only reach the second without passing it: a life of
  // 200 frames has 199 / 61 = 3 changes, or 6 draws.
  ClearRecords();
  const float phase0 = m.phase;
  int frames = 0;
  while (!m.IsDead() && frames < 60 * 60) {
    m.Update(kDt, list);
    ++frames;
  }
  EXPECT_TRUE(m.IsDead());
  EXPECT_GT(m.x, 1088.0f);
  EXPECT_GT(m.phase, phase0);  // bobbing along with the rightward drift
  // Two new drift draws after each full second.
  EXPECT_EQ(static_cast<int>(fake.randoms.size()), 2 * ((frames - 1) / 61));
  ClearRecords();
  m.Render();
  ASSERT_EQ(fake.quads.size(), 1u);
  EXPECT_EQ(fake.quads[0].v[0].color, 0xFFFFFFFFu);
}

// ---- MonetObj ----------------------------------------------------------------

TEST_F(SceneEffectsTest, CoinBelowItsFloorLiesAtOnceOnAFlatFrameThenFades) {
  const vornAnimation* coin = res->GetAnimation("aniMonet");
  for (int frame : {19, 20}) {
    // Scripts the start frame. Frames from 19 on show the coin flat, so a coin that starts on one
    // and lands at once has no reason to turn further.
    fake.randomInts = {frame};
    MonetObj m(400.0f, 760.0f, 250.0f, coin);  // the floor line at depth 250 is about 680
    m.Update(kDt, list);
    EXPECT_EQ(m.fallSpeed, 0.0f);
    ASSERT_NE(m.animation, nullptr);
    EXPECT_FALSE(m.animation->playing);
    EXPECT_EQ(m.animation->currentFrame, frame);
    const float y = m.y;
    int frames = 1;
    while (m.timer <= 10.0f) {
      m.Update(kDt, list);
      ++frames;
      // Asked again after the update, because the step that takes the timer past 10 may already
      // have begun the fade.
      if (m.timer <= 10.0f) {
        ASSERT_EQ(m.opacity, 1.0f);
      }
    }
    EXPECT_EQ(m.y, y);  // lies where it is
    while (!m.IsDead() && frames < 60 * 20) {
      m.Update(kDt, list);
      ++frames;
    }
    EXPECT_TRUE(m.IsDead());
    EXPECT_EQ(m.opacity, 0.0f);
    // Ten seconds lying and one second fading make 660 steps, plus the extra step each timer needs
    // to pass its limit.
    EXPECT_NEAR(frames, 11 * 60 + 2, 2);
    EXPECT_EQ(m.animation->currentFrame, frame);
  }
}

TEST_F(SceneEffectsTest, CoinFallsFasterAndFasterUntilItPassesItsFloorLine) {
  fake.randomFloats = {5.0f, 10.0f};  // fall speed, drift
  MonetObj m(400.0f, 300.0f, 250.0f, res->GetAnimation("aniMonet"));
  vornVec3 p;
  // Uses the coin's own depth, which has crept 0.001 away from 250, so that the test and the coin
  // agree on the floor row.
  const float floor = ProjectDepth(0.0f, m.GetPosition(p).z);
  float lastStep = 0.0f;
  int frames = 0;
  while (m.y <= floor && frames < 600) {
    const float y0 = m.y, x0 = m.x;
    m.Update(kDt, list);
    ++frames;
    // The landing update is left out of these checks, since it stops the animation and ends the
    // fall.
    if (m.y <= floor) {
      // Each step is longer than the one before, which shows that the fall speeds up.
      EXPECT_GT(m.y - y0, lastStep);
      EXPECT_NEAR(m.x - x0, 10.0f * kDt, 1e-4f);
      EXPECT_TRUE(m.animation->playing);
    }
    lastStep = m.y - y0;
  }
  EXPECT_GT(m.y, floor);
  EXPECT_FALSE(m.animation->playing);
  EXPECT_GE(m.animation->currentFrame, 19);
  EXPECT_EQ(m.animation->secondsPerFrame, 1.0f / 30.0f);
  // Drawn a quarter turn round with its opacity.
  m.opacity = 0.5f;
  ClearRecords();
  m.Render();
  ASSERT_EQ(fake.quads.size(), 1u);
  // Half of 255 is 127.5, cut down to 127, which is 0x7F.
  EXPECT_EQ(fake.quads[0].v[0].color, 0x7FFFFFFFu);
  EXPECT_EQ(fake.quads[0].blend, ALPHABLEND);
  // The 8 x 8 frame turned clockwise about its corner (the hot spot).
  EXPECT_NEAR(fake.quads[0].v[0].x, m.x, 1e-3);
  // With y pointing down, a clockwise quarter turn brings the top right corner straight below the
  // top left one, 8 pixels lower.
  EXPECT_NEAR(fake.quads[0].v[1].x, m.x, 1e-3);
  EXPECT_NEAR(fake.quads[0].v[1].y, m.y + 8.0f, 1e-3);
}

TEST_F(SceneEffectsTest, DepthCreepIsPerClass) {
  const vornAnimation* coin = res->GetAnimation("aniMonet");
  MonetObj a(0, 0, 250.0f, coin), b(0, 0, 250.0f, coin);
  // The jellyfish starts from its own counter, so the two coins before it do not add to its
  // offset.
  Meduse2Obj j(0, 300, 350.0f);
  vornVec3 p;
  EXPECT_FLOAT_EQ(a.GetPosition(p).z, 249.999f);
  EXPECT_FLOAT_EQ(b.GetPosition(p).z, 249.998f);
  EXPECT_FLOAT_EQ(j.GetPosition(p).z, 349.999f);
  EXPECT_FLOAT_EQ(g_effectDepth.coin, 0.002f);
  // The object whose step takes its counter past 1 keeps the given depth.
  g_effectDepth.coin = 0.9995f;
  // 0.9995 + 0.001 passes 1, so the counter restarts at 0, and the next coin is again offset by a
  // single step.
  MonetObj c(0, 0, 250.0f, coin);
  EXPECT_EQ(c.GetPosition(p).z, 250.0f);
  MonetObj d(0, 0, 250.0f, coin);
  EXPECT_FLOAT_EQ(d.GetPosition(p).z, 249.999f);
  ResetEffectDepthCounters();
  EXPECT_EQ(g_effectDepth.coin, 0.0f);
  EXPECT_EQ(g_effectDepth.jellyfish, 0.0f);
}

// ---- HiddenPearlObj ----------------------------------------------------------

TEST_F(SceneEffectsTest, PearlSpiralsOutFallsSettlesAndWaitsForTheHeroine) {
  // Must follow the order of the constructor's draws; a draw added or moved there shifts each
  // value after it.
  fake.randomFloats = {3.0f, 0.7f, 0.5f, 0.25f, 8.0f, 30.0f};  // depth spread, final scale, angles, fall, drift
  HiddenPearlObj p(300.0f, 200.0f, 100.0f);
  EXPECT_EQ(p.GetType(), AQUA_TREASURE);
  ASSERT_EQ(fake.sounds.size(), 1u);
  EXPECT_EQ(fake.sounds[0].file, "0.ogg");
  vornVec3 pos;
  EXPECT_FLOAT_EQ(p.GetPosition(pos).z, 100.0f - 0.001f + 3.0f);
  EXPECT_FLOAT_EQ(p.finalScale, 0.7f);
  EXPECT_FLOAT_EQ(p.driftX, 30.0f);
  EXPECT_EQ(p.bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value, 32.0f);
  EXPECT_EQ(p.bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value, 32.0f);
  // The heroine's view of the pearl: she needs only to ask whether it waits, move it and mark it
  // dead.
  FetchablePearl& fetch = p;

  // State 0: grows at 2 per second from 0.1 to its final scale, then falls.
  int frames = 0;
  while (p.state == 0 && frames < 600) {
    p.Update(kDt, list);
    ++frames;
    EXPECT_LE(p.glowAlpha, 1.0f);
  }
  // 0.6 of growth at 2 a second takes 0.3 s, or 18 frames.
  EXPECT_NEAR(frames, 0.6f / 2.0f * 60.0f, 1.5f);
  // Exact, because the last growth step is cut off at the final scale.
  EXPECT_EQ(p.scale, 0.7f);
  EXPECT_EQ(p.glowAlpha, 1.0f);
  EXPECT_GE(p.bubbles->age, 0.0f);  // started at the pearl
  EXPECT_EQ(p.bubbles->position.x, 300.0f);
  EXPECT_FALSE(fetch.IsWaiting());

  // State 1: falls to its rest row with the bubbles following.
  const float rest = ProjectDepth(0.0f, p.depth) - 0.7f * 43.0f;
  // The pearl rests 0.7 * 43 = 30.1 pixels above its floor row, so a larger pearl comes to rest
  // higher.
  frames = 0;
  while (p.state == 1 && frames < 600) {
    p.Update(kDt, list);
    ++frames;
    EXPECT_EQ(p.bubbles->position.x, p.x);
    EXPECT_EQ(p.bubbles->position.y, p.y);
  }
  EXPECT_EQ(p.state, 2);
  // Exact, because landing sets the row instead of keeping the overshoot of the last step.
  EXPECT_EQ(p.y, rest);
  EXPECT_GT(p.x, 300.0f);
  // The same value that the crab's bubbles have while they are not emitting.
  EXPECT_EQ(p.bubbles->age, -2.0f);  // stopped emitting

  // State 2: the glow fades in a second.
  frames = 0;
  while (p.state == 2 && frames < 600) {
    p.Update(kDt, list);
    ++frames;
  }
  EXPECT_NEAR(frames, 61, 1);
  EXPECT_EQ(p.glowAlpha, 0.0f);
  // Only state 3 counts as waiting, so the pearl cannot be fetched while it falls or still glows.
  EXPECT_TRUE(fetch.IsWaiting());

  // State 3: still until the heroine moves it and carries it off.
  const float x = p.x;
  // Ten seconds without any change: a resting pearl has no time limit of its own.
  for (int i = 0; i < 600; ++i) p.Update(kDt, list);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, rest);
  EXPECT_FALSE(p.IsDead());
  fetch.MoveTo(10.0f, 20.0f);
  EXPECT_EQ(p.GetPosition(pos).x, 10.0f);
  // Reads the vector that the GetPosition call on the line before filled in.
  EXPECT_EQ(pos.y, 20.0f);
  fetch.SetDead();
  EXPECT_TRUE(p.IsDead());
  vornVec3 b;
  p.GetBounds(b);
  EXPECT_EQ(b.x, 10.0f - 32.0f);
  // The second component is the right edge, not a height: 10 + 32 = 42, although the pearl's y is
  // 20.
  EXPECT_EQ(b.y, 10.0f + 32.0f);
  EXPECT_EQ(b.z, 55.0f);
}

TEST_F(SceneEffectsTest, PearlShadowClearsAsItNearsTheFloor) {
  HiddenPearlObj p(300.0f, 200.0f, 100.0f);
  const float floor = ProjectDepth(0.0f, p.depth);
  struct Case {
    float y;
    uint32_t alpha;
  } cases[] = {{floor, 255}, {floor - 127.5f, 127}, {floor - 255.0f, 0}, {floor - 400.0f, 0}, {floor + 50.0f, 255},
               {NAN, 0}};
  // Alpha is 255 less the height above the floor, cut to a whole number and held between 0 and
  // 255. At 127.5 above the floor that gives 127, below the floor it stays 255, and a NaN height
  // gives 0.
  for (const Case& c : cases) {
    p.y = c.y;
    ClearRecords();
    p.RenderShadow();
    // The quad is sent even when it is fully transparent.
    ASSERT_EQ(fake.quads.size(), 1u) << c.y;
    EXPECT_EQ(fake.quads[0].v[0].color >> 24, c.alpha) << c.y;
    // On the floor line under the pearl, scaled with it (32 x 8, hot spot 16, 4).
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, floor - 4.0f * p.scale) << c.y;
  }
}

TEST_F(SceneEffectsTest, PearlLostInTheWaterLandsInsteadOfFallingForever) {
  HiddenPearlObj p(300.0f, 200.0f, 100.0f);
  p.state = 1;
  p.y = NAN;
  // A fall that waits for y to pass the rest row would never end, since no comparison with NaN is
  // true. One update has to land the pearl and give it a real row again.
  p.Update(kDt, list);
  EXPECT_EQ(p.state, 2);
  EXPECT_FALSE(std::isnan(p.y));
}

// ---- SundukObj ---------------------------------------------------------------

TEST_F(SceneEffectsTest, ChestKeySlidesInOpensJumpsRestsAndFades) {
  struct Side {
    float x;
    bool mirrored;
    // The key starts 64 pixels to one side, and c is where the chest picture's first corner is
    // expected, counted from x. Mirroring changes both.
    float keyOffset, c;
  } sides[] = {{512.0f, false, 64.0f, 2.0f}, {700.0f, true, -64.0f, 16.0f}};
  for (const Side& side : sides) {
    fake.randomFloats = {0.0f, 0.25f, 0.5f};
    // This is the resting height for scale 0.45, by the same formula that is checked with the
    // final scale at the end.
    const float y0 = ProjectDepth(0.0f, 50.0f) - 0.45f * 43.0f;
    ClearRecords();
    SundukObj chest(side.x, y0, 50.0f);
    ASSERT_EQ(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds[0].file, "7.ogg");
    EXPECT_EQ(chest.keyOffset, side.keyOffset);
    ASSERT_NE(chest.chest, nullptr);
    EXPECT_EQ(chest.chest->currentFrame, 1);
    EXPECT_FALSE(chest.chest->playing);

    // Frames spent in each state, and what the chest shows on entering it.
    int counts[7] = {};
    int frames = 0;
    while (!chest.IsDead() && frames < 60 * 30) {
      // The state is read before the update, so a step that changes the state is counted for the
      // state it began in.
      const int s = chest.state;
      chest.Update(kDt, list);
      ++counts[s];
      ++frames;
      if (s == 1 && chest.state == 2) {
        EXPECT_EQ(chest.chest->currentFrame, 0) << side.x;
        ASSERT_EQ(fake.sounds.size(), 2u);
        EXPECT_EQ(fake.sounds[1].file, "6.ogg");
      }
      if (s == 2 && chest.state == 2 && frames % 7 == 0) {
        // Empties only the quads. ClearRecords would drop the recorded sounds too, and their
        // number is checked when the lid opens.
        fake.quads.clear();
        chest.Render();
        // Glow twice, the chest, the chest again adding.
        ASSERT_EQ(fake.quads.size(), 4u);
        EXPECT_EQ(fake.quads[2].blend, ALPHABLEND);
        EXPECT_EQ(fake.quads[3].blend, 0u);
        EXPECT_NEAR(fake.quads[2].v[0].x, side.x + side.c, 1e-3);  // 16 x 16 frame, hot spot at its corner
        EXPECT_NEAR(fake.quads[2].v[0].y, chest.y + 13.0f, 1e-3);
        EXPECT_EQ(chest.chest->flipX, side.mirrored);
      }
      if (s == 0 && frames == 5) {
        fake.quads.clear();
        chest.Render();
        // The chest, then the key with its glow turned both ways.
        ASSERT_EQ(fake.quads.size(), 4u);
        EXPECT_NEAR(fake.quads[3].v[0].x, side.x + chest.keyOffset, 1e-3);
      }
    }
    EXPECT_TRUE(chest.IsDead()) << side.x;
    EXPECT_EQ(chest.state, 6);
    // The key covers 54 of its 64 pixels at 50 a second, which is about 65 frames.
    EXPECT_NEAR(counts[0], 54.0f / 50.0f * 60.0f, 1.5f) << side.x;
    EXPECT_NEAR(counts[1], 31, 1) << side.x;
    // Only a lower limit, as the length of the jump is not a fixed time.
    EXPECT_GT(counts[2], 10) << side.x;
    EXPECT_NEAR(counts[3], 61, 1) << side.x;
    EXPECT_NEAR(counts[4], 20 * 60 + 1, 1) << side.x;
    EXPECT_NEAR(counts[5], 31, 1) << side.x;
    // It grew while it jumped and came to rest on its floor line.
    EXPECT_GT(chest.scale, 0.6f);
    EXPECT_LE(chest.scale, 0.8f);
    // Scale and depth are read from the finished chest, so the rest row follows whatever they
    // became during the jump.
    EXPECT_FLOAT_EQ(chest.y, ProjectDepth(0.0f, chest.depth) - chest.scale * 43.0f);
    EXPECT_EQ(chest.opacity, 0.0f);
  }
}

TEST_F(SceneEffectsTest, ChestToldToFadeMidJumpStopsWhereItIs) {
  SundukObj chest(300.0f, 500.0f, 50.0f);
  chest.state = 2;
  // Negative is upward, so the chest is in the air when it is told to fade.
  chest.jumpSpeed = -10.0f;
  for (int i = 0; i < 5; ++i) chest.Update(kDt, list);
  ASSERT_EQ(chest.state, 2);
  chest.SetState(5);
  const float y = chest.y;
  const int frames = RunToDeath(chest, 600);
  EXPECT_NEAR(frames, 31, 1);
  // Fading does not finish the jump: the chest stays in mid-air instead of dropping to its floor
  // line.
  EXPECT_EQ(chest.y, y);
  EXPECT_EQ(chest.state, 6);
}

// ---- KeyObj ------------------------------------------------------------------

TEST_F(SceneEffectsTest, KeyGrowsShrinksFadesAndClosesOnItsTarget) {
  KeyObj key(100.0f, 100.0f, 50.0f, 400.0f, 500.0f);
  EXPECT_EQ(key.GetType(), AQUA_KEY);
  int frames = 0;
  float maxScale = 0.0f;
  // The start and the target are 300 and 400 pixels apart on the two axes, 500 in a straight line.
  float lastDistance = 500.0f;
  while (!key.IsDead() && frames < 600) {
    const float d = std::hypot(400.0f - key.x, 500.0f - key.y);
    key.Update(kDt, list);
    ++frames;
    // The scale grows in proportion to itself, at a rate of 2 a second. From 1 to 1.5 takes
    // ln(1.5) / 2, about 0.2 s, or 13 updates.
    maxScale = std::max(maxScale, key.scale);
    const float after = std::hypot(400.0f - key.x, 500.0f - key.y);
    // With 500 pixels left, the first step covers about 8.3. Each later step is shorter, so the
    // key comes close to its target without reaching it.
    EXPECT_NEAR(after, d * (1.0f - kDt), 1e-2f);  // a share of what is left
    lastDistance = after;
    if (frames == 1) {
      ASSERT_EQ(fake.sounds.size(), 1u);
      EXPECT_EQ(fake.sounds[0].file, "7.ogg");
      EXPECT_EQ(key.state, 1);
    }
  }
  EXPECT_TRUE(key.IsDead());
  EXPECT_EQ(key.state, 4);
  EXPECT_EQ(maxScale, 1.5f);
  EXPECT_EQ(key.opacity, 0.0f);
  EXPECT_EQ(key.scale, 0.0f);
  EXPECT_GT(lastDistance, 0.0f);
  // 1 update, ln(1.5)/2 s growing, 1 s of glow fading, 1/3 s fading out.
  EXPECT_NEAR(frames, 1 + 13 + 61 + 21, 3);
}

// ---- Missing resources -------------------------------------------------------

TEST_F(SceneEffectsTest, EffectsWithoutTheirPicturesLiveOutTheirLivesDrawingNothing) {
  // Set before the objects are built, because they look for their pictures while being
  // constructed.
  g_resMgr = nullptr;
  ClearRecords();
  Meduse2Obj jelly(1000.0f, 300.0f, 350.0f);
  MonetObj coin(0.0f, 760.0f, 250.0f, nullptr);
  BubbleChipObj chip(0.0f, 100.0f, 250.0f, nullptr);
  HiddenPearlObj pearl(0.0f, 100.0f, 100.0f);
  SundukObj chest(0.0f, 600.0f, 50.0f);
  KeyObj key(0.0f, 0.0f, 50.0f, 10.0f, 10.0f);
  // Fixes the drift toward the right edge, 88 pixels away, so that the jellyfish soon leaves the
  // screen.
  jelly.driftX = 1.0f;
  // A waiting pearl lives until it is fetched, which is why it is missing from the death checks at
  // the end.
  pearl.state = 3;
  // Starts at the fade, since the 20 seconds of rest before it would not fit into this run.
  chest.state = 5;
  AquaObj* all[] = {&jelly, &coin, &chip, &pearl, &chest, &key};
  // Twelve seconds cover the coin, which needs about eleven. The others die earlier and go on
  // being updated and drawn, so this also shows that dead objects put up with both.
  for (int i = 0; i < 60 * 12; ++i) {
    for (AquaObj* o : all) {
      o->Update(kDt, list);
      o->RenderShadow();
      o->Render();
    }
  }
  EXPECT_TRUE(fake.quads.empty());
  EXPECT_TRUE(jelly.IsDead());
  EXPECT_TRUE(coin.IsDead());
  EXPECT_TRUE(chip.IsDead());
  EXPECT_TRUE(chest.IsDead());
  EXPECT_TRUE(key.IsDead());
}

}  // namespace
