#include "support/recording_engine.h"

#include "support/still_window.h"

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
