// vornEngine::Run end to end over the headless platform and the recording
// device: configure, initialize, start up, the main loop, and what is left.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/engine_thunks.h"
#include "engine/app/vorn_engine.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"
#include "support/quit_on_third.h"

namespace {

using platform::headless::Call;

// An application that records how often OnStartup ran and which random seed it found there. The
// constructor sets g_app because the engine's thunks reach the application through it.
class RunApp : public vornEngine {
 public:
  RunApp() { g_app = this; }
  bool OnStartup() override {
    ++startups;
    seedAtStartup = g_randomState;
    // Registration comes first, since ShowScreen looks the screen up by its id.
    AddScreen(&screen, 5);
    ShowScreen(5, false);
    return startupResult;
  }
  int startups = 0;
  uint32_t seedAtStartup = 0;
  bool startupResult = true;
  QuitOnThird screen;
};

class RunThroughTheLoop : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Read after the base SetUp, so that the device factory and the window system agree on the
    // desktop size.
    devices.desktopWidth = hs.windows.desktopWidth;
    devices.desktopHeight = hs.windows.desktopHeight;
    hs.services.devices = &devices;
  }
  platform::headless::RecordingDeviceFactory devices;
};

TEST_F(RunThroughTheLoop, AScreenQuittingOnTheThirdFrameEndsRunBeforeThatFrameIsDrawn) {
  hs.clock.Set(9000);
  hs.clock.readCostUs = 0;  // the clock stands still until the loop
  {
    RunApp app;
    // The first pump marks the start of the loop. Clock reads cost time from then on, while
    // everything before it still sees 9000, which makes the seed exact.
    hs.windows.onPump = [&] { hs.clock.readCostUs = 100; };
    EXPECT_TRUE(app.Run("unused", "Deep Sea"));
    EXPECT_EQ(app.startups, 1);
    EXPECT_EQ(app.seedAtStartup, 9000u);  // Run seeds from the clock
    // The third update asks to quit and its draw is skipped, so three updates go with two draws,
    // two BeginScene calls and two Present calls.
    EXPECT_EQ(app.screen.updates, 3);
    EXPECT_EQ(app.screen.drawnAt, (std::vector<int>{1, 2}));
    ASSERT_NE(devices.device, nullptr);
    EXPECT_EQ(devices.device->Count(Call::BeginScene), 2);
    EXPECT_EQ(devices.device->Count(Call::Present), 2);

    // The engine stays up until the application goes; its settings read back.
    c_VORN* e = g_engineSingleton;
    EXPECT_STREQ(reinterpret_cast<const char*>(e->GetState(VORN_CAPTION)), "Deep Sea");
    EXPECT_EQ(hs.windows.window->title, "Deep Sea");
    EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 1);
    EXPECT_TRUE(hs.windows.window->fullscreen);
    EXPECT_EQ(e->GetState(VORN_ONFRAME), reinterpret_cast<intptr_t>(&EngineFrameThunk));
    EXPECT_EQ(e->GetState(VORN_ONCLOSE), reinterpret_cast<intptr_t>(&EngineCloseThunk));
    EXPECT_EQ(e->GetState(VORN_ONDEVICERESET), 0);
    EXPECT_EQ(e->GetState(VORN_FRAMERATE), 0);
    EXPECT_NE(e->GetState(VORN_WINDOWHANDLE), 0);
  }
  // Destroying the application has to clear g_app, release window and device, and balance each
  // Open with a Close.
  EXPECT_EQ(g_app, nullptr);
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(devices.device, nullptr);
  EXPECT_EQ(hs.windows.openCount, 0);
}

TEST_F(RunThroughTheLoop, StartupRefusedReturnsFalseWithoutALoopAndTheDestructorCleansUp) {
  {
    RunApp app;
    app.startupResult = false;
    EXPECT_FALSE(app.Run(nullptr, "T"));
    EXPECT_EQ(app.startups, 1);
    EXPECT_EQ(app.screen.updates, 0);
    // No pump at all shows that the loop was never entered.
    EXPECT_EQ(hs.windows.pumps, 0);
    EXPECT_NE(hs.windows.window, nullptr);  // nothing undone by Run
  }
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(devices.device, nullptr);
}

TEST_F(RunThroughTheLoop, ClosingTheWindowEndsRunThroughTheApplication) {
  RunApp app;
  app.screen.updates = -1000;  // never quits by itself
  hs.windows.onPump = [&] {
    // The close is injected during the 20th pump. The count still being 20 after Run shows that it
    // took effect without another pump.
    if (hs.windows.pumps == 20) hs.windows.InjectClose();
  };
  EXPECT_TRUE(app.Run(nullptr, "T"));
  EXPECT_EQ(hs.windows.pumps, 20);
  EXPECT_GT(app.screen.drawnAt.size(), 0u);
}

}  // namespace
