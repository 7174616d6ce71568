// Smoke test: an opened GUI window with a picture and a button drawn through
// the OpenGL device (Xvfb and Mesa's software rasteriser), read back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "platform/gl/gl_device.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

class HiddenSdlWindow final : public platform::Window {
 public:
  HiddenSdlWindow(int w, int h)
      : m_window(SDL_CreateWindow("gui test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {}
  ~HiddenSdlWindow() override {
    if (m_window) SDL_DestroyWindow(m_window);
  }
  void* NativeHandle() override { return m_window; }
  void GetDrawableSize(int* w, int* h) override { SDL_GL_GetDrawableSize(m_window, w, h); }
  void SetTitle(const char*) override {}
  void SetIcon(int) override {}
  void SetFullscreen(bool, int, int) override {}
  void ShowCursor(bool) override {}
  void WarpMouse(int, int) override {}
  void CaptureMouse(bool) override {}
  bool HasMouseFocus() override { return false; }
  void GetMousePosition(int* x, int* y) override { *x = *y = 0; }

 private:
  SDL_Window* m_window;
};

vornTexture* Filled(VORN_Impl* v, int w, int h, uint32_t argb) {
  vornTexture* t = v->CreateTexture(w, h);
  if (!t) return nullptr;
  uint32_t* p = v->LockTexture(t, false, 0, 0, 0, 0);
  if (!p) return nullptr;
  for (int i = 0; i < w * h; ++i) p[i] = argb;
  v->UnlockTexture(t);
  return t;
}

TEST(GuiWindowGl, AnOpenedWindowShowsItsPictureAndButton) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  platform::Services services;
  services.devices = &platform::gl::Factory();
  platform::Install(&services);
  auto* vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
  vorn->m_window = std::make_unique<HiddenSdlWindow>(1024, 768);
  vorn->SetState(VORN_WIDTH, 1024);
  vorn->SetState(VORN_HEIGHT, 768);
  vorn->SetState(VORN_FULLSCREEN, 0);
  const bool started = vorn->m_window->NativeHandle() && vorn->CreateDevice();
  std::vector<uint32_t> px;
  int width = 0, height = 0;
  if (started) {
    vornTexture* red = Filled(vorn, 400, 300, 0xFFFF0000u);
    vornTexture* green = Filled(vorn, 100, 40, 0xFF00FF00u);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    {
      vornSprite panel(red, 0, 0, 400, 300);
      vornSprite face(green, 0, 0, 100, 40);
      vornGUIManager m;
      auto* w = new GUIWindow(100, 512, -400, 400, 300);
      m.AddWidget(w);
      m.AddWidget(new GUIImage(5, w, 200, 150, &panel, 1.0f));
      m.AddWidget(new GUIButton(1, w, 100, 50, &face, nullptr, nullptr, 0, 0, false, 0));
      w->StartTransition(512, 384, GUI_TRANSITION_BOUNCE);
      for (int i = 0; i < 120 && (i == 0 || w->kind != GUI_TRANSITION_NONE); ++i) m.Update(1.0f / 60.0f);
      m.Update(1.0f / 60.0f);
      EXPECT_TRUE(w->enabled);
      ASSERT_TRUE(vorn->BeginScene(nullptr));
      vorn->ClearTarget(0xFF000000u);
      m.Render();
      vorn->EndScene();
      vorn->m_device->ReadBackBuffer(&px, &width, &height);
    }
    vorn->FreeTexture(red);
    vorn->FreeTexture(green);
  }
  vorn->ReleaseGraphics();
  vorn->m_window.reset();
  vorn->Release();
  platform::Install(nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!started) GTEST_SKIP() << "no OpenGL 3.3 context here";

  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(330, 250), 0xFF0000u);  // the picture, over the whole window
  EXPECT_EQ(at(700, 520), 0xFF0000u);
  EXPECT_EQ(at(412, 284), 0x00FF00u);  // the button at (362, 264)-(462, 304)
  EXPECT_EQ(at(362, 264), 0x00FF00u);
  EXPECT_EQ(at(361, 284), 0xFF0000u);
  EXPECT_EQ(at(311, 384), 0u);  // outside the window
  EXPECT_EQ(at(712, 384), 0u);
  EXPECT_EQ(at(512, 233), 0u);
}

}  // namespace
