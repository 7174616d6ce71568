// A test fixture that runs the engine over the headless platform.
//
//   class MyTest : public HeadlessTest {};
//   TEST_F(MyTest, Something) {
//     VORN_Impl* e = AcquireImpl();        // built over hs.services
//     hs.windows.InjectKey(65, true);      // see headless_services.h
//     ...
//     e->Release();
//   }
//
// SetUp installs hs.services; TearDown checks that no engine instance is
// left, releases any that is (so one failing test cannot spoil the next),
// and puts the real services back.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/vorn_impl.h"
#include "platform/headless/headless_services.h"

class HeadlessTest : public ::testing::Test {
 public:
  // The window, mouse and frame clock as Initialize makes them, without the
  // graphics device, sound and packs: enough for the loop and the input.
  // Works over any services (the real ones too).
  static bool OpenWindowOnly(VORN_Impl* engine);

 protected:
  void SetUp() override;
  void TearDown() override;

  // AcquireEngine(1) as the implementation.
  VORN_Impl* AcquireImpl();

  platform::headless::HeadlessServices hs;
};
