// The level map on the real window and OpenGL device (Xvfb and Mesa), in a
// scratch copy of the demo working directory: a returning player with six
// levels won opens the map; the pearls grow along their path, the bar slides
// in, and the mouse over a won pearl shows its caption. The frame is saved
// as a screenshot (kept in NEREON_SHOT_DIR when set) and read back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/res/res_mgr.h"
#include "platform/window.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/screens/map_screen.h"
#include "support/demo_run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProbeId = 100;
constexpr int kShotFrame = 330;

class MapShotApp;

class MapProbe final : public vornWidget {
 public:
  explicit MapProbe(MapShotApp* app) : m_app(app) {}
  bool Update(float) override;
  fs::path shot;
  int pearls = 0;
  int hoverX = -1;
  std::string caption;
  std::string expectedCaption;  // the data's name of the third level
  int state = 0;

 private:
  MapShotApp* m_app;
  int m_frames = 0;
};

class MapShotApp final : public CApp {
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
  cMap* Map() { return dynamic_cast<cMap*>(m_map); }
  void PushMouseMove(int x, int y) {
    auto* window = static_cast<SDL_Window*>(static_cast<VORN_Impl*>(m_engine)->Window()->NativeHandle());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  MapProbe probe{this};
};

bool MapProbe::Update(float) {
  ++m_frames;
  cMap* map = m_app->Map();
  if (!map) return true;
  if (m_frames == 3) {
    m_app->HideScreen(SCREEN_LOGO);
    m_app->ShowScreen(SCREEN_MAP, false);
  }
  if (m_frames > 3 && map->levels.size() > 3 && m_frames % 10 == 0) {
    // Over the third pearl (a won level with its cup).
    const LevelEntry& e = map->levels[2];
    m_app->PushMouseMove(static_cast<int>(e.pearlX), static_cast<int>(ProjectDepth(0, e.pearlY)));
  }
  if (m_frames < kShotFrame) return false;
  pearls = 0;
  AquaList& objs = g_aquarium->Objects();
  for (int i = 0; i < objs.Count(); ++i) pearls += dynamic_cast<PearlObj*>(objs[i]) != nullptr;
  hoverX = map->hoverX;
  caption = map->hoverText;
  if (g_resMgr && g_resMgr->GetText("LevelName_03")) expectedCaption = g_resMgr->GetText("LevelName_03");
  state = map->state;
  // A loaded machine runs fewer, longer frames: wait a while longer for the
  // map to settle before the picture is kept.
  const bool settled = pearls == 7 && state == MAP_ACTIVE && !caption.empty();
  if (!settled && m_frames < kShotFrame + 900) return false;
  m_app->Engine()->SaveScreenshot(shot.c_str());
  return true;
}

TEST(MapScreenshot, MapShowsItsPearlsBarAndCaption) {
  DemoRunFolder run("mapshot");
  ASSERT_TRUE(run.Ready()) << "build the demo data first";
  const fs::path root = run.Root();
  run.WriteReturningPlayer([](UserProfile& profile) {
    profile.reached = 6;
    profile.current = 6;
    profile.achievementsHint = 1;
    const int cups[6] = {3, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) profile.cups[i] = cups[i];
  });

  auto* app = new MapShotApp;
  const char* keep = std::getenv("NEREON_SHOT_DIR");
  app->probe.shot = keep ? fs::path(keep) / "map.bmp" : root / "map.bmp";
  const bool ran = app->Run("ignored", "Nereon map screenshot");
  const int pearls = app->probe.pearls, hoverX = app->probe.hoverX, state = app->probe.state;
  const std::string caption = app->probe.caption;
  const std::string expectedCaption = app->probe.expectedCaption;
  delete app;
  delete g_musicMgr;
  g_musicMgr = nullptr;
  delete g_aquarium;
  g_aquarium = nullptr;
  const bool shotWritten = fs::exists(keep ? fs::path(keep) / "map.bmp" : root / "map.bmp");
  if (!ran) GTEST_SKIP() << "no OpenGL 3.3 context here";
  EXPECT_EQ(pearls, 7);  // six won levels and the next one
  EXPECT_EQ(state, MAP_ACTIVE);
  EXPECT_FALSE(expectedCaption.empty());
  EXPECT_EQ(caption, expectedCaption);
  EXPECT_NE(hoverX, -1);
  EXPECT_TRUE(shotWritten);
}

}  // namespace
