// The demo data of the scene's light and the level effects, read through the
// real packs and resource manager: the animations have the frames and play
// modes the objects rely on, and the pearl's bubble trail loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/draw/animation.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/file_reader.h"
#include "engine/res/res_items.h"
#include "engine/res/res_mgr.h"

namespace fs = std::filesystem;

namespace {

// Opens the demo data the way the game does, through mounted packs and the resource manager, and
// checks what the effects need from it. SetUp mounts the run folder and its subfolders before it
// creates the manager, which reads its script by a bare name. The tests then look entries up by
// kind and name through Find, or read an effect definition straight from a pack.
class SceneFxData : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    m_engine = AcquireEngine(1);
    ASSERT_NE(m_engine, nullptr);
    m_engine->AddPack(run.c_str(), false);
    for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
      m_engine->AddPack((run / folder).c_str(), false);
    m_res = new vornResMgr("lorvane.vrc");
  }
  void TearDown() override {
    // The manager goes before the engine is released. If SetUp stopped early both pointers may
    // still be null, which delete accepts and the check below covers.
    delete m_res;
    if (m_engine) {
      m_engine->DropAllPacks();
      m_engine->Release();
    }
  }
  // Kind and name must both match, with case, so a sprite and an animation may share a name. The
  // first match wins, null means none, and the entry stays with the manager.
  const RES_ITEM* Find(int kind, const char* name) const {
    for (int i = 0; i < m_res->EntryCount(); ++i) {
      const RES_ITEM* e = m_res->Entry(i);
      if (e->kind == kind && std::string(e->name) == name) return e;
    }
    return nullptr;
  }

  c_VORN* m_engine = nullptr;
  vornResMgr* m_res = nullptr;
};

TEST_F(SceneFxData, AnimationsHaveTheFramesAndModesTheEffectsUse) {
  struct Want {
    const char* name;
    int minFrames;
    bool loop;
  } wants[] = {
      {"caustic", 2, true}, {"aniMeduza", 2, true}, {"aniMonet", 21, true},
      {"rakuska", 1, false}, {"sunduk", 2, false},  {"key", 2, true},
  };
  for (const Want& w : wants) {
    // The cast is sound because Find has matched the kind, and a null result stays null for the
    // check that follows.
    const auto* a = static_cast<const RES_ANIMATION*>(Find(RES_KIND_ANIMATION, w.name));
    ASSERT_NE(a, nullptr) << w.name;
    // The counts are minimums: 21 frames guarantee indexes 0 to 20, and longer animations pass
    // too.
    EXPECT_GE(a->frames, w.minFrames) << w.name;
    if (w.loop) {
      EXPECT_NE(a->mode & VORN_ANIM_LOOP, 0) << w.name;
      EXPECT_GT(a->fps, 0.0f) << w.name;
    }
  }
  for (const char* sprite : {"sunlight", "ls_bubble", "bubbles", "RayGlow", "HiddenPearl", "fish_shadow"})
    EXPECT_NE(Find(RES_KIND_SPRITE, sprite), nullptr) << sprite;
}

TEST_F(SceneFxData, PearlTrailIsAnEndlessEffectOfTheBubblePicture) {
  vornFileReader reader("particle4.psfv");
  vornEffectDefinition def;
  ASSERT_TRUE(ReadEffectDefinition(reader, &def));
  reader.Open(nullptr);
  EXPECT_EQ(def.lifetime, -1.0f);  // runs until the pearl lands and stops it
  EXPECT_GT(def.maxParticles, 0);
  EXPECT_GT(def.curves[CURVE_EMISSION].keys[0].value, 0.0f);
  EXPECT_LT(def.curves[CURVE_GRAVITY_MAX].keys[0].value, 0.0f);  // the bubbles rise
}

}  // namespace
