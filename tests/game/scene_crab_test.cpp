// The crab: its tick timers (strictly due, across the wrap), the draws in its
// constructor and updates, moods, claws, pupils, the drawing order, alpha,
// owned animations, and the scene crab's walk.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/crab.h"
#include "support/scene_actor_rig.h"

namespace {

using P = cCrab::Part;

// Drives crabs with a settable clock and a seedable generator, so that each timer and random
// choice can be predicted, and compares recorded quads with ones drawn by hand from the crab's own
// parts. A test that predicts draws must set the clock and the seed before it builds the crab,
// because construction draws the periods and starts the timers. The later tests turn to the scene
// crab, which wraps a crab and adds walking, depth scale and a shadow. The cast in A is unchecked,
// so it suits only parts that really are animations.
vornAnimation* A(vornSprite* s) { return static_cast<vornAnimation*>(s); }

class Crab : public SceneActorRig {
 protected:
  // The generator's draws a new crab makes, replayed from the seed.
  struct CtorDraws {
    int emission, blink, mood, claw;
  };
  // Must make the same calls with the same ranges in the same order as the constructor. It leaves
  // the generator just past those draws, so a caller can go on to replay an update; building the
  // matching crab needs a fresh SeedRandom.
  CtorDraws Replay(unsigned seed) {
    e.vorn->SeedRandom(seed);
    CtorDraws d;
    d.emission = static_cast<int>(e.vorn->RandomFloat(28, 158));
    d.blink = e.vorn->RandomInt(400, 4000);
    d.mood = e.vorn->RandomInt(4000, 15000);
    d.claw = e.vorn->RandomInt(4000, 15000);
    return d;
  }
  void SetClock(uint32_t ms) { e.hs.clock.Set(ms); }
  // Returned by value, so the result outlives the local vector that GetPosition fills.
  vornVec3 Pos(CrabObj& c) {
    vornVec3 p;
    return c.GetPosition(p);
  }
};

TEST_F(Crab, TimersAreDueStrictlyAfterTheirPeriodAcrossTheTickWrap) {
  const CtorDraws d = Replay(5);
  // The shortest period is 400, so even that one ends after the wrap: 0xFFFFFFFF - 200 + 400 comes
  // out as tick 199.
  const uint32_t start = 0xFFFFFFFFu - 200;  // every period runs past the wrap
  SetClock(start);
  e.vorn->SeedRandom(5);
  cCrab crab;
  EXPECT_EQ(crab.GetBubbles()->params.emission, d.emission);
  vornAnimation* blink = A(crab.GetPart(P::kBlink));
  ASSERT_NE(blink, nullptr);
  ASSERT_FALSE(blink->playing);
  // Unsigned addition wraps, so the sum is the right tick although it is smaller than start.
  SetClock(start + static_cast<uint32_t>(d.blink));  // exactly the period: not yet
  crab.Update(0);
  EXPECT_FALSE(blink->playing);
  SetClock(start + static_cast<uint32_t>(d.blink) + 1);
  crab.Update(0);
  EXPECT_TRUE(blink->playing);
  // Each mood has its own mouth, so comparing the pointers is enough to see a mood change.
  vornSprite* firstMouth = crab.GetPart(P::kMouth);
  SetClock(start + static_cast<uint32_t>(d.mood));
  crab.Update(0);
  EXPECT_EQ(crab.GetPart(P::kMouth), firstMouth);
  SetClock(start + static_cast<uint32_t>(d.mood) + 1);
  crab.Update(0);
  EXPECT_NE(crab.GetPart(P::kMouth), firstMouth);
}

TEST_F(Crab, AnUpdateWithEveryTimerDueDrawsInOrderAndScratchesTheDrawnClaw) {
  // Seeds whose claw draw comes out 0 and 1, found by replaying the draws
  // of the constructor and of one update with all three timers due.
  struct Found {
    // Zero means not found yet, which is why the search starts at seed 1.
    unsigned seed = 0;
    int moodPeriod = 0, emission = 0;
  } found[2];
  for (unsigned seed = 1; seed < 200 && (!found[0].seed || !found[1].seed); ++seed) {
    Replay(seed);
    Found f;
    f.seed = seed;
    // From here on the draws are those of the update, following directly on the constructor's.
    // Results that are not kept must still be drawn, or the claw side would be read from the wrong
    // place in the sequence.
    f.moodPeriod = e.vorn->RandomInt(14000, 25000);
    f.emission = static_cast<int>(e.vorn->RandomFloat(8, 30));
    e.vorn->RandomInt(400, 4000);
    e.vorn->RandomInt(4000, 15000);
    const int side = e.vorn->RandomInt(0, 1);
    if (!found[side].seed) found[side] = f;
  }
  ASSERT_TRUE(found[0].seed && found[1].seed);
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    SetClock(1000);
    e.vorn->SeedRandom(found[side].seed);
    cCrab crab;
    crab.SetScale(0.5f);
    Capture([&] { crab.Render(300, 400); });  // remembers where it stands
    vornSprite* const firstMouth = crab.GetPart(P::kMouth);
    // The longest first period is 15000, so 15001 ms later all three timers are due in the same
    // update, whatever was drawn.
    SetClock(1000 + 15001);
    crab.Update(0);
    // Mood 1: its mouth, bubbles at (x + 2s, y - 50s) with a new emission.
    EXPECT_NE(crab.GetPart(P::kMouth), firstMouth);
    EXPECT_EQ(crab.GetBubbles()->params.emission, found[side].emission);
    EXPECT_FLOAT_EQ(crab.GetBubbles()->position.x, 301.0f);
    EXPECT_FLOAT_EQ(crab.GetBubbles()->position.y, 375.0f);
    // A zero time step leaves the age of freshly started bubbles at exactly 0.
    EXPECT_EQ(crab.GetBubbles()->age, 0.0f);
    // The drawn claw scratches, the other keeps resting; both play.
    vornSprite* left = crab.GetPart(P::kLeftClaw);
    // The left and right slots show one of four claw animations: claws 1 and 2 scratch, claws 3
    // and 4 rest.
    vornSprite* right = crab.GetPart(P::kRightClaw);
    EXPECT_EQ(left, crab.GetPart(side == 0 ? P::kClaw1 : P::kClaw3));
    EXPECT_EQ(right, crab.GetPart(side == 0 ? P::kClaw4 : P::kClaw2));
    EXPECT_TRUE(A(left)->playing && A(right)->playing);
    // The scratch plays once (4 frames); then both claws go back to rest.
    for (int i = 0; i < 4; ++i) crab.Update(0.11f);
    // The fifth step lets the crab notice that the four frames are over; the checks hold whether
    // it swaps the claws back on this step or on the one before.
    crab.Update(0.11f);
    EXPECT_EQ(crab.GetPart(P::kLeftClaw), crab.GetPart(P::kClaw3));
    EXPECT_EQ(crab.GetPart(P::kRightClaw), crab.GetPart(P::kClaw4));
    EXPECT_TRUE(A(crab.GetPart(P::kLeftClaw))->playing);
  }
}

TEST_F(Crab, MoodsChangeTheMouthAndOnlyTheHappyOneBlowsBubbles) {
  SetClock(1000);
  cCrab crab;
  crab.SetScale(1.0f);
  Capture([&] { crab.Render(100, 200); });
  vornSprite* const initial = crab.GetPart(P::kMouth);
  // An age of -2 marks bubbles that are not emitting. It is assigned, not computed, so an exact
  // comparison works.
  EXPECT_EQ(crab.GetBubbles()->age, -2.0f);
  vornSprite* mouths[3] = {};
  // The happy mood comes last, so that its mouth and its bubbles are still current for the checks
  // after the loop.
  for (int mood : {0, 2, 1}) {
    crab.SetSmile(mood);
    mouths[mood] = crab.GetPart(P::kMouth);
    EXPECT_TRUE(A(mouths[mood])->playing);
    EXPECT_EQ(A(mouths[mood])->currentFrame, 0);
    EXPECT_EQ(crab.GetBubbles()->age == -2.0f, mood != 1) << mood;
  }
  EXPECT_EQ(mouths[0], initial);  // the content mouth is the first one shown
  EXPECT_NE(mouths[1], mouths[0]);
  EXPECT_NE(mouths[2], mouths[0]);
  EXPECT_NE(mouths[2], mouths[1]);
  // At scale 1 the bubbles start 2 right of and 50 above the anchor: (100 + 2, 200 - 50).
  EXPECT_FLOAT_EQ(crab.GetBubbles()->position.x, 102.0f);
  EXPECT_FLOAT_EQ(crab.GetBubbles()->position.y, 150.0f);
  crab.SetSmile(7);  // not a mood
  EXPECT_EQ(crab.GetPart(P::kMouth), mouths[1]);
}

TEST_F(Crab, DrawsItsPartsInOrderWithPupilsFollowingTheMouse) {
  SetClock(1000);
  cCrab crab;
  crab.SetScale(0.5f);
  const float x = 10, y = 300;
  // With the mouse exactly on the anchor the pupils have no offset from it, so the expected places
  // below are fixed numbers.
  MoveMouse(10, 300);
  const std::vector<RecordedQuad> got = Capture([&] { crab.Render(x, y); });
  const float s = 0.5f;
  // Drawing the same sprites by hand cancels out their textures and hot spots, leaving order,
  // position and scale to be compared.
  const std::vector<RecordedQuad> want = Capture([&] {
    for (P p : {P::kShell, P::kWalk2, P::kRightClaw, P::kBody, P::kWalk1, P::kLeftClaw, P::kEye})
      crab.GetPart(p)->DrawTransformed(x, y, 0, s, s);
    crab.GetPart(P::kPupil)->DrawTransformed(x - s, y, 0, s, s);
    // The second eye is 1.2 times as large: here its pupil is drawn at (19.5, 306) with scale 0.6.
    crab.GetPart(P::kPupil)->DrawTransformed(x + 19 * s, y + 12 * s, 0, s * 1.2f, s * 1.2f);
    crab.GetPart(P::kMouth)->DrawTransformed(x, y, 0, s, s);
    crab.GetPart(P::kBlink)->DrawTransformed(x, y, 0, s, s);
  });
  ASSERT_EQ(got.size(), 11u);
  ASSERT_EQ(want.size(), 11u);
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameQuad(got[i], want[i]);
  }
  // The mouse 1000 to the right moves both pupils 3 pixels right.
  MoveMouse(1010, 300);
  const std::vector<RecordedQuad> moved = Capture([&] { crab.Render(x, y); });
  ASSERT_EQ(moved.size(), 11u);
  for (size_t i = 0; i < moved.size(); ++i) {
    // Seven parts come before the pupils, so those are quads 7 and 8. The shift is in screen
    // pixels: it stays 3 at scale 0.5 and for the larger eye too.
    const float shift = (i == 7 || i == 8) ? 3.0f : 0.0f;
    EXPECT_NEAR(moved[i].v[0].x - got[i].v[0].x, shift, 1e-3) << i;
    EXPECT_NEAR(moved[i].v[0].y, got[i].v[0].y, 1e-3) << i;
  }
}

TEST_F(Crab, AlphaColoursEveryPart) {
  SetClock(1000);
  cCrab crab;
  for (int a : {0, 128, 255}) {
    crab.SetAlpha(a);
    // Covers the claws not on show as well; otherwise a scratch swapped in later would appear with
    // the old alpha.
    for (int p = 0; p < P::kPartCount; ++p) {
      ASSERT_NE(crab.GetPart(static_cast<P>(p)), nullptr);
      EXPECT_EQ(crab.GetPart(static_cast<P>(p))->quad.v[2].color, static_cast<uint32_t>(a) << 24 | 0xFFFFFFu)
          << a << " part " << p;
    }
  }
}

TEST_F(Crab, TwoCrabsRunTheirOwnAnimations) {
  SetClock(1000);
  cCrab a, b;
  EXPECT_NE(a.GetPart(P::kWalk1), b.GetPart(P::kWalk1));
  // The crab plays a copy, so the animation held by the resource manager is left alone.
  EXPECT_NE(a.GetPart(P::kWalk1), res->GetAnimation("crab_walk1"));
  a.StartWalk();
  EXPECT_TRUE(a.IsWalking());
  EXPECT_FALSE(b.IsWalking());
  a.Update(0.11f);
  b.Update(0.11f);  // advances only its own legs
  EXPECT_EQ(A(a.GetPart(P::kWalk1))->currentFrame, 1);
  EXPECT_EQ(A(a.GetPart(P::kWalk2))->currentFrame, 1);
  b.StartWalk();  // restarts b's walk, not a's
  EXPECT_EQ(A(a.GetPart(P::kWalk1))->currentFrame, 1);
  a.StopWalk();
  EXPECT_FALSE(a.IsWalking());
  a.Update(0.11f);
  EXPECT_EQ(A(a.GetPart(P::kWalk1))->currentFrame, 1);  // stopped where it was
  EXPECT_TRUE(b.IsWalking());
}

TEST_F(Crab, SceneCrabEasesToFarTargetsAndStopsOnArrival) {
  SetClock(1000);
  AquaList scene;
  // Within 40 it never moves and its legs stop at the next update, whether
  // it rested or walked before.
  for (bool walkedBefore : {false, true}) {
    SCOPED_TRACE(walkedBefore);
    CrabObj c(300, 0, 200);
    if (walkedBefore) {
      c.WalkTo(600, 0, 200);
      c.Update(1.0f / 60, scene);
    }
    const vornVec3 p = Pos(c);
    // A distance of exactly 40 already counts as arrived. WalkTo starts the legs regardless; it is
    // the next update that stops them.
    c.WalkTo(p.x + 40, 0, 200);
    EXPECT_TRUE(c.Crab().IsWalking());
    c.Update(1.0f / 60, scene);
    EXPECT_FLOAT_EQ(Pos(c).x, p.x);
    EXPECT_FALSE(c.Crab().IsWalking());
  }

  CrabObj c(300, 0, 200);
  c.WalkTo(700, 0, 200);
  c.Update(0.1f, scene);
  // The step is a share of the distance left, which makes the walk ease out: 0.1 * 0.0315 * 400 =
  // 1.26 pixels here.
  EXPECT_NEAR(Pos(c).x, 300 + 0.1f * 1 * 0.0315f * 400, 1e-4);  // m = 1 at the start
  EXPECT_TRUE(c.Crab().IsWalking());
  float t = 0;
  // The limit of 120 simulated seconds keeps a crab that never arrives from hanging the test.
  for (; t < 120 && c.Crab().IsWalking(); t += 1.0f / 60) c.Update(1.0f / 60, scene);
  EXPECT_FALSE(c.Crab().IsWalking());
  EXPECT_LE(std::fabs(Pos(c).x - 700), 40.0f);
  EXPECT_GT(Pos(c).x, 650.0f);
  const float rest = Pos(c).x;
  c.Update(1.0f / 60, scene);
  EXPECT_FLOAT_EQ(Pos(c).x, rest);
}

TEST_F(Crab, SceneCrabDrawsAtItsDepthScaleWithItsShadow) {
  SetClock(1000);
  CrabObj c(400, 10, 300);
  float ds = 0;
  const float row = ProjectDepth(10, 300, &ds);
  const std::vector<RecordedQuad> got = Capture([&] {
    c.Render();
    c.RenderShadow();
  });
  ASSERT_EQ(got.size(), 12u);
  // The crab is drawn at 0.465 of the depth scale and lifted by 40 of its own units, while the
  // shadow lies on the floor row at the full depth scale.
  const float s = ds * 0.465f;
  EXPECT_FLOAT_EQ(c.Crab().GetScale(), s);
  vornSprite* shadow = res->GetSprite("fish_shadow");
  const std::vector<RecordedQuad> want = Capture([&] {
    c.Crab().GetPart(P::kShell)->DrawTransformed(400, row - ds * 40 * 0.465f, 0, s, s);
    shadow->DrawTransformed(400, row, 0, ds, ds);
  });
  ASSERT_EQ(want.size(), 2u);
  ExpectSameQuad(got[0], want[0]);
  ExpectSameQuad(got[11], want[1]);
  EXPECT_EQ(got[11].v[0].color, 0x5FFFFFFFu);
  EXPECT_EQ(got[0].v[0].color, 0xFFFFFFFFu);
}

TEST_F(Crab, MissingPartsDoNotCrash) {
  vornResMgr* kept = g_resMgr;
  // The objects are built while there is no manager, so none of their pictures can be found.
  g_resMgr = nullptr;
  {
    CrabObj c(300, 0, 200);
    AquaList scene;
    c.WalkTo(700, 0, 200);
    SetClock(100000);
    c.Update(0.1f, scene);
    c.Crab().SetSmile(1);
    EXPECT_TRUE(Capture([&] {
                  c.Render();
                  c.RenderShadow();
                }).empty());
  }
  // The pointer is global and must be put back. The checks above are EXPECTs, which do not leave
  // the function, so this line is reached even when one fails.
  g_resMgr = kept;
}

}  // namespace
