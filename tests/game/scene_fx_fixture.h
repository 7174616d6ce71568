// A stand-in world for the scene's decor and effect objects: a fake engine
// that records draws and one-shot sounds and serves random numbers from a
// seeded generator (or a scripted queue first), a virtual tick clock, and a
// resource manager over a small script, installed as g_resMgr.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "platform/headless/headless_services.h"
#include "support/fake_engine.h"

namespace scene_fx_test {

// Makes scene tests repeatable: random draws follow from a seed, and time is moved by hand through
// Advance. SetUp installs the platform services, gives the fake engine its files and then builds
// the resource manager on top of them; TearDown takes these down in reverse. A test drives an
// object and compares the engine's quads, randoms and sounds, which pile up until ClearRecords
// empties them.
constexpr float kDt = 1.0f / 60.0f;

class SeededEngine : public FakeEngine {
 public:
  struct Sound {
    std::string file;
    float volume;
  };

  // Next only shifts and xors, so a state of 0 would stay 0 for good; seed 0 therefore becomes 1.
  void SeedRandom(unsigned s) override { state = s ? s : 1u; }
  int RandomInt(int min, int max) override {
    if (!randomInts.empty() || max < min) return FakeEngine::RandomInt(min, max);
    // Both ends can come up: min -2 and max 2 give a span of 5, and a remainder of 3 gives -2 + 3
    // = 1.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    const int r = static_cast<int>(static_cast<uint32_t>(min) + Next() % span);
    randoms.push_back({false, static_cast<float>(min), static_cast<float>(max), static_cast<float>(r)});
    return r;
  }
  float RandomFloat(float min, float max) override {
    if (!randomFloats.empty()) return FakeEngine::RandomFloat(min, max);
    // The top 24 bits fit a float exactly, and scaling by 1 / 2^24 gives a fraction from 0 to just
    // under 1. Bits of 0x800000 mean 0.5, so a range of 0 to 30 yields 15.
    const float r = min + (max - min) * static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    randoms.push_back({true, min, max, r});
    return r;
  }
  void PlayStreamOnce(const char* file, float volume) override { sounds.push_back({file ? file : "", volume}); }

  std::vector<Sound> sounds;
  uint32_t state = 12345u;

 private:
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// Pictures the objects look up, on textures of known sizes.
inline const char* kScript =
    "TEXTURE t_fx { FILENAME = \"fx.png\" }\n"
    "TEXTURE t_weed { FILENAME = \"weed.png\" }\n"
    "ANIMATION caustic { TEXTURE = t_fx RECT = 0, 0, 64, 32 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
    "SPRITE sunlight { TEXTURE = t_fx RECT = 0, 32, 32, 128 HOTSPOT = 16, 0 }\n"
    "SPRITE ls_bubble { TEXTURE = t_fx RECT = 0, 160, 16, 16 HOTSPOT = 8, 8 }\n"
    "SPRITE bubbles { TEXTURE = t_fx RECT = 16, 160, 16, 16 HOTSPOT = 8, 8 }\n"
    "SPRITE rock { TEXTURE = t_fx RECT = 32, 160, 40, 20 HOTSPOT = 10, 20 }\n"
    "SPRITE weed { TEXTURE = t_weed RECT = 8, 4, 20, 50 HOTSPOT = 10, 40 }\n"
    "SPRITE flat_weed { TEXTURE = t_weed RECT = 8, 4, 20, 50 HOTSPOT = 10, 0 }\n"
    "ANIMATION aniMeduza { TEXTURE = t_fx RECT = 0, 192, 32, 32 FRAMES = 4 FPS = 8 MODE = LOOP }\n"
    "ANIMATION aniMonet { TEXTURE = t_fx RECT = 0, 224, 8, 8 FRAMES = 21 FPS = 30 MODE = LOOP }\n"
    "ANIMATION rakuska { TEXTURE = t_fx RECT = 0, 232, 8, 8 FRAMES = 2 FPS = 8 MODE = LOOP }\n"
    "ANIMATION sunduk { TEXTURE = t_fx RECT = 0, 240, 16, 16 FRAMES = 2 }\n"
    "ANIMATION key { TEXTURE = t_fx RECT = 32, 240, 8, 8 FRAMES = 4 FPS = 8 MODE = LOOP }\n"
    "ANIMATION bubbles { TEXTURE = t_fx RECT = 16, 160, 16, 16 FRAMES = 1 }\n"
    "SPRITE RayGlow { TEXTURE = t_fx RECT = 64, 192, 32, 32 HOTSPOT = 16, 16 }\n"
    "SPRITE HiddenPearl { TEXTURE = t_fx RECT = 96, 192, 16, 16 HOTSPOT = 8, 8 }\n"
    "SPRITE fish_shadow { TEXTURE = t_fx RECT = 64, 224, 32, 8 HOTSPOT = 16, 4 }\n";

class SceneFxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hs.clock.readCostUs = 0;
    platform::Install(&hs.services);
    fake.AddTextureFile("fx.png", 256, 256);
    fake.AddTextureFile("weed.png", 64, 128);
    // The script has to be registered before the manager below is built, which asks for it by
    // name.
    fake.AddFile("fx_test.vrc", std::string(kScript));
    res = std::make_unique<vornResMgr>("fx_test.vrc");
    g_resMgr = res.get();
  }
  void TearDown() override {
    // The global is cleared before its manager is destroyed, so it never dangles; the services go
    // last, after the manager's destructor has run.
    g_resMgr = nullptr;
    res.reset();
    platform::Install(nullptr);
  }
  void Advance(uint32_t ms) { hs.clock.Advance(ms); }
  // Empties the logs only: the generator's state and the scripted queues stay, so later draws
  // carry on where they were.
  void ClearRecords() {
    fake.quads.clear();
    fake.randoms.clear();
    fake.sounds.clear();
  }

  platform::headless::HeadlessServices hs;
  SeededEngine fake;
  // Declared after fake, so it is destroyed first and the engine outlives the scope that points to
  // it.
  FakeEngineScope scope{&fake};
  std::unique_ptr<vornResMgr> res;
};

}  // namespace scene_fx_test
