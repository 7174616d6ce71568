// The transition layer, the options window and the game bar drawn through the
// real OpenGL device (Xvfb and Mesa) and read back. The window and the bar
// use the demo data the build made. With NEREON_SHOT_DIR set, each picture is
// also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/draw/sprite.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/app/transition.h"
#include "game/gui/bars.h"
#include "game/profile/profile_files.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

void Shot(const GlEngine& g, const std::vector<uint32_t>& px, const char* name) {
  const char* dir = std::getenv("NEREON_SHOT_DIR");
  if (!dir) return;
  std::vector<uint32_t> opaque(px);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  const std::vector<uint8_t> png = testpng::Make(g.width, g.height, opaque);
  std::ofstream(fs::path(dir) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

fs::path RunDir() {
  const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
  return fs::is_directory(run / "image") ? run : fs::path();
}

// The demo data's packs, in the game's order.
void AttachDemoData(c_VORN* e, const fs::path& run) {
  e->AddPack(run.c_str(), false);
  for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
    e->AddPack((run / folder).c_str(), false);
}

bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

class KitBGl : public ::testing::Test {
 protected:
  void TearDown() override { g_resMgr = nullptr; }
  // The old frame: green with a red top-left quadrant, drawn into the capture.
  void Capture(cTransition& t, c_VORN* e) {
    vornSprite solid(static_cast<vornTexture*>(nullptr), 0, 0, 1, 1);
    t.ArmCapture();
    ASSERT_TRUE(t.BeginCapture());
    solid.SetColor(0xFF00FF00u, -1);
    solid.DrawStretched(0, 0, 1024, 768);
    solid.SetColor(0xFFFF0000u, -1);
    solid.DrawStretched(0, 0, 512, 384);
    t.EndCapture();
    (void)e;
  }
  std::vector<uint32_t> Frame(GlEngine& g, cTransition& t) {
    EXPECT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearBuffers(0xFF0000FFu, true, true, false);  // the new screens: blue
    t.Render();
    g.vorn->EndScene();
    return g.Read();
  }
};

TEST_F(KitBGl, CapturedFrameComesBackTheRightWayUpThenBubblesUncoverTheNewScreen) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  const fs::path run = RunDir();
  if (!run.empty()) AttachDemoData(g.vorn, run);
  cTransition t;
  Capture(t, g.vorn);

  // A wobble before its first step is the frame itself, texel for texel.
  t.Start(TRANSITION_WOBBLE, 1.0f, 0, 0, 0);
  std::vector<uint32_t> px = Frame(g, t);
  for (auto [x, y, c] : {std::tuple{0, 0, kRed}, {511, 383, kRed}, {512, 383, kGreen}, {511, 384, kGreen},
                         {1023, 0, kGreen}, {0, 767, kGreen}, {1023, 767, kGreen}, {300, 200, kRed}})
    EXPECT_EQ(g.At(px, x, y), c) << x << "," << y;

  // Half way through the bubbles (p near 0): the top rows still show the old
  // frame, the bottom rows have mostly faded to the new screen beneath.
  t.Start(TRANSITION_BUBBLES, 1.0f, 0, 0, 0);
  for (int i = 0; i < 67; ++i) t.Update(1.0f / 60.0f);
  ASSERT_TRUE(t.running);
  px = Frame(g, t);
  Shot(g, px, "bubbles_half.png");
  // Bubbles are random and may pass over any one pixel, so whole rows are
  // counted: most of the top row is the old frame, most of the bottom row
  // has more blue (the new screen) than green.
  int oldTop = 0, newBottom = 0, samples = 0;
  for (int x = 0; x < 1024; x += 8, ++samples) {
    oldTop += Near(g.At(px, x, 4), x < 512 ? kRed : kGreen, 40);
    const uint32_t bottom = g.At(px, x, 764);
    newBottom += (bottom & 0xFF) > ((bottom >> 8) & 0xFF);
  }
  EXPECT_GT(oldTop, samples * 3 / 4);
  EXPECT_GT(newBottom, samples * 3 / 4);
  const uint32_t middle = g.At(px, 900, 400);
  EXPECT_FALSE(Near(middle, kGreen, 20));
  EXPECT_FALSE(Near(middle, kBlue, 20));
}

TEST_F(KitBGl, OpenOptionsWindowShowsItsPictureAndControls) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  const fs::path run = RunDir();
  if (run.empty()) GTEST_SKIP() << "the build has not made the demo data";
  AttachDemoData(g.vorn, run);
  vornResMgr res("lorvane.vrc");
  g_resMgr = &res;
  std::unique_ptr<vornGUIManager> set(BuildGuiWindowSet());
  auto* options = dynamic_cast<GUIWindow*>(set->FindWidget(GUI_OPTIONS));
  ASSERT_NE(options, nullptr);
  options->ResetAt(kGuiOpenX, kGuiOpenY);
  set->Update(0.0f);
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearBuffers(0xFF103050u, true, true, false);
  set->Render();
  g.vorn->EndScene();
  const std::vector<uint32_t> px = g.Read();
  Shot(g, px, "options_open.png");
  EXPECT_EQ(g.At(px, 40, 40), 0x103050u);  // outside: the backdrop
  // The panel covers its window; the OK button (window-local 220, 345) and the
  // red knob of the sound slider (at 0.8 of its track) are warm coral.
  const float left = options->rect.x1, top = options->rect.y1;
  EXPECT_NE(g.At(px, static_cast<int>(left + 220), static_cast<int>(top + 140)), 0x103050u);
  for (auto [lx, ly] : {std::pair{220.0f, 345.0f}, {220.0f - 130.0f + 0.8f * 260.0f, 90.0f}}) {
    const uint32_t c = g.At(px, static_cast<int>(left + lx), static_cast<int>(top + ly));
    EXPECT_GT((c >> 16) & 0xFF, c & 0xFF) << std::hex << c << " at " << lx << "," << ly;
  }
  set.reset();
  FreeGuiWindowSetExtras();
}

TEST_F(KitBGl, GameBarShown) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  const fs::path run = RunDir();
  if (run.empty()) GTEST_SKIP() << "the build has not made the demo data";
  AttachDemoData(g.vorn, run);
  vornResMgr res("lorvane.vrc");
  g_resMgr = &res;
  g_profile = UserProfile{};
  g_profile.timeLeft = 50000.0f;
  g_profile.timeBudget = 120000;
  g_profile.current = 11;
  g_profile.totalScore = 12340;
  GameGui bar;
  bar.Open();
  for (int i = 0; i < 120; ++i) bar.Update(1.0f / 60.0f);
  ASSERT_TRUE(bar.IsShown());
  vornSprite* water = res.GetSprite("ls_fon");
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearBuffers(0xFF103050u, true, true, false);
  if (water) water->Draw(0, 0);
  bar.Render(true, true, true, true);
  g.vorn->EndScene();
  const std::vector<uint32_t> px = g.Read();
  Shot(g, px, "game_bar.png");
  // The pause pearl is bright; the time water (41 % left) is tinted orange.
  const uint32_t pearl = g.At(px, 45, 20);
  EXPECT_GT(pearl & 0xFF, 150u) << std::hex << pearl;
  const uint32_t tank = g.At(px, 470, 50);
  EXPECT_GT((tank >> 16) & 0xFF, tank & 0xFF) << std::hex << tank;

  // The map bar over the same water, its New game slot hovered.
  MapGui map;
  map.Open();
  for (int i = 0; i < 120; ++i) map.Update(1.0f / 60.0f);
  ASSERT_TRUE(map.IsShown());
  map.buttons[2].hover = true;
  ASSERT_TRUE(g.vorn->BeginScene(nullptr));
  g.vorn->ClearBuffers(0xFF103050u, true, true, false);
  if (water) water->Draw(0, 0);
  map.Render();
  g.vorn->EndScene();
  const std::vector<uint32_t> mapPx = g.Read();
  Shot(g, mapPx, "map_bar.png");
  // The plaque in the middle is coral; the play pearl is bright.
  const uint32_t plaque = g.At(mapPx, 430, 32);
  EXPECT_GT((plaque >> 16) & 0xFF, plaque & 0xFF) << std::hex << plaque;
  EXPECT_GT(g.At(mapPx, 45, 20) & 0xFF, 150u);
}

}  // namespace
