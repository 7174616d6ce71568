// Fish drawn into the OpenGL device (Xvfb and Mesa): the generated cube fish
// lands on its screen row with depth testing, and the demo reef fish shows at
// scene scale. NEREON_FISH_SHOT names a PNG file to keep the demo frame in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/fish.h"
#include "scene_fish_fixture.h"
#include "support/gl_engine.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWater = 0xFF103A5Au;

// Pixels of the box around (cx, cy) that differ from the clear colour.
int Changed(const GlEngine& g, const std::vector<uint32_t>& px, int cx, int cy, int half) {
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x)
      if (x >= 0 && y >= 0 && x < g.width && y < g.height && g.At(px, x, y) != (kWater & 0xFFFFFF)) ++n;
  return n;
}

void Aim(FishBase& f, float x, float y, float z, vornVec3 dir) {
  f.x = x, f.y = y, f.z = z;
  f.direction = f.heading = dir;
}

}  // namespace

TEST(SceneFishGl, CubeFishLandsOnItsRow) {
  pack_test::TempDir dir;
  fish_test::WriteCubeFish(dir, 0xFFFF8040u);
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  ASSERT_TRUE(g.vorn->AddPack(dir.str().c_str(), false));
  std::vector<uint32_t> px;
  float row = 0;
  {
    FishObj fish("cube.vbm");
    Aim(fish, 512, 100, 100, vornVec3(1, 0, 0));
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(kWater);
    fish.Render();
    g.vorn->EndScene();
    row = ProjectDepth(100, 100);
    px = g.Read();
  }
  g.vorn->DropPack(dir.str().c_str());
  ASSERT_EQ(g.width, 1024);
  // The cube is 20 units at twice the depth scale (about 1.06): 42 pixels.
  const int r = static_cast<int>(row);
  for (int dx : {-12, 0, 12}) EXPECT_EQ(g.At(px, 512 + dx, r), 0xFF8040u) << dx;
  for (int dy : {-12, 12}) EXPECT_EQ(g.At(px, 512, r + dy), 0xFF8040u) << dy;
  EXPECT_EQ(g.At(px, 512, r + 40), kWater & 0xFFFFFF);
  EXPECT_EQ(g.At(px, 460, r), kWater & 0xFFFFFF);
}

TEST(SceneFishGl, DemoFishShowsAtSceneScale) {
  const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
  if (!fs::exists(run / "data" / "fish1.vbm")) GTEST_SKIP() << "build the demo data first";
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  for (const char* folder : {"data", "image", "script"}) g.vorn->AddPack((run / folder).c_str(), false);
  g.vorn->AddPack(run.c_str(), false);
  auto res = std::make_unique<vornResMgr>("lorvane.vrc");
  vornResMgr* oldRes = g_resMgr;
  g_resMgr = res.get();

  struct Placed {
    bool small;
    const char* file;
    float x, y, z;
    vornVec3 dir;
  };
  std::vector<Placed> places = {
      {false, "fish1.vbm", 300, 120, 60, {1, 0, 0}},     {false, "fish1.vbm", 720, 220, 420, {-0.8f, 0.1f, 0.6f}},
      {false, "fish1.vbm", 520, 60, 250, {0.3f, 0, 0.95f}},
  };
  const bool school = fs::exists(run / "data" / "fish2.vbm");
  if (school)
    for (int i = 0; i < 8; ++i)
      places.push_back({true, "fish2.vbm", 600.0f + 45.0f * static_cast<float>(i % 4), 300.0f + 30.0f * (i / 4),
                        150.0f + 9.0f * static_cast<float>(i), {1, 0.05f, 0.1f}});

  std::vector<uint32_t> px;
  std::vector<std::unique_ptr<FishBase>> fish;
  for (const Placed& p : places) {
    if (p.small)
      fish.push_back(std::make_unique<SmallFishObj>(p.file));
    else
      fish.push_back(std::make_unique<FishObj>(p.file));
    Aim(*fish.back(), p.x, p.y, p.z, p.dir);
    fish.back()->animTime = 4;
  }
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearTarget(kWater);
  for (auto& f : fish) f->RenderShadow();
  for (auto it = fish.rbegin(); it != fish.rend(); ++it) (*it)->Render();  // far first, as the scene sorts
  g.vorn->EndScene();
  px = g.Read();
  fish.clear();
  g_resMgr = oldRes;
  res.reset();

  if (const char* shot = std::getenv("NEREON_FISH_SHOT")) {
    std::vector<uint32_t> opaque(px.size());
    for (size_t i = 0; i < px.size(); ++i) opaque[i] = px[i] | 0xFF000000u;
    pack_test::WriteFile(shot, testpng::Make(g.width, g.height, opaque));
  }
  for (const Placed& p : places) {
    if (p.small) continue;
    SCOPED_TRACE(p.x);
    float s = 0;
    const int row = static_cast<int>(ProjectDepth(p.y, p.z, &s));
    // 40 units at twice the scale: a body of 50 to 100 pixels.
    EXPECT_GT(Changed(g, px, static_cast<int>(p.x), row, 6), 120);
    EXPECT_EQ(Changed(g, px, static_cast<int>(p.x), row - static_cast<int>(80 * s), 3), 0);
    // Its shadow on the floor below.
    EXPECT_GT(Changed(g, px, static_cast<int>(p.x), static_cast<int>(ProjectDepth(0, p.z)), 2), 0);
  }
}
