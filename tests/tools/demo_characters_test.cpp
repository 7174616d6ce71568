// The heroine's and the crab's demo data as the build made it, read through
// the resource script: the frame counts and play modes the code depends on,
// and a whole pearl fetch over the real animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/crab.h"
#include "game/scene/heroine.h"
#include "game/scene/pearl_fetch.h"
#include "support/recording_engine.h"

namespace {

namespace fs = std::filesystem;

// Starts an engine over the built data and publishes a resource manager through g_resMgr, which
// the game objects under test rely on.
class DemoCharacters : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef NEREON_DEMO_DATA
    // Returns from SetUp at once, so the test bodies are skipped; TearDown still copes, since res
    // is then empty.
    GTEST_SKIP() << "this build makes no demo data";
#endif
    // The last folder that has images wins, so run-folders is preferred when both exist.
    for (const char* dir : {"run", "run-folders"}) {
      fs::path candidate = fs::path(NEREON_BINARY_DIR) / dir;
      if (fs::is_directory(candidate / "image")) run = candidate;
    }
    ASSERT_FALSE(run.empty()) << "the build has not made the demo data";
    ASSERT_TRUE(e.Start());
    // The packs must be added before the resource manager is built, because its script is looked
    // up in them. The empty name adds the run folder itself.
    for (const char* folder : {"", "data", "script", "image", "sound"})
      ASSERT_TRUE(e.vorn->AddPack((run / folder).string().c_str(), false)) << folder;
    res = std::make_unique<vornResMgr>("lorvane.vrc");
    g_resMgr = res.get();
  }
  void TearDown() override {
    // Cleared before the manager is freed, so the global does not point at a destroyed object.
    g_resMgr = nullptr;
    res.reset();
  }

  fs::path run;
  RecordingEngine e;
  std::unique_ptr<vornResMgr> res;
};

// Stands in for a treasure that is both in the scene and fetchable. It reports itself as waiting
// at all times and only notes its death in a flag, which the test can read afterwards.
class Pearl : public AquaObj, public FetchablePearl {
 public:
  Pearl() : AquaObj(AQUA_TREASURE) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override {
    out = pos;
    return out;
  }
  bool IsWaiting() const override { return true; }
  void MoveTo(float x, float y) override { pos.x = x, pos.y = y; }
  void SetDead() override { dead = true; }
  vornVec3 pos{520, 640, 100};
  bool dead = false;
};

TEST_F(DemoCharacters, HeroineAnimationsHaveTheFramesAndModesHerFetchNeeds) {
  struct Want {
    const char* name;
    int frames;  // 0: any
    bool loop;
  } wants[] = {{"irvia0", 0, true}, {"irvia1", 35, true}, {"irvia2", 0, false}, {"irvia3", 0, true}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    vornAnimVAF* a = res->GetVAF(w.name);
    ASSERT_NE(a, nullptr);
    // Only irvia1 is held to an exact length; a 0 in the table leaves the count open.
    if (w.frames) EXPECT_EQ(a->frames, w.frames);
    EXPECT_EQ((a->mode & VORN_ANIM_LOOP) != 0, w.loop);
    EXPECT_GT(a->secondsPerFrame, 0.0f);
    // Checked first, as the loop over the pages would pass without testing anything if there were
    // none.
    ASSERT_FALSE(a->pageTextures.Count() == 0);
    for (int i = 0; i < a->pageTextures.Count(); ++i) EXPECT_NE(a->pageTextures[i], nullptr);
    EXPECT_GT(a->texW, a->baseHotX);
    EXPECT_GT(a->texH, a->baseHotY);
  }
  EXPECT_GT(res->GetVAF("irvia2")->frames, 35);

  // The whole fetch over them ends with the pearl carried off.
  LorvaneObj h(512, 0, 700, 1.0f);
  Pearl pearl;
  AquaList scene;
  scene.PushBack(&pearl);
  scene.PushBack(&h);
  // Steps at 60 updates a second and stops as soon as the pearl dies. The 30-second limit, about
  // 1800 steps, makes a fetch that never finishes fail instead of hanging.
  for (float t = 0; t < 30 && !pearl.dead; t += 1.0f / 60) h.Update(1.0f / 60, scene);
  EXPECT_TRUE(pearl.dead);
  // Read right after the update that killed the pearl, so the state must already have changed in
  // that step.
  EXPECT_EQ(h.GetState(), LorvaneObj::kAway);
  scene.Free();
}

TEST_F(DemoCharacters, CrabPartsHaveRatesAndModesAndItsBubblesRise) {
  for (const char* s : {"crab_telo", "crab_pancyr", "crab_eye1", "crab_eye2", "bubble", "fish_shadow"}) {
    vornSprite* sprite = res->GetSprite(s);
    ASSERT_NE(sprite, nullptr) << s;
    EXPECT_NE(sprite->GetTexture(), nullptr) << s;
  }
  struct Want {
    const char* name;
    bool loop;
  } wants[] = {{"crab_smile1", false}, {"crab_smile2", false}, {"crab_smile3", false},
               {"crab_morganie1", false}, {"crab_walk1", true}, {"crab_walk2", true},
               {"crab_claw1", false},  {"crab_claw2", false}};
  for (const Want& w : wants) {
    vornAnimation* a = res->GetAnimation(w.name);
    ASSERT_NE(a, nullptr) << w.name;
    EXPECT_GT(a->secondsPerFrame, 0.0f) << w.name;
    // A single frame would not move, so each of these parts needs at least two.
    EXPECT_GT(a->frames, 1) << w.name;
    EXPECT_EQ((a->mode & VORN_ANIM_LOOP) != 0, w.loop) << w.name;
  }
  // For these two only a positive rate is required; their mode and length are left open.
  for (const char* rest : {"crab_claw3", "crab_claw4"}) {
    ASSERT_NE(res->GetAnimation(rest), nullptr);
    EXPECT_GT(res->GetAnimation(rest)->secondsPerFrame, 0.0f);
  }

  cCrab crab;
  // The bubble block is the 128-byte file: particles live and grow.
  EXPECT_GT(crab.GetBubbles()->params.lifeMin, 0.0f);
  // The two ends of the lifetime range must be in order; equal values are allowed.
  EXPECT_GE(crab.GetBubbles()->params.lifeMax, crab.GetBubbles()->params.lifeMin);
  crab.Render(300, 400);
  crab.SetSmile(1);
  // Half a second in ten steps, after which at least one bubble must still be alive.
  for (int i = 0; i < 10; ++i) crab.Update(0.05f);
  EXPECT_GT(crab.GetBubbles()->count, 0);
}

}  // namespace
