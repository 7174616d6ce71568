// The main menu on the real window and OpenGL device (Xvfb and Mesa), in a
// scratch copy of the demo working directory: a returning player starts the
// menu; one screenshot while the oyster is still shut, one once it has opened
// and its menu window rests above it. The six menu lines show where the
// window places them, the title bobs at the top, and no part of the picture
// is a flat fill. The pictures are kept (as PNG) in NEREON_SHOT_DIR when set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/menu_oyster.h"
#include "game/screens/main_menu.h"
#include "support/png_maker.h"
#include "support/replay_log.h"
#include "support/demo_run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProbeId = 100;
constexpr int kFrameLimit = 1500;

// The engine's screenshot, 0xFFRRGGBB words, top row first.
using Picture = ReplayPicture;
std::optional<Picture> ReadBmp(const fs::path& path) { return ReplayPicture::FromBmp(path.string()); }

int Luma(uint32_t c) { return (2 * (c >> 16 & 0xFF) + 5 * (c >> 8 & 0xFF) + (c & 0xFF)) / 8; }

struct Box {
  int x1, y1, x2, y2;
};

// The spread of brightness over the box: a flat fill has none.
double Spread(const Picture& p, const Box& b) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = std::max(0, b.y1); y < std::min(p.height, b.y2); ++y)
    for (int x = std::max(0, b.x1); x < std::min(p.width, b.x2); ++x) {
      const int l = Luma(p.At(x, y));
      sum += l;
      sq += static_cast<double>(l) * l;
      ++n;
    }
  if (n == 0) return 0;
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// The mean largest-channel change between two pictures over the box.
double Change(const Picture& a, const Picture& b, const Box& box) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(0, box.y1); y < std::min(a.height, box.y2); ++y)
    for (int x = std::max(0, box.x1); x < std::min(a.width, box.x2); ++x) {
      int worst = 0;
      for (int s : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>(a.At(x, y) >> s & 0xFF) - static_cast<int>(b.At(x, y) >> s & 0xFF)));
      sum += worst;
      ++n;
    }
  return n ? sum / n : 0;
}

void KeepAsPng(const Picture& p, const char* name) {
  const char* dir = std::getenv("NEREON_SHOT_DIR");
  if (!dir) return;
  const std::vector<uint8_t> png = testpng::Make(p.width, p.height, p.px);
  std::ofstream(fs::path(dir) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class MenuShotApp;

class MenuProbe final : public vornWidget {
 public:
  explicit MenuProbe(MenuShotApp* app) : m_app(app) {}
  bool Update(float) override;
  fs::path shut, open;
  bool shutTaken = false, openTaken = false;
  Box lines[6] = {};
  Box title = {};
  Box window = {};
  Box welcomeButton = {};
  int menuState = -1;

 private:
  MenuShotApp* m_app;
  int m_frames = 0;
  int m_still = 0;
};

class MenuShotApp final : public CApp {
 public:
  bool OnConfigure() override {
    const bool ok = CApp::OnConfigure();
    m_engine->SetState(VORN_RUNINBACKGROUND, 1);
    return ok;
  }
  bool OnStartup() override {
    const bool ok = CApp::OnStartup();
    AddScreen(&probe, kProbeId);
    ShowScreen(kProbeId, false);
    return ok;
  }
  c_VORN* Engine() { return m_engine; }
  MenuProbe probe{this};
};

Box BoxOf(const vornRect& r) {
  return {static_cast<int>(r.x1), static_cast<int>(r.y1), static_cast<int>(r.x2), static_cast<int>(r.y2)};
}

bool MenuProbe::Update(float) {
  ++m_frames;
  if (m_frames == 3) {
    m_app->HideScreen(SCREEN_LOGO);
    m_app->ShowScreen(SCREEN_MAINMENU, false);
    return false;
  }
  if (m_frames >= kFrameLimit) return true;
  cMainMenu* menu = MainMenuScreen();
  OysterObj* oyster = cMainMenu::Oyster();
  if (m_frames < 6 || !menu || !oyster || !menu->logo) return false;
  auto* w = dynamic_cast<GUIWindow*>(oyster->Gui()->FindWidget(OYSTER_WINDOW));
  if (!w) return true;
  if (!shutTaken) {
    // The menu drawn a few frames, the oyster still shut and its window
    // parked above the screen. (A screenshot reads the frame drawn before
    // this update.)
    if (m_frames < 15) return false;
    if (w->currentY >= 0.0f || oyster->GetResult() == 6) return true;  // opened too soon: no picture to compare
    shutTaken = true;
    m_app->Engine()->SaveScreenshot(shut.c_str());
    return false;
  }
  const bool resting = w->visible && w->kind == GUI_TRANSITION_NONE && oyster->GetResult() == 6;
  // A few frames at rest first.
  m_still = resting && menu->dialog->state == 2 ? m_still + 1 : 0;
  if (m_still < 10) return false;
  for (int i = 0; i < 6; ++i)
    if (auto* b = dynamic_cast<GUIButton*>(oyster->Gui()->FindWidget(OYSTER_BUTTON_PLAY + i))) lines[i] = BoxOf(b->rect);
  window = BoxOf(w->rect);
  if (const Button* ok = menu->dialog->first) {
    const float hw = ok->halfWidth * ok->scale, hh = ok->halfHeight * ok->scale;
    welcomeButton = {static_cast<int>(ok->x - hw), static_cast<int>(ok->y - hh), static_cast<int>(ok->x + hw),
                     static_cast<int>(ok->y + hh)};
  }
  const vornSprite* s = menu->logo->sprite;
  if (s) {
    const float hw = s->texW / 2 * menu->logo->scale, hh = s->texH / 2 * menu->logo->scale;
    title = {static_cast<int>(menu->logo->x - hw), static_cast<int>(menu->logo->y - hh),
             static_cast<int>(menu->logo->x + hw), static_cast<int>(menu->logo->y + hh)};
  }
  menuState = menu->state;
  m_app->Engine()->SaveScreenshot(open.c_str());
  openTaken = true;
  return true;
}

TEST(MainMenuScreenshot, OysterMenuLinesTitleAndScene) {
  DemoRunFolder run("menushot");
  ASSERT_TRUE(run.Ready()) << "build the demo data first";
  const fs::path root = run.Root();
  run.WriteReturningPlayer();

  auto* app = new MenuShotApp;
  app->probe.shut = root / "menu_shut.bmp";
  app->probe.open = root / "menu_open.bmp";
  const bool ran = app->Run("ignored", "Nereon menu screenshot");
  const MenuProbe probe = app->probe;
  delete app;
  delete g_musicMgr;
  g_musicMgr = nullptr;
  delete g_aquarium;
  g_aquarium = nullptr;
  const std::optional<Picture> shut = ReadBmp(root / "menu_shut.bmp");
  const std::optional<Picture> open = ReadBmp(root / "menu_open.bmp");
  if (!ran) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(probe.shutTaken && probe.openTaken) << "the oyster never opened its menu";
  ASSERT_TRUE(shut && open);
  ASSERT_EQ(open->width, 1024);
  ASSERT_EQ(open->height, 768);
  KeepAsPng(*shut, "main_menu_shut.png");
  KeepAsPng(*open, "main_menu.png");
  EXPECT_EQ(probe.menuState, MAINMENU_MENU);

  // The six lines: in a column inside the window, top to bottom, each drawn
  // (no flat fill) and new against the shut picture.
  const Box& win = probe.window;
  EXPECT_GT(win.y1, 0);
  EXPECT_LT(win.y2, 768);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const Box& b = probe.lines[i];
    EXPECT_GT(b.x2 - b.x1, 40);
    EXPECT_GT(b.y2 - b.y1, 10);
    EXPECT_GE(b.x1, win.x1 - 1);
    EXPECT_LE(b.x2, win.x2 + 1);
    EXPECT_GE(b.y1, win.y1 - 1);
    EXPECT_LE(b.y2, win.y2 + 1);
    if (i > 0) {
      EXPECT_GE(b.y1, probe.lines[i - 1].y2 - 2) << "lines overlap";
    }
    EXPECT_GT(Spread(*open, b), 12.0);
    EXPECT_GT(Change(*shut, *open, b), 25.0);
  }
  // The welcome bubble ends (its button at its foot) above the menu window:
  // it never hides a line.
  const Box& ok = probe.welcomeButton;
  EXPECT_GT(ok.x2 - ok.x1, 20);
  EXPECT_LT(ok.y2, win.y1) << "the welcome bubble reaches over the menu";
  // The title at the top centre, drawn over the scene.
  const Box& t = probe.title;
  EXPECT_GT(t.x2 - t.x1, 200);
  EXPECT_LT(t.y1, 100);
  EXPECT_GE(t.x1, 0);
  EXPECT_LE(t.x2, 1024);
  EXPECT_GT(Spread(*open, t), 20.0);
  int bright = 0;
  for (int y = std::max(0, t.y1); y < t.y2; ++y)
    for (int x = std::max(0, t.x1); x < std::min(1024, t.x2); ++x) bright += Luma(open->At(x, y)) > 180;
  EXPECT_GT(bright, 500) << "the title's light lettering";
  // No flat region anywhere: a 4 x 4 grid of the scene, each cell with its
  // own shading.
  for (int gy = 0; gy < 4; ++gy)
    for (int gx = 0; gx < 4; ++gx) {
      const Box cell{gx * 256, gy * 192, gx * 256 + 256, gy * 192 + 192};
      EXPECT_GT(Spread(*open, cell), 4.0) << "cell " << gx << "," << gy;
    }
}

}  // namespace
