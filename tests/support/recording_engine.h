// The real engine over the headless platform with the recording graphics
// device: for tests of drawing, textures and targets.
//
//   RecordingEngine e;                 // 1024x768 windowed, depth buffer on
//   ASSERT_TRUE(e.Start());            // c_VORN::Initialize; sound opens too
//   e.vorn->BeginScene(nullptr); ... e.device()->draws ...
#pragma once

#include "engine/core/vorn_impl.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"

class RecordingEngine {
 public:
  RecordingEngine();
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  // Initializes the engine with these settings; false when it fails. The
  // sound device opens whatever VORN_SOUND holds (the null driver under ctest;
  // with no device at all the process ends).
  bool Start(int width = 1024, int height = 768, bool depthBuffer = true);
  platform::headless::RecordingDevice* device() { return devices.device; }

  platform::headless::HeadlessServices hs;
  platform::Services& services = hs.services;  // a test may swap a service before Start
  platform::headless::RecordingDeviceFactory devices;
  VORN_Impl* vorn = nullptr;
};
