// The application's screens over the headless platform: each screen that
// shows a scene loads its own section when it is shown, and updates and draws
// the aquarium every frame while it is shown; the others leave it alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/script/vorn_tokenizer.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

// Counts its steps and draws under the marker its CRAB line gave.
struct Counts {
  int updates = 0, renders = 0;
};

class MarkerObj final : public AquaObj {
 public:
  explicit MarkerObj(Counts* counts) : AquaObj(AQUA_CRAB), m_counts(counts) {}
  void Render() override { ++m_counts->renders; }
  void Update(float, AquaList&) override { ++m_counts->updates; }
  vornVec3& GetPosition(vornVec3& out) override {
    out = vornVec3(0.0f, 0.0f, 0.0f);
    return out;
  }

 private:
  Counts* m_counts;
};

class MarkerFactory final : public SceneFactory {
 public:
  void Create(const SceneLine& line, AquaList& out) override {
    if (line.keyword != VORN_TOK_CRAB) return;
    const int marker = static_cast<int>(line.f[0]);
    loads.push_back(marker);
    out.PushBack(new MarkerObj(&counts[marker]));
  }
  std::vector<int> loads;  // the marker of every section loaded, in order
  std::map<int, Counts> counts;
};

constexpr const char* kScenes =
    "AQUARIUM mainmenu 1100 { CRAB 1 0 0 }\n"
    "AQUARIUM map 1100 { CRAB 2 0 0 }\n"
    "AQUARIUM about 1100 { CRAB 3 0 0 }\n"
    "AQUARIUM help 1100 { CRAB 4 0 0 }\n"
    "AQUARIUM AquaIntro 1100 { CRAB 5 0 0 }\n"
    "AQUARIUM wreck 1100 { CRAB 6 0 0 }\n";

class SceneScreens : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    hs.services.devices = &devices;
    char tmpl[] = "/tmp/nereon-scenes-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_root = tmpl;
    m_oldCwd = fs::current_path();
    fs::create_directories(m_root / "run");
    fs::current_path(m_root / "run");
    setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
    std::ofstream(m_root / "run" / "lorvane.vrc") << "TEXT Emptily \"Diver\"\n";
    std::ofstream(m_root / "run" / "aquariums.vma") << kScenes;
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    SetSceneFactory(&factory);
  }
  void TearDown() override {
    delete app;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    SetSceneFactory(nullptr);
    fs::current_path(m_oldCwd);
    fs::remove_all(m_root);
    HeadlessTest::TearDown();
  }

  platform::headless::RecordingDeviceFactory devices;
  MarkerFactory factory;
  CApp* app = nullptr;
  fs::path m_root, m_oldCwd;
};

TEST_F(SceneScreens, EachSceneScreenLoadsItsSectionAndRunsItWhileShown) {
  struct Step {
    int screen;
    int marker;  // the section it loads; 0: none
    const char* level;  // the profile's level scene, for the game screen
  };
  const Step steps[] = {
      {SCREEN_MAINMENU, 1, nullptr},  {SCREEN_OPTIONS, 0, nullptr},   {SCREEN_MAP, 2, nullptr},
      {SCREEN_ABOUT, 3, nullptr},     {SCREEN_MMHELP, 4, nullptr},    {SCREEN_INTRO, 5, nullptr},
      {SCREEN_HOGINTRO, 5, nullptr},  {SCREEN_BRIEFING1, 5, nullptr}, {SCREEN_BRIEFING2, 5, nullptr},
      {SCREEN_FINAL1, 5, nullptr},    {SCREEN_FINAL2, 5, nullptr},    {SCREEN_GAME, 6, "wreck"},
      {SCREEN_PROFILES, 0, nullptr},  {SCREEN_GAME, 0, ""},
  };
  app = new CApp;
  size_t step = 0;
  int frame = 0, shown = -1;
  std::vector<std::string> failures;
  hs.windows.onPump = [&] {
    auto* device = devices.device;
    if (!device || device->Count(platform::headless::Call::Present) == 0) return;
    device->ClearLog();
    ++frame;
    if (frame % 3 != 0) return;  // each screen runs a few frames
    if (step == std::size(steps)) {
      hs.windows.InjectClose();
      return;
    }
    if (shown >= 0) app->HideScreen(shown);
    if (frame == 3) app->HideScreen(SCREEN_LOGO);
    const Step& s = steps[step++];
    if (s.level) std::snprintf(g_profile.scene, sizeof g_profile.scene, "%s", s.level);
    factory.loads.clear();
    app->ShowScreen(s.screen, false);
    shown = s.screen;
    const std::vector<int> want = s.marker ? std::vector<int>{s.marker} : std::vector<int>{};
    if (factory.loads != want) failures.push_back("screen " + std::to_string(s.screen) + " loaded the wrong scene");
  };
  testing::internal::CaptureStderr();
  ASSERT_TRUE(app->Run("ignored", "Title"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(step, std::size(steps));
  EXPECT_EQ(failures, std::vector<std::string>{});
  // Every scene was updated and drawn while its screen was shown: two or
  // three frames each time.
  for (int marker : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE(marker);
    EXPECT_GE(factory.counts[marker].updates, 2);
    EXPECT_GE(factory.counts[marker].renders, 2);
  }
  EXPECT_GE(factory.counts[5].updates, 6 * 2);  // six comic screens
  // A game screen without a level scene leaves only its mode in the aquarium.
  ASSERT_NE(g_aquarium, nullptr);
  AquaList& objects = g_aquarium->Objects();
  ASSERT_EQ(objects.Count(), 1);
  EXPECT_EQ(objects[0]->GetType(), AQUA_GAME_MODE);
}

}  // namespace
