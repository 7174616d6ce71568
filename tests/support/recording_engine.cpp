#include "support/recording_engine.h"

#include "platform/window.h"

namespace {

class StillWindow final : public platform::Window {
 public:
  void* NativeHandle() override { return nullptr; }
  void GetDrawableSize(int* w, int* h) override { *w = 1024, *h = 768; }
  void SetTitle(const char*) override {}
  void SetIcon(int) override {}
  void SetFullscreen(bool, int, int) override {}
  void ShowCursor(bool) override {}
  void WarpMouse(int, int) override {}
  void CaptureMouse(bool) override {}
  bool HasMouseFocus() override { return false; }
  void GetMousePosition(int* x, int* y) override { *x = *y = 0; }
};

}  // namespace

RecordingEngine::RecordingEngine() {
  services.devices = &devices;
  platform::Install(&services);
  vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
  vorn->m_window = std::make_unique<StillWindow>();
}

RecordingEngine::~RecordingEngine() {
  vorn->ReleaseGraphics();
  vorn->m_window.reset();
  vorn->Release();
  platform::Install(nullptr);
}

bool RecordingEngine::Start(int width, int height, bool depthBuffer) {
  vorn->SetState(VORN_WIDTH, width);
  vorn->SetState(VORN_HEIGHT, height);
  vorn->SetState(VORN_DEPTHBUFFER, depthBuffer);
  vorn->SetState(VORN_FULLSCREEN, 0);
  return vorn->CreateDevice();
}
