// The application over the headless platform and the recording device: the
// start-up, what each frame updates and draws and in which order, the exit
// screen, and the save at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vorn_event.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/gui/gui_manager.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "engine/util/ptr_list.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/scene/aquarium.h"
#include "game/app/screen_id.h"
#include "game/app/transition.h"
#include "game/profile/profile_files.h"
#include "game/screens/c_exit.h"
#include "game/screens/game_screen.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"
#include "support/png_maker.h"

namespace fs = std::filesystem;
using platform::headless::RecordedDraw;

namespace {

constexpr int kProbeId = 100;

// One drawn quad: its top-left corner.
struct Quad {
  float x, y;
  bool operator==(const Quad&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Quad& q) { return os << "(" << q.x << ", " << q.y << ")"; }

std::vector<Quad> QuadsOf(const std::vector<RecordedDraw>& draws) {
  std::vector<Quad> out;
  for (const RecordedDraw& d : draws) {
    if (d.source != RecordedDraw::Source::StreamQuads) continue;
    for (size_t at = 0; at + 4 * sizeof(vornVertex) <= d.vertices.size(); at += 4 * sizeof(vornVertex)) {
      vornVertex v[4];
      std::memcpy(v, d.vertices.data() + at, sizeof v);
      out.push_back({std::min({v[0].x, v[1].x, v[2].x, v[3].x}), std::min({v[0].y, v[1].y, v[2].y, v[3].y})});
    }
  }
  return out;
}

// A screen that logs its calls and draws one sprite at (300, 400).
class ProbeScreen final : public vornWidget {
 public:
  bool Update(float dt) override {
    ++updates;
    if (onUpdate) onUpdate(dt);
    return false;
  }
  bool Render() override {
    ++renders;
    if (sprite) sprite->Draw(300.0f, 400.0f);
    return false;
  }
  int updates = 0, renders = 0;
  vornSprite* sprite = nullptr;
  std::function<void(float)> onUpdate;
};

// Stands where a screen with a destructor that writes the profile would be.
class SavingScreen final : public vornWidget {
 public:
  ~SavingScreen() override { g_profile.totalScore = 4321; }
  bool Update(float) override { return false; }
};

class TestApp final : public CApp {
 public:
  bool OnStartup() override {
    const bool ok = CApp::OnStartup();
    // The logo's slide show would draw and clear under the probe.
    if (hideLogo) {
      HideScreen(SCREEN_LOGO);
      g_showCursor = true;  // which the logo clears
    }
    probe.sprite = m_resMgr->GetSprite("probe");
    AddScreen(&probe, kProbeId);
    ShowScreen(kProbeId, false);
    // The last screen the destructor deletes is swapped for one whose
    // destructor changes the profile; the placeholder is kept registered.
    spareFinal2 = m_final2;
    m_final2 = new SavingScreen;
    return ok;
  }
  std::vector<int> RegisteredIds() {
    std::vector<int> ids;
    m_screens->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_screens->Next())) ids.push_back(s->m_id);
    return ids;
  }
  std::vector<int> ShownIds() {
    std::vector<int> ids;
    m_updateOrder->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next())) ids.push_back(s->m_id);
    return ids;
  }
  vornAnimation* Cursor() { return m_cursor; }
  c_VORN* Engine() { return m_engine; }

  ProbeScreen probe;
  vornWidget* spareFinal2 = nullptr;
  bool hideLogo = false;
};

std::vector<uint8_t> ProfileFile(float music, float sound, uint8_t fullscreen) {
  std::vector<uint8_t> b(kUserProfileFileSize);
  UserProfile p;
  SetProfileDefaults(&p);
  CopyName(p.name, kNameSize, "Marlin");
  p.musicVolume = music;
  p.soundVolume = sound;
  p.fullscreen = fullscreen;
  EncodeUserProfile(p, b.data());
  return b;
}

std::vector<uint8_t> TableFile(int slot) {
  std::vector<uint8_t> b(kSaveTableFileSize);
  SaveTable t;
  SetSaveTableDefaults(&t);
  t.currentSlot = slot;
  EncodeSaveTable(t, b.data());
  return b;
}

void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}
void Put(const fs::path& p, const std::string& text) { Put(p, std::vector<uint8_t>(text.begin(), text.end())); }

class AppFrames : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    hs.services.devices = &devices;
    char tmpl[] = "/tmp/nereon-app-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_root = tmpl;
    m_oldCwd = fs::current_path();
    fs::create_directories(m_root / "run");
    fs::current_path(m_root / "run");
    setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
    // The working directory: the script and one image per drawn object, so
    // that each is a draw of its own.
    const std::vector<uint32_t> px(64 * 64, 0xFFFFFFFFu);
    for (const char* name : {"cursor", "left", "right", "probe"}) Put(m_root / "run" / (std::string(name) + ".png"),
                                                                      testpng::Make(64, 64, px));
    Put(m_root / "run" / "lorvane.vrc",
        std::string("TEXTURE t_cursor { FILENAME = \"cursor.png\" }\n"
                    "ANIMATION mainCursor { TEXTURE = t_cursor RECT = 0, 0, 16, 16 HOTSPOT = 2, 3 FRAMES = 4 "
                    "FPS = 10 MODE = LOOP }\n"
                    "TEXTURE t_left { FILENAME = \"left.png\" }\n"
                    "TEXTURE t_right { FILENAME = \"right.png\" }\n"
                    "SPRITE guiLeftEar { TEXTURE = t_left RECT = 0, 0, 40, 30 HOTSPOT = 0, 0 }\n"
                    "SPRITE guiRightEar { TEXTURE = t_right RECT = 0, 0, 40, 30 HOTSPOT = 40, 0 }\n"
                    "TEXTURE t_probe { FILENAME = \"probe.png\" }\n"
                    "SPRITE probe { TEXTURE = t_probe RECT = 0, 0, 20, 20 }\n"
                    "TEXT Emptily \"Diver\"\n"));
    Put(Folder() / "user.cfg", TableFile(2));
    Put(Folder() / "User_2.dat", ProfileFile(0.25f, 0.5f, 0));
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    g_showCursor = true;
  }
  void TearDown() override {
    delete app;
    delete spare;
    // The music manager lives as long as the process in the game; a test ends
    // it so that the engine instance ends with the test.
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    fs::current_path(m_oldCwd);
    fs::remove_all(m_root);
    HeadlessTest::TearDown();
  }
  fs::path Folder() const { return m_root / "share" / "Lorvane"; }

  // Runs the application; `frame` is called after each frame that was drawn
  // (at the next pump of the loop) with the frame's number, from 1, and its
  // draws. What it injects reaches the next frame.
  bool Run(const std::function<void(int, const std::vector<RecordedDraw>&)>& frame) {
    app = new TestApp;
    app->hideLogo = hideLogo;
    hs.windows.onPump = [this, frame] {
      auto* device = devices.device;
      if (!device || device->Count(platform::headless::Call::Present) == 0) return;
      ++frames;
      lastClears = device->clears;
      frame(frames, device->draws);
      device->ClearLog();
    };
    const bool ran = app->Run("ignored", "Title");
    spare = app->spareFinal2;
    return ran;
  }

  platform::headless::RecordingDeviceFactory devices;
  TestApp* app = nullptr;
  vornWidget* spare = nullptr;
  bool hideLogo = false;
  int frames = 0;
  std::vector<platform::headless::RecordedClear> lastClears;
  fs::path m_root, m_oldCwd;
};

TEST_F(AppFrames, StartupSettingsScreensAndVolumes) {
  ASSERT_TRUE(Run([&](int n, const std::vector<RecordedDraw>&) {
    if (n == 1) hs.windows.InjectClose();
  }));
  c_VORN* e = app->Engine();
  EXPECT_EQ(e->GetState(VORN_DEPTHBUFFER), 1);
  EXPECT_EQ(e->GetState(VORN_FRAMERATE), 60);
  ASSERT_NE(hs.windows.window, nullptr);
  EXPECT_EQ(hs.windows.window->icon, 1000);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 0);  // the profile's byte, over Run's default
  EXPECT_FLOAT_EQ(e->GetStreamMasterVolume(), 0.25f);
  EXPECT_FLOAT_EQ(e->GetSampleMasterVolume(), 0.5f);
  EXPECT_STREQ(g_profile.name, "Marlin");
  EXPECT_NE(g_resMgr, nullptr);
  EXPECT_NE(g_musicMgr, nullptr);

  EXPECT_EQ(app->RegisteredIds(), (std::vector<int>{0, 1, 2, 6, 3, 5, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                     kProbeId}));
  // The logo screen is the first shown, not modal, under the probe.
  EXPECT_EQ(app->ShownIds(), (std::vector<int>{kProbeId, SCREEN_LOGO}));
  EXPECT_FALSE(app->FindScreen(SCREEN_LOGO)->m_modal);
  EXPECT_NE(dynamic_cast<cExit*>(app->FindScreen(SCREEN_EXIT)), nullptr);
  EXPECT_NE(dynamic_cast<cjGame*>(app->FindScreen(SCREEN_GAME)), nullptr);
  ASSERT_NE(app->Cursor(), nullptr);
  EXPECT_TRUE(app->Cursor()->playing);
}

TEST_F(AppFrames, FrameDrawsScreensThenCursorThenEars) {
  hideLogo = true;
  std::vector<std::vector<Quad>> quads;
  std::vector<std::vector<platform::headless::RecordedClear>> clears;
  ASSERT_TRUE(Run([&](int n, const std::vector<RecordedDraw>& draws) {
    quads.push_back(QuadsOf(draws));
    clears.push_back(lastClears);
    if (n == 1) hs.windows.InjectMouseMove(100, 200);
    if (n == 3) g_showCursor = false;
    if (n == 4) hs.windows.InjectClose();
  }));
  ASSERT_EQ(quads.size(), 4u);
  const Quad probe{300, 400}, left{0, 0}, right{1024 - 40, 0};
  // Frame 1: no input event yet, the cursor at the event's start position.
  EXPECT_EQ(quads[0], (std::vector<Quad>{probe, {-2, -3}, left, right}));
  // Frame 2 takes the move; frame 3 has no event and keeps the position.
  EXPECT_EQ(quads[1], (std::vector<Quad>{probe, {98, 197}, left, right}));
  EXPECT_EQ(quads[2], (std::vector<Quad>{probe, {98, 197}, left, right}));
  // Without the cursor flag the ears are still drawn.
  EXPECT_EQ(quads[3], (std::vector<Quad>{probe, left, right}));
  // Each frame first clears colour and depth to black.
  ASSERT_FALSE(clears[0].empty());
  EXPECT_TRUE(clears[0][0].color && clears[0][0].depth && !clears[0][0].stencil);
  EXPECT_EQ(clears[0][0].argb, 0u);
}

TEST_F(AppFrames, CursorAnimatesAfterTheScreens) {
  std::vector<float> seenByScreen, afterFrame;
  ASSERT_TRUE(Run([&](int n, const std::vector<RecordedDraw>&) {
    afterFrame.push_back(app->Cursor()->frameTimer);
    if (n == 1) app->probe.onUpdate = [&](float) { seenByScreen.push_back(app->Cursor()->frameTimer); };
    if (n == 3) hs.windows.InjectClose();
  }));
  ASSERT_EQ(afterFrame.size(), 3u);
  ASSERT_EQ(seenByScreen.size(), 2u);
  // The screens of a frame see the cursor as the frame before left it; the
  // cursor moves on after them.
  EXPECT_NE(afterFrame[0], 0.0f);
  EXPECT_EQ(seenByScreen[0], afterFrame[0]);
  EXPECT_EQ(seenByScreen[1], afterFrame[1]);
  EXPECT_NE(afterFrame[2], afterFrame[1]);
}

TEST_F(AppFrames, ExitScreenEndsTheRunOnceTheTransitionIsOver) {
  hideLogo = true;
  bool switched = false;
  int switchFrame = 0, transitionEnded = 0;
  float guiMouseBeforeExit = 0.0f;
  ASSERT_TRUE(Run([&](int n, const std::vector<RecordedDraw>&) {
    if (n == 1) {
      ASSERT_NE(g_guiMgr, nullptr);  // the window set, which the exit screen keeps running
      g_guiMgr->mouseX = -1.0f;
      app->probe.onUpdate = [&](float) {
        if (switched) return;
        switched = true;
        switchFrame = frames + 1;
        const int rendersBefore = app->probe.renders;
        app->CaptureScreen();  // the probe drawn once more, into the capture
        EXPECT_EQ(app->probe.renders, rendersBefore + 1);
        app->ShowScreen(SCREEN_EXIT, true);
        app->HideScreen(kProbeId);
        g_transition->Start(TRANSITION_FILL, 1.0f, 0, 0, 0);
        guiMouseBeforeExit = g_guiMgr->mouseX;
      };
    }
    if (switched && !transitionEnded && !g_transition->running) transitionEnded = n;
    if (n == 200) hs.windows.InjectClose();  // only if the exit screen failed
  }));
  ASSERT_NE(g_transition, nullptr);
  // The exit screen waits for the transition (a second at speed 1), then ends
  // the run in the next frame's update, before that frame is drawn.
  EXPECT_EQ(switchFrame, 2);
  EXPECT_NEAR(frames - switchFrame, 60, 2);
  EXPECT_EQ(transitionEnded, frames);
  EXPECT_EQ(app->probe.updates, 2);
  // The last frame drew the exit screen's backdrop over the frame's clear.
  ASSERT_GE(lastClears.size(), 2u);
  EXPECT_EQ(lastClears[0].argb, 0u);
  EXPECT_EQ(lastClears[1].argb, cExit::kBackdrop);
  EXPECT_TRUE(lastClears[1].color);
  EXPECT_FALSE(lastClears[1].depth);
  EXPECT_EQ(guiMouseBeforeExit, -1.0f);
  EXPECT_NE(g_guiMgr->mouseX, -1.0f);  // updated by the exit screen
}

TEST_F(AppFrames, ShutdownSavesAfterTheScreensAreDeleted) {
  ASSERT_TRUE(Run([&](int n, const std::vector<RecordedDraw>&) {
    if (n == 1) hs.windows.InjectClose();
  }));
  delete app;
  app = nullptr;
  EXPECT_EQ(g_app, nullptr);
  EXPECT_EQ(g_resMgr, nullptr);
  std::ifstream f(Folder() / "User_2.dat", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  UserProfile saved;
  ASSERT_TRUE(DecodeUserProfile(bytes.data(), bytes.size(), &saved));
  EXPECT_EQ(saved.totalScore, 4321);
  EXPECT_STREQ(saved.name, "Marlin");
}

TEST_F(AppFrames, FailedStartRunsNoStartupAndIsDeletedSafely) {
  devices.fail = true;
  EXPECT_FALSE(Run([&](int, const std::vector<RecordedDraw>&) {}));
  EXPECT_EQ(app->spareFinal2, nullptr);  // OnStartup never ran
  EXPECT_EQ(frames, 0);
  delete app;
  app = nullptr;
  EXPECT_EQ(g_app, nullptr);
}

}  // namespace
