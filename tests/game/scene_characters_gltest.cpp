// The crab and the heroine drawn from the demo data by the OpenGL device and
// read back: the crab's parts fit together where the code places them (the
// pupils in the eye whites, the shell above the anchor), and the heroine
// shows where her frame says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/crab.h"
#include "game/scene/heroine.h"
#include "support/gl_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWater = 0x10507A;

int Red(uint32_t c) { return (c >> 16) & 255; }
int Green(uint32_t c) { return (c >> 8) & 255; }
int Blue(uint32_t c) { return c & 255; }
int Light(uint32_t c) { return (Red(c) + Green(c) + Blue(c)) / 3; }

TEST(SceneCharactersGl, CrabPartsFitTogetherAndTheHeroineShows) {
  const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
  if (!fs::is_directory(run / "image" / "characters")) GTEST_SKIP() << "the build has not made the demo data";
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  for (const char* folder : {"", "data", "script", "image", "sound"})
    ASSERT_TRUE(g.vorn->AddPack((run / folder).string().c_str(), false)) << folder;
  auto res = std::make_unique<vornResMgr>("lorvane.vrc");
  g_resMgr = res.get();
  {
    cCrab crab;
    crab.SetScale(1.0f);
    LorvaneObj heroine(700, 0, 700, 1.0f);
    float depthScale = 0;
    const float row = ProjectDepth(0, 700, &depthScale);
    const float s = depthScale + 0.2f;
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000u | kWater);
    crab.Render(300, 400);
    heroine.RenderShadow();
    heroine.Render();
    g.vorn->EndScene();
    const std::vector<uint32_t> px = g.Read();
    if (const char* out = std::getenv("NEREON_SCENE_SHOT")) g.vorn->SaveScreenshot(out);

    // The pupils (the mouse is near the corner: at most 3 pixels off) sit in
    // the eye whites, one 28 right of and 64 above the anchor, the other at
    // (19, 12) + 1.2 times that.
    struct Eye {
      float x, y, r;
    } eyes[] = {{300 + 27, 400 - 64, 11.5f}, {300 + 52.6f, 400 - 64.8f, 12.8f}};
    for (const Eye& eye : eyes) {
      SCOPED_TRACE(eye.x);
      int darkest = 255;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          darkest = std::min(darkest, Light(g.At(px, static_cast<int>(eye.x) + dx, static_cast<int>(eye.y) + dy)));
      EXPECT_LT(darkest, 60);
      EXPECT_GT(Light(g.At(px, static_cast<int>(eye.x), static_cast<int>(eye.y + eye.r - 3))), 180);
      EXPECT_GT(Light(g.At(px, static_cast<int>(eye.x - eye.r + 3), static_cast<int>(eye.y + 1))), 180);
    }
    // Warm red-orange shell between the eyes and the body.
    const uint32_t shell = g.At(px, 300 + 70, 400 - 30);
    EXPECT_GT(Red(shell), Green(shell) + 40);
    EXPECT_GT(Red(shell), Blue(shell) + 80);
    // Nothing of the crab far to its left or below its feet.
    EXPECT_EQ(g.At(px, 300 - 120, 400), kWater);
    EXPECT_EQ(g.At(px, 330, 400 + 60), kWater);

    // The heroine: her frame (200 x 300, anchor at its centre) stands
    // 140 x scale above her floor point; much of it is her, none beyond.
    int mine = 0;
    const int cx = 700, cy = static_cast<int>(row - s * 140 + 5);
    for (int y = cy - static_cast<int>(120 * s); y < cy + static_cast<int>(120 * s); y += 2)
      for (int x = cx - static_cast<int>(40 * s); x < cx + static_cast<int>(40 * s); x += 2)
        if (g.At(px, x, y) != kWater) ++mine;
    EXPECT_GT(mine, 1200);
    EXPECT_EQ(g.At(px, cx + static_cast<int>(110 * s) + 8, cy), kWater);
    EXPECT_EQ(g.At(px, cx, cy - static_cast<int>(150 * s) - 8), kWater);
  }
  g_resMgr = nullptr;
  res.reset();
}

}  // namespace
