// Board pieces: kinds and their animations, gliding, one-cell steps, the
// wobble, appear and pulse effects, shared wildcard frames, the chest's
// mirroring and the manager.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/match3/pieces.h"
#include "support/match3_rig.h"

namespace {

// At the default speed of 600 px per second an update of this length moves a piece 10.2 px, so
// crossing a 64 px cell takes seven updates.
constexpr float kDt = 0.017f;

// Tests make pieces through the manager and judge them by their getters or by the quads that
// Render leaves in the rig's engine. Queued random numbers, recorded draws, quads and the clock
// all live in the rig, so a test sets or clears them just before the call it measures.
class Pieces : public ::testing::Test {
 protected:
  // Gives null for a piece that is not a cGO_ObjAni, which is how the Plain fallback is
  // recognised.
  static vornAnimation* AnimOf(cGameObj* p) {
    auto* a = dynamic_cast<cGO_ObjAni*>(p);
    return a ? a->GetAnimation() : nullptr;
  }
  // One update and one draw; the quads of the draw.
  std::vector<vornQuad> Frame(cGameObj* p, float dt = kDt) {
    p->Update(dt);
    // Cleared between the update and the draw, so the returned quads come from this Render alone.
    rig.engine.quads.clear();
    p->Render(0, 0);
    return rig.engine.quads;
  }
  static float Width(const vornQuad& q) { return q.v[1].x - q.v[0].x; }
  // An upright quad has its first two corners at the same height; the tolerance absorbs float
  // rounding.
  static bool Rotated(const vornQuad& q) { return std::fabs(q.v[0].y - q.v[1].y) > 1e-4f; }

  // Members are destroyed in reverse order, so the manager goes first, while the engine it was
  // made on still exists.
  Match3Rig rig;
  cGameObjMgr pieces;  // made after the rig: on its engine
};

TEST_F(Pieces, EachKindMakesItsClassWithItsAnimationStarted) {
  struct Case {
    PieceKind kind;
    bool playing;
    int frame;  // random starts draw 2 of 0..3
  } cases[] = {
      {PieceKind::Universal, true, 0},   {PieceKind::Box, false, 0},         {PieceKind::Meduza, true, 0},
      {PieceKind::Monet, false, 0},      {PieceKind::Rakuska, false, 0},     {PieceKind::Key, true, 0},
      {PieceKind::Sunduk, false, 1},     {PieceKind::Star, true, 2},         {PieceKind::UrchinBlack, true, 2},
      {PieceKind::UrchinBlue, true, 2},  {PieceKind::UrchinViolet, true, 2}, {PieceKind::Ustrica, true, 0},
      {PieceKind::Bomb, true, 2},        {PieceKind::Clock, true, 2},        {PieceKind::Groza, true, 2},
  };
  for (const Case& c : cases) {
    // Queued for every kind, but only the randomly started ones show it as their frame; the
    // recorded draws are cleared so that the count below covers this piece alone.
    rig.engine.randomInts = {2};
    rig.engine.randoms.clear();
    cGameObj* p = pieces.Create(static_cast<int32_t>(c.kind));
    const int code = static_cast<int>(c.kind);
    ASSERT_EQ(p->GetKind(), c.kind) << code;
    vornAnimation* a = AnimOf(p);
    ASSERT_NE(a, nullptr) << code;
    EXPECT_EQ(a->playing, c.playing) << code;
    EXPECT_EQ(a->currentFrame, c.frame) << code;
    if (c.frame == 2) {
      ASSERT_EQ(rig.engine.randoms.size(), 1u) << code;
      EXPECT_EQ(rig.engine.randoms[0].max, 3.0f) << code;  // the frame count - 1
    }
    EXPECT_EQ(p->GetAlpha(), 255);
    EXPECT_EQ(p->GetSpeed(), 600.0f);
    EXPECT_EQ(p->GetDirection(), 0);
  }
  EXPECT_EQ(pieces.Count(), 15);
  // Code 0 is Plain itself, 17 is one past the last kind, and the others are far outside the
  // range; an unknown code still yields a usable piece, not null.
  for (int code : {0, -1, 17, 1000}) {
    cGameObj* p = pieces.Create(code);
    EXPECT_EQ(p->GetKind(), PieceKind::Plain) << code;
    EXPECT_EQ(AnimOf(p), nullptr) << code;
  }
}

// Reaching the target and clearing the moving flag are separate events. With 1/60 s the piece
// covers 10 px per update: six updates make 60, the seventh lands on 64, and the flag drops on the
// eighth. With 0.017 s both fall on the seventh.
TEST_F(Pieces, GlideLandsAndStopsOneUpdateAfterArriving) {
  struct Case {
    float dt;
    int lands, stops;
  } cases[] = {{1.0f / 60.0f, 7, 8}, {0.017f, 7, 7}};
  for (const Case& c : cases) {
    cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Meduza));
    p->Place(0, 0);
    p->MoveTo(64, 0);
    int landed = 0, stopped = 0;
    for (int i = 1; i <= 20 && !stopped; ++i) {
      p->Update(c.dt);
      // The exact comparison holds because the glide ends on the target itself instead of
      // overshooting it.
      if (!landed && p->GetPosition().x == 64.0f) landed = i;
      if (!p->IsMoving()) stopped = i;
    }
    EXPECT_EQ(landed, c.lands) << c.dt;
    EXPECT_EQ(stopped, c.stops) << c.dt;
    EXPECT_EQ(p->GetPosition().y, 0.0f);
  }
}

// A step is 64 px with y growing downwards, so Up takes 200 to 136. With the second argument true
// only the direction is stored, and later updates must not move the piece.
TEST_F(Pieces, StepMovesOneCellOrOnlyRecordsTheDirection) {
  struct Case {
    PieceDirection d;
    float tx, ty;
  } cases[] = {{PieceDirection::Up, 300, 136},
               {PieceDirection::Right, 364, 200},
               {PieceDirection::Down, 300, 264},
               {PieceDirection::Left, 236, 200}};
  for (const Case& c : cases) {
    cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Star));
    p->SetPosition(300, 200);
    p->Step(c.d, false);
    EXPECT_TRUE(p->IsMoving());
    EXPECT_EQ(p->GetDirection(), static_cast<int32_t>(c.d));
    EXPECT_EQ(p->GetTarget().x, c.tx);
    EXPECT_EQ(p->GetTarget().y, c.ty);
    for (int i = 0; i < 20; ++i) p->Update(kDt);
    EXPECT_EQ(p->GetPosition().x, c.tx);
    EXPECT_EQ(p->GetPosition().y, c.ty);

    cGameObj* q = pieces.Create(static_cast<int32_t>(PieceKind::Star));
    q->SetPosition(300, 200);
    q->Step(c.d, true);
    EXPECT_FALSE(q->IsMoving());
    EXPECT_EQ(q->GetDirection(), static_cast<int32_t>(c.d));
    for (int i = 0; i < 20; ++i) q->Update(kDt);
    EXPECT_EQ(q->GetPosition().x, 300.0f);
    EXPECT_EQ(q->GetPosition().y, 200.0f);
  }
}

// Both effects are requested at once, yet the pulse waits for the wobble. The 80 frames leave
// ample room for 36 wobbling draws and 15 glows after them.
TEST_F(Pieces, WobbleRunsItsCourseOnceAndHoldsThePulse) {
  cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Star));
  p->SetPosition(200, 200);
  p->StartEffect(PieceEffect::Wobble);
  p->StartEffect(PieceEffect::Pulse);
  int wobbling = 0, glows = 0;
  for (int i = 1; i <= 80; ++i) {
    // A restart here would lengthen the wobble and push the count below past 36.
    if (i == 10) p->StartEffect(PieceEffect::Wobble);  // running: not restarted
    const std::vector<vornQuad> q = Frame(p);
    ASSERT_FALSE(q.empty());
    if (Rotated(q[0])) {
      ++wobbling;
      EXPECT_EQ(q.size(), 1u) << "nothing else is drawn while it wobbles";
    } else {
      // At rest the piece is drawn exactly on its position.
      EXPECT_FLOAT_EQ((q[0].v[0].x + q[0].v[2].x) / 2, 200.0f);
      EXPECT_FLOAT_EQ((q[0].v[0].y + q[0].v[2].y) / 2, 200.0f);
    }
    // Glow quads are told apart by blend 0; the piece's own quad uses ALPHABLEND.
    for (const vornQuad& g : q) glows += g.blend == 0u;
  }
  EXPECT_EQ(wobbling, 36);
  EXPECT_EQ(glows, 15);  // the pulse ran after the wobble
}

TEST_F(Pieces, AppearGrowsFromNothingInTwelveDraws) {
  cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Meduza));
  p->SetPosition(100, 100);
  p->StartEffect(PieceEffect::Appear);
  // Below zero, so that the first draw, of width 0, still counts as growth.
  float last = -1.0f;
  for (int i = 1; i <= 16; ++i) {
    const std::vector<vornQuad> q = Frame(p);
    ASSERT_EQ(q.size(), 1u);
    const float w = Width(q[0]);
    if (i == 1) {
      EXPECT_EQ(w, 0.0f);
    }
    // Draw 13 may exceed the full 64 px, so it is only checked from below; the exact size is
    // required from draw 14 on.
    if (i <= 12) {
      EXPECT_LT(w, 64.0f) << i;
      EXPECT_GT(w, last) << i;
    } else {
      EXPECT_GE(w, 64.0f) << i;
    }
    if (i >= 14) {
      EXPECT_FLOAT_EQ(w, 64.0f) << i;
    }
    last = w;
    // A restart would bring the width back to 0 and fail the growth check. The calls end after
    // draw 11, while the piece is still growing, because a later one could start a new effect.
    if (i < 12) p->StartEffect(PieceEffect::Appear);  // running: not restarted
  }
}

// The glow fades with time, so longer updates give fewer draws: 15 at 0.017 s but 7 at 0.04 s. The
// box accepts the effect and draws no glow.
TEST_F(Pieces, PulseGlowsAdditivelyExceptOnABoxAndNeverWrapsItsAlpha) {
  struct Case {
    PieceKind kind;
    float dt;
    int glows;
  } cases[] = {{PieceKind::Star, kDt, 15}, {PieceKind::Box, kDt, 0}, {PieceKind::Star, 0.04f, 7}};
  for (const Case& c : cases) {
    cGameObj* p = pieces.Create(static_cast<int32_t>(c.kind));
    p->SetPosition(100, 100);
    p->Update(c.dt);
    p->StartEffect(PieceEffect::Pulse);
    std::vector<uint32_t> alphas;
    for (int i = 0; i < 30; ++i) {
      const std::vector<vornQuad> q = Frame(p, c.dt);
      ASSERT_FALSE(q.empty());
      EXPECT_EQ(q[0].blend, static_cast<uint32_t>(ALPHABLEND));
      // Quad 0 is the piece itself and any further quad is a glow; the top byte of the colour is
      // its alpha.
      for (size_t k = 1; k < q.size(); ++k) {
        EXPECT_EQ(q[k].blend, 0u);
        alphas.push_back(q[k].v[0].color >> 24);
      }
    }
    ASSERT_EQ(static_cast<int>(alphas.size()), c.glows) << static_cast<int>(c.kind);
    for (size_t k = 1; k < alphas.size(); ++k) EXPECT_LT(alphas[k], alphas[k - 1]);
    // The box leaves the list empty, where front and back would be undefined.
    if (!alphas.empty()) {
      EXPECT_LE(alphas.front(), 140u);
      EXPECT_LE(alphas.back(), 12u);
    }
    if (c.dt > 0.03f) {
      EXPECT_EQ(alphas.back(), 0u);  // overshot past the end: 0, not a wrapped opaque flash
    }
  }
}

// A new wildcard takes its frame from one already on the board, even with other kinds created in
// between.
TEST_F(Pieces, NewWildcardsShareTheFirstWildcardsFrame) {
  cGameObj* first = pieces.Create(static_cast<int32_t>(PieceKind::Universal));
  AnimOf(first)->SetFrame(2);
  pieces.Create(static_cast<int32_t>(PieceKind::Star));
  cGameObj* second = pieces.Create(static_cast<int32_t>(PieceKind::Universal));
  EXPECT_EQ(AnimOf(second)->currentFrame, 2);
  pieces.UpdateAll(0.05f);  // frame timers half way to the next frame
  // Creating the third one also resets the timers of the first two; otherwise they would change
  // frame before it does.
  cGameObj* third = pieces.Create(static_cast<int32_t>(PieceKind::Universal));
  for (cGameObj* u : {first, second, third}) {
    EXPECT_EQ(AnimOf(u)->currentFrame, 2);
    EXPECT_EQ(AnimOf(u)->frameTimer, 0.0f);  // all three run in step
  }
}

// The period drawn at creation is 3000 ms from clock 1000, so the sparkle is due at 4000; the
// readings 3990 and 4010 bracket that moment.
TEST_F(Pieces, WildcardSparklesAtItsOwnPeriodWithLoweredAlpha) {
  rig.hs.clock.Set(1000);
  rig.engine.randomInts = {3000};
  cGameObj* u = pieces.Create(static_cast<int32_t>(PieceKind::Universal));
  // Drops the draw made at creation, leaving only those made by Update.
  rig.engine.randoms.clear();
  rig.hs.clock.Set(3990);
  u->Update(kDt);
  EXPECT_TRUE(rig.engine.randoms.empty());
  rig.hs.clock.Set(4010);
  u->Update(kDt);
  ASSERT_EQ(rig.engine.randoms.size(), 1u);  // a new period drawn, the sparkle replayed
  EXPECT_EQ(rig.engine.randoms[0].min, 2000.0f);
  EXPECT_EQ(rig.engine.randoms[0].max, 5000.0f);

  u->SetPosition(300, 300);
  rig.engine.quads.clear();
  u->Render(0, 0);
  ASSERT_EQ(rig.engine.quads.size(), 2u);
  EXPECT_EQ(rig.engine.quads[0].v[0].color >> 24, 255u);
  EXPECT_EQ(rig.engine.quads[1].v[0].color >> 24, 79u);
  EXPECT_FLOAT_EQ(rig.engine.quads[1].v[0].x, 300 - 5 - 32);  // the sparkle, 5 px up and left
  // Render leaves the sparkle's lowered alpha in the piece, so GetAlpha after a draw no longer
  // returns 255.
  EXPECT_EQ(u->GetAlpha(), 79);
}

// Only a chest strictly right of x 512 is mirrored. The drawing offset depends on the side: 600 is
// drawn at 616, but 400 at 402; vertically it is 13 px either way, and Render's arguments are
// added on top.
TEST_F(Pieces, ChestFacesTheBoardsMiddle) {
  struct Case {
    float x;
    bool mirrored;
    float drawX;
  } cases[] = {{600, true, 616}, {400, false, 402}, {512, false, 514}};
  for (const Case& c : cases) {
    cGameObj* p = pieces.Create(static_cast<int32_t>(PieceKind::Sunduk));
    p->SetPosition(c.x, 300);
    p->StartEffect(PieceEffect::Pulse);  // the chest draws no effects
    rig.engine.quads.clear();
    p->Update(kDt);
    p->Render(10, 20);
    ASSERT_EQ(rig.engine.quads.size(), 1u);
    const vornQuad& q = rig.engine.quads[0];
    EXPECT_FLOAT_EQ((q.v[0].x + q.v[2].x) / 2, c.drawX + 10);
    EXPECT_FLOAT_EQ((q.v[0].y + q.v[2].y) / 2, 313 + 20);
    EXPECT_NEAR(Width(q), 64 * cGO_Sunduk::kScale, 1e-3);
    // Mirroring swaps the texture's u coordinates and leaves the corners in place, so the width
    // stays positive.
    EXPECT_EQ(q.v[0].u > q.v[1].u, c.mirrored) << c.x;
  }
}

// Null and another manager's piece are ignored by Remove, and neither manager's count changes.
TEST_F(Pieces, ManagerRemovesOnlyWhatItHolds) {
  cGameObjMgr other;
  cGameObj* foreign = other.Create(static_cast<int32_t>(PieceKind::Star));
  cGameObj* a = pieces.Create(static_cast<int32_t>(PieceKind::Star));
  cGameObj* b = pieces.Create(static_cast<int32_t>(PieceKind::Bomb));
  pieces.Remove(nullptr);
  pieces.Remove(foreign);
  EXPECT_EQ(pieces.Count(), 2);
  EXPECT_EQ(other.Count(), 1);
  foreign->Update(kDt);  // still alive
  pieces.Remove(a);
  ASSERT_EQ(pieces.Count(), 1);
  // The list closes up after a removal, so indices held from before it are stale; an index past
  // the end gives null.
  EXPECT_EQ(pieces.At(0), b);
  EXPECT_EQ(pieces.At(1), nullptr);
  pieces.Clear();
  EXPECT_EQ(pieces.Count(), 0);
  pieces.Create(static_cast<int32_t>(PieceKind::Key));  // usable after a Clear
  EXPECT_EQ(pieces.Count(), 1);
}

// Copying mid-glide carries over position, target, moving flag, alpha and speed, so the copy goes
// on with the same glide as its own kind.
TEST_F(Pieces, CopyFromTakesMotionAndLooksButNotTheKind) {
  cGameObj* from = pieces.Create(static_cast<int32_t>(PieceKind::Star));
  from->SetPosition(10, 20);
  from->MoveTo(74, 20);
  from->SetAlpha(90);
  from->SetSpeed(200);
  cGameObj* to = pieces.Create(static_cast<int32_t>(PieceKind::Bomb));
  // A null source changes nothing: the alpha keeps its initial 255.
  to->CopyFrom(nullptr);
  EXPECT_EQ(to->GetAlpha(), 255);
  to->CopyFrom(from);
  EXPECT_EQ(to->GetKind(), PieceKind::Bomb);
  EXPECT_EQ(to->GetPosition().x, 10.0f);
  EXPECT_EQ(to->GetTarget().x, 74.0f);
  EXPECT_TRUE(to->IsMoving());
  EXPECT_EQ(to->GetAlpha(), 90);
  EXPECT_EQ(to->GetSpeed(), 200.0f);
}

}  // namespace
