// The real application over the demo data on the headless platform: the
// game screen plays a demo level of each mode with the real modes, runs out
// of time, restarts from the banner with the full budget, and asks before
// leaving on Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/screens/game_screen.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;
using S = GameScreenState;

namespace {

// Gives the test access to FindScreen, so the game screen can be fetched by id from the running
// application and its state read directly.
class TestApp final : public CApp {
 public:
  vornWidget* Screen(int id) { return FindScreen(id); }
};

class GameScreenDemo : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    hs.services.devices = &devices;
    run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-demo-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldCwd = fs::current_path();
    // The application runs from the demo data's folder, while XDG_DATA_HOME points into the
    // temporary folder, so user data starts empty for this run and goes away with remove_all in
    // TearDown.
    fs::current_path(run);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
  }
  void TearDown() override {
    // After a passing test these pointers are already null and delete does nothing. They are still
    // set here when an ASSERT ended the test early.
    delete app;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    fs::current_path(oldCwd);
    fs::remove_all(root);
    HeadlessTest::TearDown();
  }

  platform::headless::RecordingDeviceFactory devices;
  TestApp* app = nullptr;
  fs::path run, root, oldCwd;
};

TEST_F(GameScreenDemo, EachModePlaysLosesOnTimeRestartsAndAsksBeforeLeaving) {
  const struct {
    int32_t kind;
    const char* file;
  } levels[] = {{GAME_MATCH3, "reef1"}, {GAME_HOG, "hog1"}, {GAME_MEMORY, "memory1"}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.file);
    app = new TestApp;
    cjGame* game = nullptr;
    int frame = 0, phase = 0, restarts = 0;
    uint32_t budget = 0;
    bool inScene = false, fullAfterRestart = false, asked = false;
    // Called while app->Run is going on, so it steers the application from inside its own loop.
    // Clearing the log after a Present makes frame count presented frames: a pump with no Present
    // since the last one is skipped. The lambda refers to this pass's locals, and the next pass
    // replaces it before its own Run.
    hs.windows.onPump = [&] {
      auto* device = devices.device;
      if (!device || device->Count(platform::headless::Call::Present) == 0) return;
      device->ClearLog();
      ++frame;
      if (frame == 2) {
        game = dynamic_cast<cjGame*>(app->Screen(SCREEN_GAME));
        if (!game) {
          hs.windows.InjectClose();
          return;
        }
        // Frame 2 goes past the logo straight to a level. The cleared play state makes it a fresh
        // start, and SetLevel has to come before ShowScreen, because showing the screen loads the
        // level that was set.
        app->HideScreen(SCREEN_LOGO);
        g_profile.playState = PLAY_NONE;
        g_profile.timeless = 0;
        game->SetLevel(level.kind, "Demo", level.file);
        app->ShowScreen(SCREEN_GAME, false);
        return;
      }
      if (!game || frame < 3) return;
      // A run stuck in some phase is ended here, and the expectations after Run then tell how far
      // it got.
      if (frame > 4000) hs.windows.InjectClose();
      switch (phase) {
        case 0:  // the banner, then play: start the clock, cut the time short
          if (game->state == S::GAME_PLAYING) {
            budget = static_cast<uint32_t>(g_profile.timeBudget);
            AquaList& objects = g_aquarium->Objects();
            for (int k = 0; k < objects.Count(); ++k) inScene = inScene || objects[k] == game->mode;
            // The clock goes down in steps of 100 ms, so 300 ms are used up after three steps. The
            // click below is needed to start the clock at all.
            g_profile.timeLeft = 300.0f;
            hs.windows.InjectButton(1, true, 20, 700);
            hs.windows.InjectButton(1, false, 20, 700);
            phase = 1;
          }
          break;
        case 1:
          if (game->state == S::GAME_START) {
            ++restarts;
            fullAfterRestart = g_profile.timeLeft == static_cast<float>(budget);
            phase = 2;
          }
          break;
        case 2:
          if (game->state == S::GAME_PLAYING) {
            hs.windows.InjectKey(27, true);
            hs.windows.InjectKey(27, false);
            phase = 3;
          }
          break;
        case 3:
          if (game->state == S::GAME_CONFIRMEXIT) {
            asked = true;
            // Closing the window makes Run return. Phase 4 has no case, so nothing more is
            // injected until then.
            hs.windows.InjectClose();
            phase = 4;
          }
          break;
      }
    };
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app->Run("ignored", "Title"));
    testing::internal::GetCapturedStderr();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mode->GetMode(), level.kind);
    EXPECT_GT(budget, 0u);
    EXPECT_TRUE(inScene);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(fullAfterRestart);
    EXPECT_TRUE(asked);
    // The scene and the music manager are globals that outlive the application, so they go too,
    // and the next mode starts without them.
    delete app;
    app = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    delete g_musicMgr;
    g_musicMgr = nullptr;
  }
}

}  // namespace
