// The heroine on virtual time: easing to targets, the debug key's draws,
// fetching waiting pearls (found by class, carried out to the end) and what
// each state draws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw/anim_vaf.h"
#include "engine/res/res_mgr.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_object.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/scene/heroine.h"
#include "game/scene/pearl_fetch.h"
#include "support/scene_actor_rig.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class FakePearl : public AquaObj, public FetchablePearl {
 public:
  FakePearl(float x, float y, float z, bool waiting = true) : AquaObj(AQUA_TREASURE), pos(x, y, z), waiting(waiting) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override {
    out = pos;
    return out;
  }
  bool IsDead() override { return dead; }
  bool IsWaiting() const override { return waiting; }
  void MoveTo(float x, float y) override {
    pos.x = x;
    pos.y = y;
    ++moves;
  }
  void SetDead() override { dead = true; }

  vornVec3 pos;
  bool waiting;
  bool dead = false;
  int moves = 0;
};

// Shares the pearl's type code but is no pearl.
class FakeChest : public AquaObj {
 public:
  FakeChest() : AquaObj(AQUA_TREASURE) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override {
    out = vornVec3(300, 600, 50);
    return out;
  }
};

float Dist2(const vornVec3& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

class Heroine : public SceneActorRig {
 protected:
  vornVec3 Pos(LorvaneObj& h) {
    vornVec3 p;
    return h.GetPosition(p);
  }
  vornAnimVAF* Vaf(const char* name) { return res->GetVAF(name); }
  // Updates until the state changes (or the time runs out); the state seen.
  int RunUntilChange(LorvaneObj& h, AquaList& scene, float dt, float seconds) {
    const int from = h.GetState();
    for (float t = 0; t < seconds && h.GetState() == from; t += dt) h.Update(dt, scene);
    return h.GetState();
  }
};

TEST_F(Heroine, EasingStartsSlowlyAndReachesTheTarget) {
  LorvaneObj h(100, 0, 0, 1.0f);
  const float row = ProjectDepth(0, 0);
  h.SwimTo(600, 0, 0);
  AquaList scene;
  h.Update(0.1f, scene);
  // Start and current are one point: m = 1, a step of 0.015 x dt of the way.
  EXPECT_NEAR(Pos(h).x, 100 + 0.015f * 0.1f * 500, 1e-4);
  EXPECT_FLOAT_EQ(Pos(h).y, row);

  // The ease a screen sets scales the step.
  LorvaneObj quick(100, 0, 0, 1.0f);
  quick.SetEase(0.07f);
  quick.SwimTo(600, 0, 0);
  quick.Update(0.1f, scene);
  EXPECT_NEAR(Pos(quick).x, 100 + 0.07f * 0.1f * 500, 1e-4);

  // On virtual time she cruises there without overshooting.
  float last = Pos(h).x;
  for (int i = 0; i < 60 * 30 && h.IsFarFromTarget(); ++i) {
    h.Update(kDt, scene);
    ASSERT_GE(Pos(h).x, last);
    ASSERT_LE(Pos(h).x, 600.0f);
    last = Pos(h).x;
  }
  EXPECT_FALSE(h.IsFarFromTarget());
  EXPECT_EQ(h.GetState(), LorvaneObj::kSwimming);
}

TEST_F(Heroine, FarFromTargetOnlyBeyondForty) {
  // Over x, screen row and depth together.
  const float dRow = ProjectDepth(0, 530) - ProjectDepth(0, 500);
  const float dX = std::sqrt(40.0f * 40.0f - 30.0f * 30.0f - dRow * dRow);
  struct Case {
    float dx, dz;
    bool far;
  } cases[] = {{40, 0, false}, {40.01f, 0, true}, {dX - 0.01f, 30, false}, {dX + 0.01f, 30, true}};
  for (const Case& c : cases) {
    LorvaneObj h(100, 0, 500, 1.0f);
    h.SwimTo(100 + c.dx, 0, 500 + c.dz);
    EXPECT_EQ(h.IsFarFromTarget(), c.far) << c.dx << " " << c.dz;
  }
}

TEST_F(Heroine, DebugKeyDrawsDepthFirstAndXLast) {
  e.vorn->SeedRandom(77);
  const float depth = e.vorn->RandomFloat(0, 1024);
  const float height = e.vorn->RandomFloat(0, 30);
  const float x = e.vorn->RandomFloat(0, 1024);
  e.vorn->SeedRandom(77);
  LorvaneObj h(500, 0, 300, 1.0f);
  h.SetEase(1.0f / kDt);  // one update covers the whole way
  AquaList scene;
  PressKey('M');
  h.Update(kDt, scene);
  NextFrame();
  EXPECT_NEAR(Pos(h).x, x, 1e-3);
  EXPECT_NEAR(Pos(h).y, ProjectDepth(height, depth), 1e-3);
  EXPECT_NEAR(Pos(h).z, depth, 1e-3);
  // No key, no new target.
  h.Update(kDt, scene);
  EXPECT_NEAR(Pos(h).x, x, 1e-3);
}

// A player typing a name with an M in it must not send her off.
TEST_F(Heroine, DebugKeyIsTypingWhileTheNameWindowIsUp) {
  struct Window final : vornGUIObject {
    Window() : vornGUIObject(GUI_NAME, false) {}
    void Render() override {}
  };
  vornGUIManager windows;
  auto* name = new Window;
  windows.AddWidget(name);
  g_guiMgr = &windows;
  for (bool up : {true, false}) {
    SCOPED_TRACE(up);
    name->visible = up;
    LorvaneObj h(500, 0, 300, 1.0f);
    AquaList scene;
    PressKey('M');
    h.Update(kDt, scene);
    NextFrame();
    EXPECT_EQ(h.IsFarFromTarget(), !up);
  }
  g_guiMgr = nullptr;
}

TEST_F(Heroine, EnterFrameFollowsTheDistanceAndTheGrabStartsWithinTwenty) {
  struct Case {
    float d;
    int frame;
    int state;
  } cases[] = {
      {700, 0, LorvaneObj::kEntering}, {680, 0, LorvaneObj::kEntering}, {679, 1, LorvaneObj::kEntering},
      {100, 30, LorvaneObj::kEntering}, {21, 33, LorvaneObj::kEntering}, {20, 34, LorvaneObj::kGrabbing},
      // A long frame lands her on the pearl: frame 35 wraps to 0, and the
      // grab starts all the same.
      {0, 0, LorvaneObj::kGrabbing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    LorvaneObj h(500, 0, 300, 1.0f);
    FakePearl pearl(400, 600, 100);
    AquaList scene;
    scene.PushBack(&pearl);
    scene.PushBack(&h);
    h.Update(kDt, scene);  // the entry starts, at x -800, row 512
    ASSERT_EQ(h.GetState(), LorvaneObj::kEntering);
    const vornVec3 me = Pos(h);
    pearl.pos = vornVec3(me.x + c.d, me.y, pearl.pos.z);
    h.Update(kDt, scene);
    EXPECT_EQ(Vaf("irvia1")->currentFrame, c.frame);
    EXPECT_EQ(h.GetState(), c.state);
    scene.Free();
  }
}

TEST_F(Heroine, FetchesAPearlFirstInTheListToTheEnd) {
  for (float dt : {kDt, 0.2f}) {
    SCOPED_TRACE(dt);
    LorvaneObj h(500, 0, 300, 1.0f);
    FakePearl pearl(400, 620, 100);
    AquaList scene;
    scene.PushBack(&pearl);  // the farthest object is looked at too
    scene.PushBack(&h);
    std::vector<int> states{h.GetState()};
    bool pulledEarly = false;
    float exitDistanceBefore = 0.0f;
    vornVec3 lastBefore;
    for (float t = 0; t < 60 && h.GetState() != LorvaneObj::kAway; t += dt) {
      const vornVec3 before = Pos(h);
      const int moves = pearl.moves;
      const bool grabbing = h.GetState() == LorvaneObj::kGrabbing;
      h.Update(dt, scene);
      if (grabbing && h.GetState() == LorvaneObj::kGrabbing && Vaf("irvia2")->currentFrame <= 34 &&
          pearl.moves != moves)
        pulledEarly = true;
      if (h.GetState() != states.back()) states.push_back(h.GetState());
      if (h.GetState() == LorvaneObj::kAway) {
        exitDistanceBefore = Dist2(before, 1824, 512);
        lastBefore = before;
      }
      ASSERT_FALSE(pearl.dead && h.GetState() != LorvaneObj::kAway);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_FALSE(pulledEarly);
    EXPECT_TRUE(pearl.dead);
    EXPECT_GT(pearl.moves, 0);
    // She came from the left and leaves at the right, the pearl in her hand.
    EXPECT_LT(exitDistanceBefore, 20.0f);
    // The pearl follows the hand (right of her) as it was before her last move.
    EXPECT_NEAR(pearl.pos.x, lastBefore.x + 34, 1.0f);
    EXPECT_NEAR(pearl.pos.y, lastBefore.y, 1.0f);
    // Away: nothing more happens.
    h.Update(dt, scene);
    EXPECT_EQ(h.GetState(), LorvaneObj::kAway);
    scene.Free();
  }
}

TEST_F(Heroine, TakesPearlsFromTheListEndAlternatingSidesAndNeverAChest) {
  LorvaneObj h(500, 0, 300, 1.0f);
  FakeChest chest;
  FakePearl resting(300, 600, 100, false);
  AquaList scene;
  scene.PushBack(&chest);
  scene.PushBack(&resting);
  scene.PushBack(&h);
  for (int i = 0; i < 10; ++i) h.Update(kDt, scene);
  EXPECT_EQ(h.GetState(), LorvaneObj::kSwimming);

  FakePearl a(200, 600, 120), b(700, 610, 80);
  scene.Free();
  for (AquaObj* o : std::initializer_list<AquaObj*>{&chest, &a, &b, &h}) scene.PushBack(o);
  h.Update(kDt, scene);
  EXPECT_EQ(h.GetState(), LorvaneObj::kEntering);
  EXPECT_NEAR(Pos(h).z, 80 - 0.001f, 1e-4);  // b, nearer the end, just in front of it
  EXPECT_LT(Pos(h).x, -700);                  // from the left
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kGrabbing);
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kLeaving);
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kAway);
  EXPECT_TRUE(b.dead);
  EXPECT_FALSE(a.dead);
  // The scene drops the dead pearl; a comes next, from the right.
  scene.Free();
  for (AquaObj* o : std::initializer_list<AquaObj*>{&chest, &a, &h}) scene.PushBack(o);
  h.Update(kDt, scene);
  EXPECT_EQ(h.GetState(), LorvaneObj::kEntering);
  EXPECT_NEAR(Pos(h).z, 120 - 0.001f, 1e-4);
  EXPECT_GT(Pos(h).x, 1700);
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kGrabbing);
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kLeaving);
  EXPECT_EQ(RunUntilChange(h, scene, kDt, 60), LorvaneObj::kAway);
  EXPECT_TRUE(a.dead);
  EXPECT_LT(Pos(h).x, -700);  // out at the left
  for (int i = 0; i < 10; ++i) h.Update(kDt, scene);
  EXPECT_EQ(h.GetState(), LorvaneObj::kAway);
  scene.Free();
}

TEST_F(Heroine, SwimToDuringAFetchEndsItAndNoPearlIsTakenLater) {
  for (int stopIn : {LorvaneObj::kEntering, LorvaneObj::kGrabbing, LorvaneObj::kLeaving}) {
    SCOPED_TRACE(stopIn);
    LorvaneObj h(500, 0, 300, 1.0f);
    FakePearl a(400, 620, 100), b(600, 620, 90);
    AquaList scene;
    scene.PushBack(&a);
    scene.PushBack(&h);
    for (float t = 0; t < 30 && h.GetState() != stopIn; t += kDt) h.Update(kDt, scene);
    ASSERT_EQ(h.GetState(), stopIn);
    h.SwimTo(500, 0, 300);
    EXPECT_EQ(h.GetState(), LorvaneObj::kSwimming);
    scene.PushBack(&b);
    for (int i = 0; i < 120; ++i) h.Update(kDt, scene);
    EXPECT_EQ(h.GetState(), LorvaneObj::kSwimming);
    EXPECT_FALSE(a.dead);
    EXPECT_FALSE(b.dead);
    scene.Free();
  }
}

TEST_F(Heroine, EachStateDrawsItsAnimationWithItsArguments) {
  LorvaneObj h(500, 0, 300, 1.0f);
  FakePearl pearl(400, 620, 100);
  AquaList scene;
  scene.PushBack(&h);
  h.Update(kDt, scene);
  vornSprite* shadow = res->GetSprite("fish_shadow");
  auto scaleAt = [](const vornVec3& p, float base) {
    float s = 0;
    ProjectDepth(p.y, p.z, &s);
    return (s + 0.2f) * base;
  };

  // Swimming: the bob, the upright tilt (a full turn) and the shadow.
  vornVec3 p = Pos(h);
  float s = scaleAt(p, 1.0f);
  const float phase = kDt * 4;
  const float upright = 360.0f * 0.0174533f;
  std::vector<RecordedQuad> got = Capture([&] {
    h.RenderShadow();
    h.Render();
  });
  std::vector<RecordedQuad> want = Capture([&] {
    shadow->SetColor(0x1FFFFFFFu, -1);
    shadow->Draw(p.x, p.y);
    Vaf("irvia0")->DrawTransformed(p.x + std::sin(phase) * 5, p.y + std::cos(phase) * 5 - s * 140, upright, s, s);
  });
  ASSERT_EQ(got.size(), 2u);
  ASSERT_EQ(want.size(), 2u);
  EXPECT_EQ(got[0].v[0].color, 0x1FFFFFFFu);
  ExpectSameQuad(got[0], want[0]);
  ExpectSameQuad(got[1], want[1]);
  // Bounds from the swim frame (60 x 80, hot spot x 30) at the drawn scale.
  vornVec3 b;
  h.GetBounds(b);
  EXPECT_NEAR(b.x, p.x - s * 30, 1e-3);
  EXPECT_NEAR(b.y, p.x + s * 30, 1e-3);
  EXPECT_NEAR(b.z, s * 80, 1e-3);

  // Entering (from the left, mirrored frames off, tilted +60 degrees while
  // far), then grabbing and leaving unrotated; no shadow in any of them.
  scene.Free();
  scene.PushBack(&pearl);
  scene.PushBack(&h);
  struct Step {
    int state;
    const char* vaf;
    float angle;
  } steps[] = {{LorvaneObj::kEntering, "irvia1", 1.0471976f},
               {LorvaneObj::kGrabbing, "irvia2", 0.0f},
               {LorvaneObj::kLeaving, "irvia3", 0.0f}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.vaf);
    RunUntilChange(h, scene, kDt, 60);
    ASSERT_EQ(h.GetState(), st.state);
    EXPECT_FALSE(Vaf(st.vaf)->flipX);
    p = Pos(h);
    s = scaleAt(p, 1.1f);  // her scale after the first fetch
    got = Capture([&] {
      h.RenderShadow();
      h.Render();
    });
    want = Capture([&] { Vaf(st.vaf)->DrawTransformed(p.x, p.y - s * 14, st.angle, s, s); });
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(want.size(), 1u);
    ExpectSameQuad(got[0], want[0]);
  }
  RunUntilChange(h, scene, kDt, 60);
  ASSERT_EQ(h.GetState(), LorvaneObj::kAway);
  EXPECT_TRUE(Capture([&] {
                h.RenderShadow();
                h.Render();
              }).empty());
  scene.Free();
}

TEST_F(Heroine, MissingResourcesDrawNothingAndDoNotCrash) {
  vornResMgr* kept = g_resMgr;
  g_resMgr = nullptr;
  {
    LorvaneObj h(500, 0, 300, 1.0f);
    FakePearl pearl(400, 620, 100);
    AquaList scene;
    scene.PushBack(&pearl);
    scene.PushBack(&h);
    for (float t = 0; t < 30 && !pearl.dead; t += kDt) h.Update(kDt, scene);
    EXPECT_TRUE(pearl.dead);
    EXPECT_TRUE(Capture([&] {
                  h.RenderShadow();
                  h.Render();
                }).empty());
    scene.Free();
  }
  g_resMgr = kept;
}

}  // namespace
