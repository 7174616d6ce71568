#include "support/gl_engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL's video stays up for the whole run: closing it unloads the libraries
// it opened, and what they keep for the process would then show as leaks.
class KeepVideo final : public ::testing::Environment {
 public:
  void SetUp() override { SDL_InitSubSystem(SDL_INIT_VIDEO); }
};
const auto* const g_keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

}  // namespace

GlEngine::GlEngine() { vorn = static_cast<VORN_Impl*>(AcquireEngine(1)); }

GlEngine::~GlEngine() {
  vorn->Shutdown();
  vorn->Release();
}

bool GlEngine::Start(int w, int h, bool depth, bool fullscreen) {
  vorn->SetState(VORN_SOUND, 0);  // only the flag: Initialize opens sound anyway
  vorn->SetState(VORN_WIDTH, w);
  vorn->SetState(VORN_HEIGHT, h);
  vorn->SetState(VORN_DEPTHBUFFER, depth);
  vorn->SetState(VORN_FULLSCREEN, fullscreen ? 1 : 0);
  return vorn->Initialize();
}

std::vector<uint32_t> GlEngine::Read() {
  std::vector<uint32_t> px;
  vorn->Graphics().Device()->ReadBackBuffer(&px, &width, &height);
  return px;
}
