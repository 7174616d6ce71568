// The game screen over a stand-in engine: scripted keys, a log of the sound
// calls, a virtual millisecond clock, small fake modes, the two question
// windows in a window set, and the bar button and window control of a frame
// chosen by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/modes/game_mode.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/screens/game_screen.h"
#include "support/fake_engine.h"

namespace game_screen_test {

inline uint32_t g_now = 1000;
inline uint32_t Now() { return g_now; }

class ScriptEngine : public FakeEngine {
 public:
  bool WasKeyPressed(int vk) override { return pressed.count(vk) != 0; }
  void PlayStream(int h, bool loop, float fade) override {
    log.push_back("play " + std::to_string(h) + (loop ? " loop " : " once ") + std::to_string(int(fade)));
  }
  void StopStream(int h, float fade) override { log.push_back("stop " + std::to_string(h) + " " + std::to_string(int(fade))); }
  void PlaySample(int h, bool) override { samples.push_back(h); }
  std::set<int> pressed;
  std::vector<std::string> log;
  std::vector<int> samples;
};

class FakeMode : public cGame {
 public:
  explicit FakeMode(GameMode m) : cGame(m) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override {
    out = {};
    return out;
  }
  void UpdateGame(float) override { ++updates; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsShown() override { return shown; }
  GameResult GetResult() override { return result; }
  bool LoadLevel(const char* name) override {
    loads.push_back(name);
    g_profile.timeBudget = budget;
    g_profile.timeless = timeless;
    if (!g_profile.savedGame) g_profile.timeLeft = static_cast<float>(budget);
    return true;
  }
  void SaveState() override {
    ++saves;
    if (savesOut) ++*savesOut;
  }

  GameResult result = GAME_RUNNING;
  bool shown = false;
  int updates = 0, saves = 0;
  int32_t budget = 120000;
  uint8_t timeless = 0;
  std::vector<std::string> loads;
  int* savesOut = nullptr;  // also counted here, for a mode deleted with its screen
};

class TestGame : public cjGame {
 public:
  int control = 0;
  GameGuiButton button = GAMEGUI_NONE;
  std::vector<std::pair<int, int>> left;  // (screen, transition kind)

 protected:
  int WindowControl(float dt) override {
    cjGame::WindowControl(dt);
    const int c = control;
    control = 0;
    return c;
  }
  GameGuiButton BarButton() override {
    const GameGuiButton b = button;
    button = GAMEGUI_NONE;
    return b;
  }
  void LeaveFor(int screen, int kind) override { left.push_back({screen, kind}); }
};

class GameScreenRig : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nereon-game-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    scope = new FakeEngineScope(&engine);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    SetProfileDefaults(&g_profile);
    g_aquarium = new cAquarium;
    g_guiMgr = new vornGUIManager;
    g_guiMgr->AddWidget(new GUIWindow(GUI_EXIT, 512, -400, 300, 200));
    g_guiMgr->AddWidget(new GUIWindow(GUI_SKIPHOG, 512, -400, 300, 200));
    MakeGame();
  }
  void TearDown() override {
    delete game;
    delete g_guiMgr;
    g_guiMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    delete scope;
    std::filesystem::remove_all(root);
  }

  void MakeGame() {
    game = new TestGame;
    BindEngine(*game, &engine);
    game->tickCount = &Now;
    m3 = new FakeMode(GAME_MATCH3);
    mem = new FakeMode(GAME_MEMORY);
    hog = new FakeMode(GAME_HOG);
    game->UseModes(m3, mem, hog);
    testing::internal::CaptureStderr();
    game->Load();
    testing::internal::GetCapturedStderr();
  }

  FakeMode* Current() { return static_cast<FakeMode*>(game->mode); }
  GUIWindow* Window(int id) { return dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id)); }

  // One frame of dt seconds on the virtual clock with these keys pressed.
  void Frame(float dt = 0.05f, std::set<int> keys = {}) {
    g_now += static_cast<uint32_t>(dt * 1000.0f + 0.5f);
    engine.pressed = std::move(keys);
    game->Update(dt);
    engine.pressed.clear();
  }
  // Frames until the state is reached (at most n).
  bool RunUntil(GameScreenState s, int n = 2000) {
    for (int i = 0; i < n && game->state != s; ++i) Frame();
    return game->state == s;
  }
  // Shows the screen for a level of this kind and runs it to play.
  void Play(int32_t kind = GAME_MATCH3) {
    game->SetLevel(kind, "Reef", "reef01");
    testing::internal::CaptureStderr();
    game->OnShow();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(RunUntil(GameScreenState::GAME_PLAYING));
  }
  // The first left click of the level, which starts the clock.
  void Click(float dt = 0.05f) { Frame(dt, {cjGame::kLeftButton}); }

  ScriptEngine engine;
  FakeEngineScope* scope = nullptr;
  TestGame* game = nullptr;
  FakeMode *m3 = nullptr, *mem = nullptr, *hog = nullptr;
  std::filesystem::path root;
};

}  // namespace game_screen_test
