// The seaweed through the OpenGL device with linear filtering: every row of
// the wave lands on one pixel row and shows its own texels, unblurred, even
// where the plant stands on a fractional row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/pack_fixture.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/decor.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace {

// Renders one swaying plant whose texels encode their own column and row, from a texture written
// to a temporary pack. The test works out each row's place again from the plant's phase and
// compares the frame read back with it. Blending between texels or a misplaced row therefore shows
// up as wrong pixels.
constexpr int kW = 24, kH = 40, kRoot = 30;

// The largest values, 39 * 6 = 234 and 23 * 10 = 230, still fit a byte, so each texel has its own
// colour. The fixed blue keeps it apart from the black clear.
uint32_t Texel(int c, int r) { return 0xFF000000u | uint32_t(r * 6) << 16 | uint32_t(c * 10) << 8 | 0x40u; }

TEST(SeaweedOnGl, RowsLandOnWholePixelsWithTheirOwnTexels) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  pack_test::TempDir dir;
  std::vector<uint32_t> px;
  for (int r = 0; r < kH; ++r)
    for (int c = 0; c < kW; ++c) px.push_back(Texel(c, r));
  const std::vector<uint8_t> png = testpng::Make(kW, kH, px);
  pack_test::WriteFile(dir.path() / "weed.png", std::string(png.begin(), png.end()));
  pack_test::WriteFile(dir.path() / "gl_weed.vrc",
                       "TEXTURE t_weed { FILENAME = \"weed.png\" }\n"
                       "SPRITE weed { TEXTURE = t_weed RECT = 0, 0, 24, 40 HOTSPOT = 12, 30 }\n");
  ASSERT_TRUE(g.vorn->AddPack(dir.str().c_str(), false));
  g.vorn->SetState(VORN_LINEARFILTER, 1);
  {
    vornResMgr res("gl_weed.vrc");
    g_resMgr = &res;
    AquaList list;
    AlgaeObj weed("weed", 300.5f, 100.0f, 300.0f, 7.0f);
    ASSERT_NE(weed.sprite, nullptr);
    weed.Update(0.37f, list);
    const float row = ProjectDepth(100.0f, 300.0f);
    ASSERT_NE(row, std::floor(row));  // a fractional row: the hard case
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000);
    weed.Render();
    g.vorn->EndScene();
    const auto shot = g.Read();
    const float left = 300.5f - 12.0f, top = row - kRoot;
    int wrong = 0;
    for (int r = 0; r < kH; ++r) {
      float shift = 0.0f;
      if (r < kRoot) {
        // The sway fades towards the root: up to 7 pixels at row 0, 3.5 at row 15, none from row
        // 30 down.
        const float h = 7.0f - 7.0f / kRoot * static_cast<float>(r);
        shift = std::sin((static_cast<float>(r) + weed.phase) * 3.1415927f / 128.0f) * h;
      }
      // Rounds to the nearest pixel: an unshifted row has left = 288.5 and starts at column 289.
      const int x0 = static_cast<int>(std::floor(left + shift + 0.5f));
      const int y = static_cast<int>(std::floor(top + static_cast<float>(r) + 0.5f));
      for (int c = 0; c < kW; ++c) {
        if (g.At(shot, x0 + c, y) != (Texel(c, r) & 0xFFFFFFu)) ++wrong;
      }
      EXPECT_EQ(g.At(shot, x0 - 1, y), 0u) << r;
      EXPECT_EQ(g.At(shot, x0 + kW, y), 0u) << r;
    }
    EXPECT_EQ(wrong, 0);
    // res dies at the end of this block, so the global pointer is dropped first.
    g_resMgr = nullptr;
  }
  g.vorn->DropPack(dir.str().c_str());
}

}  // namespace
