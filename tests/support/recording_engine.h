// The real engine over the recording graphics device, with its device made
// directly (no window system): for tests of drawing, textures and targets.
//
//   RecordingEngine e;                 // 1024x768 windowed, depth buffer on
//   ASSERT_TRUE(e.Start());
//   e.vorn->BeginScene(nullptr); ... e.device()->draws ...
#pragma once

#include <memory>

#include "engine/core/vorn_impl.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

class RecordingEngine {
 public:
  RecordingEngine();
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  // Makes the device with the current settings; false when it fails.
  bool Start(int width = 1024, int height = 768, bool depthBuffer = true);
  platform::headless::RecordingDevice* device() { return devices.device; }

  platform::headless::RecordingDeviceFactory devices;
  platform::Services services;
  VORN_Impl* vorn = nullptr;
};
