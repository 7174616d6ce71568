/*
 * Owns an engine over the headless services: the recording devices are put into the services
 * before they are installed, the engine is acquired after that, and teardown shuts it down and
 * releases it before uninstalling them.
 */
#include "support/recording_engine.h"

RecordingEngine::RecordingEngine() {
  devices.desktopWidth = hs.windows.desktopWidth;
  devices.desktopHeight = hs.windows.desktopHeight;
  hs.services.devices = &devices;
  platform::Install(&hs.services);
  vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
}

RecordingEngine::~RecordingEngine() {
  vorn->Shutdown();
  vorn->Release();
  platform::Install(nullptr);
}

bool RecordingEngine::Start(int width, int height, bool depthBuffer) {
  vorn->SetState(VORN_SOUND, 0);  // only the flag: Initialize opens sound anyway
  vorn->SetState(VORN_WIDTH, width);
  vorn->SetState(VORN_HEIGHT, height);
  vorn->SetState(VORN_DEPTHBUFFER, depthBuffer);
  vorn->SetState(VORN_FULLSCREEN, 0);
  return vorn->Initialize();
}
