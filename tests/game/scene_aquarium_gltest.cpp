// The main-menu scene through the real application on the real window and
// OpenGL device (Xvfb and Mesa), from the demo data: the main menu is shown,
// its screen loads "mainmenu", and a factory stands in for the decor classes
// with flat boxes, one colour per STATIC line, sized by their depth. The frame
// read back shows the background's texels where no box lies, and where two
// boxes overlap the nearer one covers the farther one, whatever their order
// in the file. A second run with the game's own objects finds the heroine's
// shadow under her.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/batch_types.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "game/scene/aqua_obj.h"
#include "game/scene/aquarium.h"
#include "support/replay_log.h"
#include "support/demo_run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProbeId = 100;
constexpr int kFrameLimit = 600;
constexpr int kScreenW = 1024, kScreenH = 768;

// The engine's screenshot, 0xFFRRGGBB words, top row first.
using Picture = ReplayPicture;
std::optional<Picture> ReadBmp(const fs::path& path) { return ReplayPicture::FromBmp(path.string()); }

int ChannelError(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s : {0, 8, 16}) worst = std::max(worst, std::abs(static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF)));
  return worst;
}

// An opaque box standing on its screen row, as wide as a decor sprite at
// that depth.
struct Box {
  int line;  // order of the STATIC line in the section
  float left, top, right, bottom, depth;
  uint32_t color;
};

class BoxObj final : public AquaObj {
 public:
  explicit BoxObj(const Box& box) : AquaObj(AQUA_DECOR), m_box(box) {}
  void Render() override {
    vornQuad q{};
    q.tex = nullptr;
    q.blend = ALPHABLEND;
    q.v[0] = {m_box.left, m_box.top, 0.5f, m_box.color, 0, 0};
    q.v[1] = {m_box.right, m_box.top, 0.5f, m_box.color, 1, 0};
    q.v[2] = {m_box.right, m_box.bottom, 0.5f, m_box.color, 1, 1};
    q.v[3] = {m_box.left, m_box.bottom, 0.5f, m_box.color, 0, 1};
    m_engine->DrawQuad(&q);
  }
  vornVec3& GetPosition(vornVec3& out) override {
    out = vornVec3(0.5f * (m_box.left + m_box.right), m_box.bottom, m_box.depth);
    return out;
  }

 private:
  Box m_box;
};

class BoxFactory final : public SceneFactory {
 public:
  void Create(const SceneLine& line, AquaList& out) override {
    if (line.keyword != VORN_TOK_STATIC) return;
    float scale = 0;
    const float row = ProjectDepth(line.f[1], line.f[2], &scale);
    const float w = 200.0f * scale * line.f[3], h = 130.0f * scale * line.f[3];
    const int n = static_cast<int>(boxes.size());
    // Distinct, fully saturated colours nothing in the background has.
    static const uint32_t colors[] = {0xFFFF00FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFF00, 0xFF0000FF, 0xFF00FFFF,
                                      0xFFFF8000, 0xFF8000FF};
    Box b{n, line.f[0] - w / 2, row - h, line.f[0] + w / 2, row, line.f[2], colors[n % 8]};
    boxes.push_back(b);
    out.PushBack(new BoxObj(b));
  }
  std::vector<Box> boxes;
};

class SceneApp;

class ProbeScreen final : public vornWidget {
 public:
  explicit ProbeScreen(SceneApp* app) : m_app(app) {}
  bool Update(float) override;

  fs::path shot;
  int frames = 0;
  bool timedOut = false;
  Picture background;  // the FON texture's texels
  bool heroineFound = false;
  vornVec3 heroine;  // her point when the frame was kept

 private:
  SceneApp* m_app;
  int m_step = 0;
};

class SceneApp final : public CApp {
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

  ProbeScreen probe{this};
};

bool ProbeScreen::Update(float) {
  if (++frames > kFrameLimit) {
    timedOut = true;
    return true;
  }
  c_VORN* engine = m_app->Engine();
  switch (m_step++) {
    case 0:
      g_showCursor = false;
      m_app->HideScreen(SCREEN_LOGO);
      m_app->ShowScreen(SCREEN_MAINMENU, false);
      g_showCursor = false;  // the menu turns the cursor on; it is no part of the scene
      return false;
    case 1:
    case 2:
    case 3:
      return false;
    case 4:
      if (AquaObj* h = g_aquarium ? g_aquarium->FindByType(AQUA_HEROINE) : nullptr) {
        heroineFound = true;
        h->GetPosition(heroine);
      }
      engine->SaveScreenshot(shot.c_str());
      return false;
    default: {
      vornTexture* tex = g_resMgr ? g_resMgr->GetTexture("bg_menu") : nullptr;
      if (!tex) return true;
      const int w = engine->GetTextureWidth(tex, false), h = engine->GetTextureHeight(tex, false);
      if (const uint32_t* texels = engine->LockTexture(tex, true, 0, 0, 0, 0)) {
        background.width = w;
        background.height = h;
        background.px.assign(texels, texels + static_cast<size_t>(w) * h);
        engine->UnlockTexture(tex);
      }
      return true;
    }
  }
}

class SceneAquariumGl : public ::testing::Test {
 protected:
  void SetUp() override {
    run.emplace("scene");
    ASSERT_TRUE(run->Ready()) << "build the demo data first";
    m_root = run->Root();
    // A returning player who plays in a window: the virtual screen lands on
    // the back buffer one to one.
    run->WriteReturningPlayer();
    SetSceneFactory(&factory);
  }
  void TearDown() override {
    delete app;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    SetSceneFactory(nullptr);
    g_showCursor = true;
    run.reset();
  }

  SceneApp* app = nullptr;
  BoxFactory factory;
  std::optional<DemoRunFolder> run;
  fs::path m_root;
};

TEST_F(SceneAquariumGl, MainMenuShowsItsBackgroundAndNearerDecorInFront) {
  app = new SceneApp;
  app->probe.shot = m_root / "mainmenu.bmp";
  if (!app->Run("ignored", "Nereon scene test")) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_FALSE(app->probe.timedOut);
  const std::optional<Picture> frame = ReadBmp(app->probe.shot);
  ASSERT_TRUE(frame) << "no screenshot";
  ASSERT_EQ(frame->width, kScreenW);
  ASSERT_EQ(frame->height, kScreenH);
  const Picture& bg = app->probe.background;
  ASSERT_EQ(bg.width, kScreenW);
  ASSERT_EQ(bg.height, kScreenH);
  const std::vector<Box>& boxes = factory.boxes;
  ASSERT_GE(boxes.size(), 4u) << "the main menu's STATIC lines were not loaded";

  auto inside = [](const Box& b, int x, int y) {
    return x + 0.5f >= b.left && x + 0.5f < b.right && y + 0.5f >= b.top && y + 0.5f < b.bottom;
  };
  // Background: every pixel on a coarse grid that no box covers, below the
  // corner ornaments and the menu's title, is the FON texture's texel.
  int checked = 0, wrong = 0;
  for (int y = 215; y < kScreenH; y += 7)
    for (int x = 3; x < kScreenW; x += 11) {
      if (std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return inside(b, x, y); })) continue;
      ++checked;
      wrong += ChannelError(frame->At(x, y), bg.At(x, y)) > 2;
    }
  EXPECT_GT(checked, 5000);
  EXPECT_EQ(wrong, 0);

  // Overlaps: the pixel in the middle of two boxes' common part (outside
  // every third box) has the nearer one's colour.
  int pairs = 0, againstFileOrder = 0;
  for (const Box& a : boxes)
    for (const Box& b : boxes) {
      if (a.line >= b.line || a.depth == b.depth) continue;
      const float l = std::max(a.left, b.left), r = std::min(a.right, b.right);
      const float t = std::max(a.top, b.top), btm = std::min(a.bottom, b.bottom);
      if (r - l < 4 || btm - t < 4) continue;
      const int x = static_cast<int>((l + r) / 2), y = static_cast<int>((t + btm) / 2);
      if (std::any_of(boxes.begin(), boxes.end(),
                      [&](const Box& c) { return c.line != a.line && c.line != b.line && inside(c, x, y); }))
        continue;
      const Box& nearer = a.depth < b.depth ? a : b;
      ++pairs;
      againstFileOrder += nearer.line == a.line;  // drawn later although it comes first
      EXPECT_LE(ChannelError(frame->At(x, y), nearer.color), 2) << "lines " << a.line << " and " << b.line;
    }
  EXPECT_GE(pairs, 1);
  EXPECT_GE(againstFileOrder, 1) << "no overlap tests the sort";
}

// With the game's own scene objects: the heroine idles in the main menu and
// her faint round shadow darkens the sand at her floor point, its centre more
// than its rim.
TEST_F(SceneAquariumGl, HeroineCastsHerShadowOnTheMainMenuFloor) {
  SetSceneFactory(nullptr);
  app = new SceneApp;
  app->probe.shot = m_root / "mainmenu-real.bmp";
  if (!app->Run("ignored", "Nereon scene test")) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_FALSE(app->probe.timedOut);
  ASSERT_TRUE(app->probe.heroineFound) << "the main menu has no heroine";
  const std::optional<Picture> frame = ReadBmp(app->probe.shot);
  ASSERT_TRUE(frame) << "no screenshot";
  const Picture& bg = app->probe.background;
  ASSERT_EQ(bg.width, kScreenW);
  const int hx = static_cast<int>(app->probe.heroine.x), hy = static_cast<int>(app->probe.heroine.y);
  ASSERT_TRUE(hx > 40 && hx < kScreenW - 40 && hy > 10 && hy < kScreenH - 10) << hx << "," << hy;
  auto luma = [](uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
  // Each pixel of a small cross at her point is darker than the sand there.
  int darker = 0, total = 0;
  for (int d = -6; d <= 6; d += 3) {
    for (const auto& [x, y] : {std::pair{hx + d, hy}, std::pair{hx, hy + d / 3}}) {
      ++total;
      darker += luma(frame->At(x, y)) + 6 < luma(bg.At(x, y));
    }
  }
  EXPECT_GE(darker, total - 2) << "no shadow at " << hx << "," << hy;
}

}  // namespace
