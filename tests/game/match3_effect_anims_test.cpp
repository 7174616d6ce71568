// The board's effects run to their end on a fixed step, and the manager
// keeps at most 1023 of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/match3/effect_anims.h"
#include "support/match3_rig.h"

namespace {

constexpr float kDt = 0.017f;  // clear of the float ties that 1/60 hits at some thresholds

class EffectAnims : public ::testing::Test {
 protected:
  const vornAnimation* Anim(const char* name) { return rig.res.GetAnimation(name); }
  const vornSprite* Sprite(const char* name) { return rig.res.GetSprite(name); }

  Match3Rig rig;
};

// Updates (each followed by a draw) until the effect reports it is done.
int UpdatesToFinish(cjAnim& e, float dt, int limit = 1000) {
  for (int i = 1; i <= limit; ++i) {
    const bool done = e.Update(dt);
    e.Render();
    if (done) return i;
  }
  return -1;
}

TEST_F(EffectAnims, EachEffectFinishesAfterItsLifetime) {
  auto points = [] {
    auto* p = new vornVec2[15];
    for (int i = 0; i < 15; ++i) p[i] = vornVec2(100.0f + 40.0f * static_cast<float>(i), 300.0f);
    return p;
  };
  struct Case {
    const char* name;
    std::function<cjAnim*()> make;
    int updates;
  };
  const Case cases[] = {
      // 15 updates of growth, then a fade over more than 1 s that starts in the next update.
      {"SpriteSplash", [&] { return new SpriteSplash(Sprite("sprPlus3"), 100, 100, 50, 4, false); }, 15 + 59},
      {"AnimJump", [&] { return new AnimJump(Anim("aniStar"), 100, 100); }, 35},
      {"SpriteJump", [&] { return new SpriteJump(Sprite("sprGold"), 100, 100); }, 59},
      {"AnimSchismFixed", [&] { return new AnimSchism(Anim("aniChain"), 100, 100, 20, 1.3f, true); }, 46},
      {"AnimSchismScattered", [&] { return new AnimSchism(Anim("bomb"), 100, 100, 5, 1.7f, false); }, 35},
      {"AniBomb", [&] { return new AniBomb(100, 100); }, 24},
      // One step every 2 updates: 15 bolts appear, then 15 vanish.
      {"AniLighting", [&] { return new AniLighting(points(), 15, 500, 100); }, 60},
      // Played once even from a looping source: 4 frames at 0.1 s.
      {"AnimAniOnce", [&] { return new AnimAni(Anim("aniStar"), 100, 100, 1); }, 24},
      {"AnimAniSijanie", [&] { return new AnimAni(Anim("aniSijanie"), 100, 100, 1); }, 18},
      // Without its resources an effect draws nothing but still ends.
      {"SplashWithoutSprite", [&] { return new SpriteSplash(nullptr, 100, 100, 50, 4, false); }, 74},
      {"AnimAniWithoutAnimation", [&] { return new AnimAni(nullptr, 0, 0, 1); }, 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<cjAnim> e(c.make());
    EXPECT_EQ(UpdatesToFinish(*e, kDt), c.updates) << c.name;
  }
}

TEST_F(EffectAnims, SplashGrowingInOneLongUpdateStillFadesForASecond) {
  SpriteSplash s(Sprite("sprPlus3"), 200, 300, 50, 4, false);
  EXPECT_FALSE(s.Update(2.0f));  // grow 8: held at 1, rising starts with fade 0
  EXPECT_FALSE(s.Update(0.5f));
  rig.engine.quads.clear();
  s.Render();
  ASSERT_EQ(rig.engine.quads.size(), 1u);
  const vornQuad& q = rig.engine.quads[0];
  EXPECT_EQ(q.v[0].color >> 24, 127u);  // fade 0.5
  EXPECT_FLOAT_EQ((q.v[0].y + q.v[2].y) / 2, 300 - 25);  // rose 50 px/s for 0.5 s
  EXPECT_TRUE(s.Update(0.51f));
}

TEST_F(EffectAnims, SchismCutsTheFrameShownIntoQuartersAroundTheCentre) {
  // Frame 2 of a 3-frame strip in a texture two frames wide sits on the second row.
  vornAnimation* chain = rig.res.GetAnimation("aniChain");
  chain->SetFrame(2);
  for (bool fixed : {true, false}) {
    AnimSchism s(chain, 300, 200, 20, 1.3f, fixed);
    struct Expect {
      float x, y, hx, hy;
    } want[4] = {{0, 64, 32, 32}, {32, 64, 0, 32}, {32, 96, 0, 0}, {0, 96, 32, 0}};
    for (int i = 0; i < 4; ++i) {
      const vornSprite* q = s.GetQuarter(i).sprite.get();
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->texX, want[i].x) << i;
      EXPECT_EQ(q->texY, want[i].y) << i;
      EXPECT_EQ(q->texW, 32);
      EXPECT_EQ(q->hotX, want[i].hx) << i;
      EXPECT_EQ(q->hotY, want[i].hy) << i;
      EXPECT_EQ(q->quad.blend, fixed ? chain->quad.blend : 0u) << i;
    }
    // Drawn at one point before they move, the quarters rebuild the 64 x 64 image.
    rig.engine.quads.clear();
    s.Render();
    ASSERT_EQ(rig.engine.quads.size(), 4u);
    EXPECT_FLOAT_EQ(rig.engine.quads[0].v[0].x, 300 - 32);
    EXPECT_FLOAT_EQ(rig.engine.quads[2].v[2].x, 300 + 32);
    EXPECT_FLOAT_EQ(rig.engine.quads[2].v[2].y, 200 + 32);
  }
  // The fixed pattern: the top quarters fly up and out, the bottom ones cross over.
  AnimSchism s(chain, 300, 200, 20, 1.3f, true);
  const float vx[4] = {-64, 64, -40, 40};
  const float vy[4] = {-2, -2, -1, -1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.GetQuarter(i).vx, vx[i]);
    EXPECT_EQ(s.GetQuarter(i).vy, vy[i]);
  }
}

TEST_F(EffectAnims, LightningBoltsFollowTheHeadAndTailWindow) {
  auto* p = new vornVec2[3]{{100, 400}, {300, 500}, {700, 100}};
  AniLighting storm(p, 3, 400, 100);
  ASSERT_EQ(rig.engine.streams, std::vector<std::string>{"molnia.ogg"});
  const int heads[] = {1, 2, 3, 3, 3, 3};
  const int tails[] = {0, 0, 0, 1, 2, 3};
  for (int step = 0; step < 6; ++step) {
    bool done = storm.Update(kDt);
    EXPECT_FALSE(done);
    done = storm.Update(kDt);
    EXPECT_EQ(storm.Head(), heads[step]);
    EXPECT_EQ(storm.Tail(), tails[step]);
    EXPECT_EQ(done, step == 5);
    rig.engine.quads.clear();
    storm.Render();
    // A bolt and two flashes per point shown.
    ASSERT_EQ(rig.engine.quads.size(), static_cast<size_t>(3 * (heads[step] - tails[step])));
    for (int i = tails[step]; i < heads[step]; ++i) {
      // The bolt hangs from the struck point and its far end reaches the storm piece.
      const vornQuad& bolt = rig.engine.quads[static_cast<size_t>(3 * (i - tails[step]))];
      EXPECT_NEAR((bolt.v[0].x + bolt.v[1].x) / 2, p[i].x, 0.01);
      EXPECT_NEAR((bolt.v[0].y + bolt.v[1].y) / 2, p[i].y, 0.01);
      EXPECT_NEAR((bolt.v[2].x + bolt.v[3].x) / 2, 400, 0.05);
      EXPECT_NEAR((bolt.v[2].y + bolt.v[3].y) / 2, 100, 0.05);
      EXPECT_EQ(bolt.v[0].color >> 24, 111u);
    }
  }
}

TEST_F(EffectAnims, ClockFlightEndsAtTheTargetFromEveryCell) {
  for (float dt : {1.0f / 60.0f, 0.05f}) {
    int overran = 0;
    for (int cell = 0; cell < 192; ++cell) {
      const float x = 64.0f + 64.0f * static_cast<float>(cell % 16), y = 64.0f + 64.0f * static_cast<float>(cell / 16);
      AniMoveTo m(Anim("clock"), x, y, 512, 0);
      const int n = UpdatesToFinish(m, dt, 10000);
      ASSERT_GT(n, 0) << "cell " << cell << " dt " << dt;
      // Ended within the life cap...
      EXPECT_LE(static_cast<float>(n) * dt, AniMoveTo::kMaxLife + 1.0f + dt) << "cell " << cell;
      // ... and at 60 updates a second by arriving.
      if (m.GetPosition().DistanceTo(512, 0) >= 10.0f) ++overran;
    }
    if (dt < 0.02f) {
      EXPECT_EQ(overran, 0);
    }
  }
}

class CountingAnim : public cjAnim {
 public:
  CountingAnim(int* live, std::vector<int>* drawn, int id) : m_live(live), m_drawn(drawn), m_id(id) { ++*m_live; }
  ~CountingAnim() override { --*m_live; }
  void Render() override { m_drawn->push_back(m_id); }
  bool Update(float) override { return finish; }
  bool finish = false;

 private:
  int* m_live;
  std::vector<int>* m_drawn;
  int m_id;
};

TEST_F(EffectAnims, ManagerHoldsAtMost1023AndReusesFreedSlots) {
  int live = 0;
  std::vector<int> drawn;
  {
    cjAnimMgr mgr;
    std::vector<CountingAnim*> made;
    for (int i = 1; i <= 1023; ++i) {
      made.push_back(new CountingAnim(&live, &drawn, i));
      ASSERT_EQ(mgr.Add(made.back()), i);
    }
    EXPECT_EQ(mgr.Add(new CountingAnim(&live, &drawn, 0)), 1024);
    EXPECT_EQ(live, 1023);  // the one that found no room is gone
    EXPECT_EQ(mgr.Add(nullptr), 0);

    mgr.RenderAll();
    ASSERT_EQ(drawn.size(), 1023u);
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(drawn.back(), 1023);

    made[4]->finish = true;
    made[9]->finish = true;
    mgr.UpdateAll(kDt);
    EXPECT_EQ(live, 1021);
    EXPECT_EQ(mgr.Count(), 1021);
    EXPECT_EQ(mgr.Add(new CountingAnim(&live, &drawn, 0)), 5);
    EXPECT_EQ(mgr.Add(new CountingAnim(&live, &drawn, 0)), 10);
  }
  EXPECT_EQ(live, 0);  // the manager deletes what still runs
}

}  // namespace
