// vornEngine::Run makes the resource manager and the input event before the
// start-up, and the destructor frees both.
#include <gtest/gtest.h>

#include "engine/app/vorn_engine.h"
#include "engine/res/res_mgr.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

namespace {

class App final : public vornEngine {
 public:
  App() { g_app = this; }
  bool OnStartup() override {
    resMgrAtStartup = m_resMgr;
    eventAtStartup = m_event;
    return true;
  }
  vornResMgr* resMgrAtStartup = nullptr;
  vornEvent* eventAtStartup = nullptr;
  vornResMgr* ResMgr() { return m_resMgr; }
};

class AppRun : public HeadlessTest {};

TEST_F(AppRun, ResourceManagerLivesFromStartupToTheDestructor) {
  platform::headless::RecordingDeviceFactory devices;
  hs.services.devices = &devices;
  auto* app = new App;
  EXPECT_EQ(app->ResMgr(), nullptr);
  hs.windows.InjectClose();
  ASSERT_TRUE(app->Run(nullptr, "T"));
  EXPECT_NE(app->resMgrAtStartup, nullptr);
  EXPECT_NE(app->eventAtStartup, nullptr);
  EXPECT_EQ(app->ResMgr(), app->resMgrAtStartup);
  // The manager holds an engine reference: once the application is gone,
  // no engine instance may be left.
  delete app;
  EXPECT_EQ(g_engineSingleton, nullptr);
}

TEST_F(AppRun, NoResourceManagerWhenTheEngineCannotStart) {
  platform::headless::RecordingDeviceFactory devices;
  devices.fail = true;
  hs.services.devices = &devices;
  auto* app = new App;
  EXPECT_FALSE(app->Run(nullptr, "T"));
  EXPECT_EQ(app->ResMgr(), nullptr);
  delete app;
  EXPECT_EQ(g_engineSingleton, nullptr);
}

}  // namespace
