// The engine's window and loop on the real platform (Xvfb or SDL's
// offscreen driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/vorn_impl.h"
#include "platform/window.h"
#include "support/headless_fixture.h"

namespace {

VORN_Impl* g_engine = nullptr;
int g_frames = 0;
int g_closeAsks = 0;
float g_minDelta = 1.0f;

bool CountFrame() {
  ++g_frames;
  if (g_engine->GetFrameDelta() < g_minDelta) g_minDelta = g_engine->GetFrameDelta();
  if (g_frames == 10) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(g_engine->m_window->NativeHandle()));
    SDL_PushEvent(&e);
  }
  return g_frames > 1000;  // a safety net: the close should end it long before
}

bool AllowClose() {
  ++g_closeAsks;
  return true;
}

TEST(EngineWindow, OpensAtTheSettingsSizeRunsFixedStepsAndEndsOnClose) {
  g_engine = static_cast<VORN_Impl*>(AcquireEngine(1));
  ASSERT_NE(g_engine, nullptr);
  g_engine->SetState(VORN_FULLSCREEN, 0);
  g_engine->SetState(VORN_WIDTH, 640);
  g_engine->SetState(VORN_HEIGHT, 480);
  g_engine->SetState(VORN_FRAMERATE, 60);
  // Other tests' windows on the same display may take the focus.
  g_engine->SetState(VORN_RUNINBACKGROUND, 1);
  g_engine->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&CountFrame));
  g_engine->SetState(VORN_ONCLOSE, reinterpret_cast<intptr_t>(&AllowClose));
  g_engine->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Nereon window test"));
  ASSERT_TRUE(HeadlessTest::OpenWindowOnly(g_engine));

  int w = 0, h = 0;
  g_engine->m_window->GetDrawableSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  auto* sdlWindow = static_cast<SDL_Window*>(g_engine->m_window->NativeHandle());
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Nereon window test");
  g_engine->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Renamed"));
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Renamed");
  g_engine->SetState(VORN_ICONID, 1000);

  EXPECT_TRUE(g_engine->RunMainLoop());
  EXPECT_EQ(g_frames, 10);
  EXPECT_EQ(g_closeAsks, 1);
  EXPECT_GE(g_minDelta, 0.016f);  // never before the step
  EXPECT_GT(g_engine->GetRunTime(), 0.15f);
  g_engine->Release();
  EXPECT_EQ(g_engineSingleton, nullptr);
}

}  // namespace
