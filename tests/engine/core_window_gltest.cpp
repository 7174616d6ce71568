// The engine on the real platform (SDL window, OpenGL device, OpenAL with
// ALSOFT_DRIVERS=null) under Xvfb or SDL's offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/vorn_engine.h"
#include "engine/core/vorn_impl.h"
#include "platform/gpu_device.h"
#include "platform/window.h"
#include "support/quit_on_third.h"

namespace {

// SDL's video stays up for the whole run: closing it unloads the driver
// libraries it opened, and what they keep for the process would then show
// as leaks without a module.
class KeepVideo final : public ::testing::Environment {
 public:
  void SetUp() override { SDL_InitSubSystem(SDL_INIT_VIDEO); }
};
const auto* const g_keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

VORN_Impl* g_engine = nullptr;
int g_frames = 0;
int g_renders = 0;
int g_closeAsks = 0;
float g_minDelta = 1.0f;

void PushClose() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(g_engine->Window()->NativeHandle()));
  SDL_PushEvent(&e);
}

bool CountFrame() {
  ++g_frames;
  g_minDelta = std::min(g_minDelta, g_engine->GetFrameDelta());
  if (g_frames == 10) PushClose();
  return g_frames > 1000;  // a safety net: the close should end it long before
}

bool DrawFrame() {
  ++g_renders;
  if (g_engine->BeginScene(nullptr)) {
    g_engine->ClearTarget(0xFF204060);
    g_engine->EndScene();
  }
  return false;
}

bool AllowClose() {
  ++g_closeAsks;
  return true;
}

TEST(EngineWindow, InitializeOpensTheWindowAtTheSettingsSizeAndFramesRunUntilItCloses) {
  g_engine = static_cast<VORN_Impl*>(AcquireEngine(1));
  ASSERT_NE(g_engine, nullptr);
  g_engine->SetState(VORN_FULLSCREEN, 0);
  g_engine->SetState(VORN_WIDTH, 640);
  g_engine->SetState(VORN_HEIGHT, 480);
  g_engine->SetState(VORN_FRAMERATE, 60);
  // Other tests' windows on the same display may take the focus.
  g_engine->SetState(VORN_RUNINBACKGROUND, 1);
  g_engine->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&CountFrame));
  g_engine->SetState(VORN_ONRENDER, reinterpret_cast<intptr_t>(&DrawFrame));
  g_engine->SetState(VORN_ONCLOSE, reinterpret_cast<intptr_t>(&AllowClose));
  g_engine->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Nereon window test"));
  ASSERT_TRUE(g_engine->Initialize());

  auto* sdlWindow = static_cast<SDL_Window*>(g_engine->Window()->NativeHandle());
  ASSERT_NE(sdlWindow, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdlWindow, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  SDL_GL_GetDrawableSize(sdlWindow, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  ASSERT_NE(g_engine->Graphics().Device(), nullptr);
  g_engine->Graphics().Device()->GetBackBufferSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(g_engine->Sound().IsOpen());
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Nereon window test");
  g_engine->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Renamed"));
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Renamed");
  g_engine->SetState(VORN_ICONID, 1000);

  EXPECT_TRUE(g_engine->RunMainLoop());
  EXPECT_EQ(g_frames, 10);
  EXPECT_GE(g_renders, 9);  // the quitting frame is not drawn; exposes may add some
  EXPECT_EQ(g_closeAsks, 1);
  EXPECT_GE(g_minDelta, 0.016f);  // never before the step
  EXPECT_GE(g_engine->GetRunTime(), 0.16f);

  g_engine->Shutdown();
  EXPECT_EQ(g_engine->Window(), nullptr);
  EXPECT_EQ(g_engine->Graphics().Device(), nullptr);
  EXPECT_FALSE(g_engine->Sound().IsOpen());
  g_engine->Shutdown();
  g_engine->Release();
  EXPECT_EQ(g_engineSingleton, nullptr);
}

class WindowedApp : public vornEngine {
 public:
  WindowedApp() { g_app = this; }
  bool OnConfigure() override {
    m_engine->SetState(VORN_FULLSCREEN, 0);
    m_engine->SetState(VORN_WIDTH, 640);
    m_engine->SetState(VORN_HEIGHT, 480);
    m_engine->SetState(VORN_RUNINBACKGROUND, 1);
    return true;
  }
  bool OnStartup() override {
    AddScreen(&screen, 0);
    ShowScreen(0, false);
    return true;
  }
  QuitOnThird screen;
};

TEST(EngineWindow, RunEndsAtTheFrameWhoseScreenQuitsBeforeDrawingIt) {
  {
    WindowedApp app;
    EXPECT_TRUE(app.Run(nullptr, "Nereon run test"));
    EXPECT_EQ(app.screen.updates, 3);
    const std::vector<int>& d = app.screen.drawnAt;
    EXPECT_NE(std::find(d.begin(), d.end(), 1), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), 2), d.end());
    EXPECT_EQ(std::find(d.begin(), d.end(), 3), d.end());
  }
  EXPECT_EQ(g_app, nullptr);
  EXPECT_EQ(g_engineSingleton, nullptr);
}

}  // namespace
