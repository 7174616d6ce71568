#include "support/gl_engine.h"

#include <SDL.h>

#include <memory>

#include "platform/gl/gl_device.h"
#include "support/still_window.h"

namespace {

// A hidden SDL window with an OpenGL drawable.
class SdlWindow final : public StillWindow {
 public:
  SdlWindow(int w, int h) {
    m_window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }
  ~SdlWindow() override {
    if (m_window) SDL_DestroyWindow(m_window);
  }
  void* NativeHandle() override { return m_window; }
  void GetDrawableSize(int* w, int* h) override { SDL_GL_GetDrawableSize(m_window, w, h); }

 private:
  SDL_Window* m_window = nullptr;
};

}  // namespace

GlEngine::GlEngine() {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  services.devices = &platform::gl::Factory();
  platform::Install(&services);
  vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
}

GlEngine::~GlEngine() {
  vorn->ReleaseGraphics();
  vorn->m_window.reset();
  vorn->Release();
  platform::Install(nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlEngine::Start(int w, int h, bool depth) {
  vorn->m_window = std::make_unique<SdlWindow>(w, h);
  if (!vorn->m_window->NativeHandle()) return false;
  vorn->SetState(VORN_WIDTH, w);
  vorn->SetState(VORN_HEIGHT, h);
  vorn->SetState(VORN_DEPTHBUFFER, depth);
  vorn->SetState(VORN_FULLSCREEN, 0);
  return vorn->CreateDevice();
}

std::vector<uint32_t> GlEngine::Read() {
  std::vector<uint32_t> px;
  vorn->m_device->ReadBackBuffer(&px, &width, &height);
  return px;
}
