// The speech bubble and the level-result panel drawn with the demo data on
// the real OpenGL device (Xvfb and Mesa), read back: a bubble spoken from the
// right side of the screen lies mirrored to the left of its anchor, and the
// result panel shows its cup and rows over the scene's colour.
// With NEREON_SHOT_DIR set, each picture is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/messages.h"
#include "game/panels/help.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWater = 0x0E6680;  // what the scene would show behind

int Brightness(uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }

class KitGl : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
    if (!fs::exists(run / "lorvane.vrc")) GTEST_SKIP() << "no demo data in " << run;
    START_OR_SKIP(g, 1024, 768);
    oldCwd = fs::current_path();
    fs::current_path(run);
    res = std::make_unique<vornResMgr>();
    res->AttachFolder(nullptr);
    for (const char* f : {"data", "sound", "script", "levels", "image", "lang", "font"}) res->AttachFolder(f);
    res->LoadScript("lorvane.vrc");
    g_resMgr = res.get();
    SetProfileDefaults(&g_profile);
    SetSaveTableDefaults(&g_saveTable);
  }
  void TearDown() override {
    g_resMgr = nullptr;
    res.reset();
    if (!oldCwd.empty()) fs::current_path(oldCwd);
  }
  std::vector<uint32_t> Frame(const std::function<void()>& draw, const char* shot) {
    EXPECT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearBuffers(0xFF000000u | kWater, true, true, false);
    draw();
    g.vorn->EndScene();
    std::vector<uint32_t> px = g.Read();
    if (const char* dir = std::getenv("NEREON_SHOT_DIR")) {
      std::vector<uint32_t> argb(px.size());
      for (size_t i = 0; i < px.size(); ++i) argb[i] = 0xFF000000u | (px[i] & 0xFFFFFF);
      auto png = testpng::Make(g.width, g.height, argb);
      std::ofstream(std::string(dir) + "/" + shot + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return px;
  }

  GlEngine g;
  fs::path oldCwd;
  std::unique_ptr<vornResMgr> res;
};

TEST_F(KitGl, BubbleFromTheRightSideIsMirroredLeftOfItsAnchor) {
  Dialog d;
  const float ax = 760, ay = 520;
  d.Show(ax, ay, DIALOG_YES_NO, 0.7f, 0.7f, "Shall we dive\ninto the reef?");
  while (d.state == 1) d.Update(0.02f);
  ASSERT_TRUE(d.flipped);
  const auto px = Frame([&] { d.Render(1.0f); }, "dialog_right");
  // Count the bubble's pixels (lighter than the water) on a row through its
  // body on either side of the anchor.
  const int row = static_cast<int>(ay - 60);
  int left = 0, right = 0;
  for (int x = 0; x < 1024; ++x) {
    if (Brightness(g.At(px, x, row)) < Brightness(kWater) + 150) continue;
    (x < ax ? left : right)++;
  }
  EXPECT_GT(left, 200) << "the body spreads to the left";
  EXPECT_LT(right, 20) << "nothing beyond the tail's tip";
  // Its buttons (Yes, No) sit on the lower rim, left of the anchor.
  EXPECT_LT(d.first->x, ax);
  EXPECT_LT(d.second->x, ax);
  EXPECT_NE(g.At(px, static_cast<int>(d.first->x), static_cast<int>(d.first->y)), kWater);
  // Far right of the anchor the water shows untouched.
  EXPECT_EQ(g.At(px, static_cast<int>(ax) + 60, row), kWater);
}

TEST_F(KitGl, LevelResultShowsCupAndRows) {
  g_profile.timeBudget = 180000;
  g_profile.timeLeft = 150000;
  g_profile.levelScore = 4250;
  g_profile.totalScore = 61800;
  std::snprintf(g_saveTable.bestTimeName[6], kNameSize, "Marlin");
  cLevelWin w;
  w.SetResults(6, false, true, 4, true, false, false, false);
  ASSERT_EQ(w.cup, 3);
  w.Open();
  for (int i = 0; i < 2000 && w.state != 8; ++i) w.Update(1.0f / 60);
  ASSERT_EQ(w.state, 8);
  const auto px = Frame([&] { w.Render(); }, "level_result");
  const int cx = static_cast<int>(w.anim.x), cy = static_cast<int>(w.anim.y);
  // The board covers the water around its centre.
  EXPECT_NE(g.At(px, cx, cy), kWater);
  EXPECT_NE(g.At(px, cx - 340, cy + 200), kWater);
  // Each row's value is bright text right of x + 180.
  for (int b : {-110, -85, -60, -35, -10}) {
    int bright = 0;
    for (int y = cy + b; y < cy + b + 20; ++y)
      for (int x = cx + 180; x < cx + 260; ++x) bright += Brightness(g.At(px, x, y)) > 600;
    EXPECT_GT(bright, 15) << "row " << b;
  }
  // Below the rows, where no text goes, the board shows through.
  int bright = 0;
  for (int x = cx + 180; x < cx + 260; ++x) bright += Brightness(g.At(px, x, cy + 30)) > 600;
  EXPECT_EQ(bright, 0);
  // The gold cup: warm yellow pixels in its picture.
  int gold = 0;
  for (int y = cy - 130; y < cy - 20; ++y)
    for (int x = cx - 300; x < cx - 160; ++x) {
      const uint32_t c = g.At(px, x, y);
      const int r = (c >> 16) & 0xFF, gr = (c >> 8) & 0xFF, bl = c & 0xFF;
      gold += r > 180 && gr > 120 && bl < 110;
    }
  EXPECT_GT(gold, 300);
}

TEST_F(KitGl, HelpPanelShowsItsPageAndPageButtons) {
  cHelp h;
  h.page = 1;
  h.Open();
  for (int i = 0; i < 200 && h.state != 2; ++i) h.Update(1.0f / 60);
  ASSERT_EQ(h.state, 2);
  const auto px = Frame([&] { h.Render(); }, "help");
  const int cx = static_cast<int>(h.anim.x), cy = static_cast<int>(h.anim.y);
  // The page's card fills 410 x 300 from offset (-205, -120): its corners
  // are rounded, so look just inside them.
  for (auto [dx, dy] : {std::pair{-190, -105}, {190, -105}, {-190, 165}, {190, 165}})
    EXPECT_NE(g.At(px, cx + dx, cy + dy), g.At(px, cx - 300, cy)) << dx << "," << dy;
  // Page 2 shows both page buttons and the close button on the lower rim.
  for (Button* b : {h.prev, h.close, h.next}) {
    EXPECT_FLOAT_EQ(b->y, h.anim.y + 202.0f);
    EXPECT_GT(Brightness(g.At(px, static_cast<int>(b->x) - 30, static_cast<int>(b->y) + 8)), 150);
  }
}

TEST_F(KitGl, BannerGoesOverAFallingText) {
  cMessageGo banner;
  cjMessage message;
  banner.Start();
  for (int i = 0; i < 2000 && banner.GetState() != 7; ++i) {
    banner.Update(1.0f / 60);
    if (banner.GetState() == 2)
      message.AddText(res->GetFont("msg_font"), 512, 250, 0.0f, 1.3f, 0.1f, 1.0f, 0.5f, "Level");
    message.UpdateAll(1.0f / 60);
  }
  ASSERT_EQ(banner.GetState(), 7);
  ASSERT_TRUE(message.busy);
  const auto px = Frame(
      [&] {
        message.RenderAll();
        banner.Render();
      },
      "banner");
  auto litIn = [&](int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lit += Brightness(g.At(px, x, y)) > 500;
    return lit;
  };
  // The go picture lights its place; far away the water is untouched.
  const int gx = static_cast<int>(banner.goX), gy = static_cast<int>(banner.goY);
  EXPECT_GT(litIn(gx - 100, gy - 40, gx + 100, gy + 40), 2000);
  EXPECT_EQ(g.At(px, 40, 700), kWater);
  // The glyphs of the text stand on y 250 around the centre.
  EXPECT_GT(litIn(420, 190, 604, 250), 200);
}

}  // namespace
