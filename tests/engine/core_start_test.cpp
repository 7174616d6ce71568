// The engine started with Initialize over the headless platform and the
// recording device: what it brings up, what Shutdown takes down, and the
// settings that act on (or are refused by) a live device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/draw/batch_types.h"
#include "pack_fixture.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

namespace {

using platform::headless::Call;

// The engine takes plain function pointers, which cannot carry a test's state, so the counts are
// globals that SetUp zeroes.
int g_frames = 0;
int g_renders = 0;
int g_resets = 0;
bool CountFrame() {
  ++g_frames;
  return false;
}
bool CountRender() {
  ++g_renders;
  return false;
}
bool CountReset() {
  ++g_resets;
  return true;
}
// True from the frame callback ends the main loop; the counting callbacks return false to keep it
// going.
bool QuitAtOnce() { return true; }

// Runs the engine on a recording device factory. A test may acquire e itself to change settings
// before Start, or leave that to Start.
class LiveEngine : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The device factory and the window layer must report the same desktop size, as full screen
    // takes its size from it.
    devices.desktopWidth = hs.windows.desktopWidth;
    devices.desktopHeight = hs.windows.desktopHeight;
    hs.services.devices = &devices;
    g_frames = g_renders = g_resets = 0;
  }
  void TearDown() override {
    // The engine goes before the base fixture takes its services down. A test that releases e
    // itself must set it to null, or it would be released twice here.
    if (e) e->Release();
    HeadlessTest::TearDown();
  }
  // Initialize with a window of 800 x 600, or full screen.
  bool Start(bool windowed = true, bool depth = false) {
    // An instance the test already holds is kept, along with settings such as its caption or
    // callbacks. The four settings below are overwritten.
    if (!e) e = AcquireImpl();
    e->SetState(VORN_FULLSCREEN, !windowed);
    e->SetState(VORN_WIDTH, 800);
    e->SetState(VORN_HEIGHT, 600);
    e->SetState(VORN_DEPTHBUFFER, depth);
    return e->Initialize();
  }
  // Valid only between a successful Initialize and Shutdown; outside that span the factory holds
  // no device to refer to.
  platform::headless::RecordingDevice& dev() { return *devices.device; }

  platform::headless::RecordingDeviceFactory devices;
  VORN_Impl* e = nullptr;
};

TEST_F(LiveEngine, InitializeBringsUpEverythingAndShutdownTakesItDown) {
  pack_test::TempDir folder;
  pack_test::WriteFile(folder.path() / "probe.txt", "sea");
  hs.system.programFolder = folder.str() + "/";
  hs.system.power = platform::PowerState::OnBattery;
  hs.system.powerPercent = 42;
  hs.clock.Set(7000);
  // Reading the clock costs no time for now, so the random seed and the last frame time can both
  // be checked as exactly 7000.
  hs.clock.readCostUs = 0;
  e = AcquireImpl();
  e->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Reef"));
  e->SetState(VORN_FRAMERATE, 60);
  ASSERT_TRUE(Start(true, true));

  ASSERT_NE(hs.windows.window, nullptr);
  const platform::WindowDesc& w = hs.windows.window->desc;
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_FALSE(w.fullscreen);
  EXPECT_GT(w.depthBits, 0);
  EXPECT_EQ(w.title, "Reef");
  ASSERT_EQ(devices.made, 1);
  EXPECT_TRUE(devices.lastDesc.windowed);
  EXPECT_EQ(devices.lastDesc.width, 800);
  EXPECT_EQ(devices.lastDesc.height, 600);
  EXPECT_TRUE(devices.lastDesc.depthBuffer);
  EXPECT_EQ(e->GetState(VORN_COLORDEPTH), 32);
  EXPECT_TRUE(e->Sound().IsOpen());
  EXPECT_EQ(g_randomState, 7000u);  // seeded from the clock
  EXPECT_EQ(e->GetState(VORN_BATTERY), 42);
  EXPECT_EQ(e->Loop().LastFrameTime(), 7000u);
  EXPECT_EQ(e->GetRunTime(), 0.0f);
  // The program's folder is the first pack.
  int size = 0;
  char* data = e->ReadPackFile("probe.txt", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "sea");
  // The buffer from ReadPackFile belongs to the caller until it is handed back here.
  e->FreePackFile(data);
  EXPECT_FALSE(e->Initialize());  // one window per instance
  EXPECT_EQ(hs.windows.windowsCreated, 1);

  // Frames run on the live device until the window closes.
  hs.clock.readCostUs = 100;
  e->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&CountFrame));
  e->SetState(VORN_ONRENDER, reinterpret_cast<intptr_t>(&CountRender));
  hs.windows.onPump = [&] {
    // The close is put in the queue once five frames have run, so a sixth must not start. No close
    // callback is set, so nothing can refuse it.
    if (g_frames == 5) hs.windows.InjectClose();
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(g_frames, 5);
  EXPECT_EQ(g_renders, 5);
  // A rate of 60 gives a step of 16 ms, so five frames add up to 0.080 s of run time.
  EXPECT_FLOAT_EQ(e->GetRunTime(), 5 * 0.016f);

  e->Shutdown();
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(hs.windows.openCount, 0);
  EXPECT_EQ(devices.device, nullptr);
  EXPECT_EQ(devices.leftOnLastDevice, 0);
  EXPECT_FALSE(e->Sound().IsOpen());
  EXPECT_EQ(e->GetState(VORN_WINDOWHANDLE), 0);
  e->Shutdown();  // a second run finds nothing left
  EXPECT_EQ(hs.windows.openCount, 0);
  EXPECT_EQ(devices.made, 1);
  e->Release();  // after Shutdown: only the packs go
  e = nullptr;
  EXPECT_EQ(g_engineSingleton, nullptr);
  EXPECT_EQ(hs.windows.windowsCreated, 1);
}

// A failed Initialize has to undo its own work: window, sound and packs are all gone, while the
// instance itself stays valid for TearDown to release.
TEST_F(LiveEngine, ADeviceThatCannotBeMadeLeavesNothingOpen) {
  devices.fail = true;
  EXPECT_FALSE(Start());
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(hs.windows.openCount, 0);
  EXPECT_FALSE(e->Sound().IsOpen());
  EXPECT_TRUE(e->Packs().Empty());
}

TEST_F(LiveEngine, ColourDepthComesFromTheDesktopFormat) {
  // 5 + 6 + 5 bits make the 16 expected below, in place of the default of 32.
  devices.desktopFormat = platform::DisplayFormat::R5G6B5;
  ASSERT_TRUE(Start());
  EXPECT_EQ(e->GetState(VORN_COLORDEPTH), 16);
}

TEST_F(LiveEngine, SizeDepthAndColourAreFixedOnceTheDeviceExists) {
  ASSERT_TRUE(Start());
  // Each value differs from what Start left (800, 600, 0 and 32), so a set that got through would
  // show.
  const struct {
    int key;
    intptr_t value;
  } cases[] = {{VORN_WIDTH, 1024}, {VORN_HEIGHT, 768}, {VORN_DEPTHBUFFER, 1}, {VORN_COLORDEPTH, 16}};
  for (const auto& c : cases) {
    const intptr_t before = e->GetState(c.key);
    e->SetState(c.key, c.value);
    EXPECT_EQ(e->GetState(c.key), before) << "key " << c.key;
  }
  EXPECT_EQ(dev().Count(Call::Reset), 0);
  int w = 0, h = 0;
  dev().GetBackBufferSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

TEST_F(LiveEngine, FullScreenAndFrameRateWaitForTheSceneToEnd) {
  ASSERT_TRUE(Start());
  // Member pointers let the same checks run inside both kinds of scene.
  const struct {
    const char* what;
    bool (VORN_Impl::*begin)(vornTarget*);
    void (VORN_Impl::*end)();
  } scenes[] = {{"scene", &VORN_Impl::BeginScene, &VORN_Impl::EndScene},
                {"raw scene", &VORN_Impl::BeginRawScene, &VORN_Impl::EndRawScene}};
  for (const auto& s : scenes) {
    ASSERT_TRUE((e->*s.begin)(nullptr)) << s.what;
    const int resets = dev().Count(Call::Reset);
    e->SetState(VORN_FULLSCREEN, 1);
    e->SetState(VORN_FRAMERATE, 60);
    // Sets made during a scene are dropped, not queued: in the second pass both values still read
    // 0, although the first scene has ended by then.
    EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 0) << s.what;
    EXPECT_EQ(e->GetState(VORN_FRAMERATE), 0) << s.what;
    EXPECT_EQ(e->Settings().FrameStep(), 0u) << s.what;
    EXPECT_EQ(dev().Count(Call::Reset), resets) << s.what;
    (e->*s.end)();
  }
  e->SetState(VORN_FRAMERATE, 60);
  EXPECT_EQ(e->Settings().FrameStep(), 16u);
  e->SetState(VORN_FULLSCREEN, 1);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 1);
}

TEST_F(LiveEngine, LinearFilterActsAtOnceAndFlushesTheBatchFirst) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(dev().state.linearFilter);
  ASSERT_TRUE(e->BeginScene(nullptr));
  vornQuad q{};
  q.blend = VORN_BLEND_DEFAULT;
  for (vornVertex& v : q.v) v.color = 0xFFFFFFFF;
  e->DrawQuad(&q);
  // The quad is still waiting in the batch. With the log emptied here, the one draw found below
  // must come from the flush that the filter change causes.
  dev().ClearLog();
  e->SetState(VORN_LINEARFILTER, 0);
  ASSERT_EQ(dev().draws.size(), 1u);
  EXPECT_TRUE(dev().draws[0].state.linearFilter);  // drawn before the change
  EXPECT_FALSE(dev().state.linearFilter);
  EXPECT_TRUE(e->InScene());  // the scene goes on
  e->EndScene();
  e->SetState(VORN_LINEARFILTER, 1);
  EXPECT_TRUE(dev().state.linearFilter);
  EXPECT_EQ(e->GetState(VORN_LINEARFILTER), 1);
}

TEST_F(LiveEngine, FullScreenSwitchGoesThroughTheReset) {
  // Acquired ahead of Start so that the reset callback is in place before the device exists.
  e = AcquireImpl();
  e->SetState(VORN_ONDEVICERESET, reinterpret_cast<intptr_t>(&CountReset));
  ASSERT_TRUE(Start());
  e->SetState(VORN_FULLSCREEN, 0);  // unchanged: nothing
  EXPECT_EQ(dev().Count(Call::Reset), 0);

  e->SetState(VORN_FULLSCREEN, 1);
  EXPECT_EQ(dev().Count(Call::Reset), 1);
  EXPECT_EQ(g_resets, 1);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 1);
  EXPECT_FALSE(dev().desc.windowed);
  // Full screen takes the desktop's size, not the 800 x 600 of the settings; those come back with
  // the window below.
  EXPECT_EQ(dev().desc.width, 1280);
  EXPECT_EQ(dev().desc.height, 1024);
  EXPECT_EQ(e->GetState(VORN_COLORDEPTH), 32);
  // Input maps onto the new back buffer (1280 x 1024: bars above and below).
  int vx = 0, vy = 0;
  e->ScreenToVirtual(100, 50, &vx, &vy);
  // The numbers fit a 1024 x 768 virtual screen scaled by 1280 / 1024 = 1.25. It fills 960 of the
  // 1024 rows, leaving bars of 32. So x = 100 / 1.25 = 80, and y = (50 - 32) / 1.25 = 14.4, cut to
  // 14.
  EXPECT_EQ(vx, 80);
  EXPECT_EQ(vy, 14);
  // A scene draws on the reset device.
  ASSERT_TRUE(e->BeginScene(nullptr));
  e->EndScene();
  EXPECT_EQ(dev().Count(Call::Present), 1);

  e->SetState(VORN_FULLSCREEN, 0);
  EXPECT_EQ(dev().Count(Call::Reset), 2);
  EXPECT_TRUE(dev().desc.windowed);
  EXPECT_EQ(dev().desc.width, 800);
  EXPECT_EQ(dev().desc.height, 600);
  // Both switches reset the one device; neither makes a new one.
  EXPECT_EQ(devices.made, 1);
}

TEST_F(LiveEngine, FullScreenStaysWithoutADesktopFormat) {
  // Starting in full screen works without the desktop's mode, but going to a window needs it. The
  // set is then refused before any reset, and the setting keeps telling the truth about the
  // device.
  devices.desktopModeFails = true;
  ASSERT_TRUE(Start(false));
  e->SetState(VORN_FULLSCREEN, 0);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 1);
  EXPECT_EQ(dev().Count(Call::Reset), 0);
}

TEST_F(LiveEngine, FrameRateSignChangeResetsWithTheSwapInterval) {
  ASSERT_TRUE(Start());
  // Only crossing between negative and non-negative resets the device: 60 to -1 does, -1 to -1
  // does not, -1 to 30 does, and 30 to 0 does not, as zero counts with the positive rates. The
  // full-screen description has vsync on exactly while the rate is negative.
  const struct {
    int rate;
    int resets;     // after this set
    bool vsyncNow;  // the windowed device's
    bool fullscreenVsync;
  } steps[] = {{60, 0, false, false}, {-1, 1, true, true},  {-1, 1, true, true},
               {30, 2, true, false},  {0, 2, true, false},  {-5, 3, true, false}};
  for (const auto& s : steps) {
    e->SetState(VORN_FRAMERATE, s.rate);
    EXPECT_EQ(dev().Count(Call::Reset), s.resets) << s.rate;
    EXPECT_EQ(dev().desc.vsync, s.vsyncNow) << s.rate;
    EXPECT_EQ(e->Graphics().FullscreenDesc().vsync, s.fullscreenVsync) << s.rate;
    EXPECT_EQ(e->GetState(VORN_FRAMERATE), s.rate);
  }
}

TEST_F(LiveEngine, ExposeDrawsOnlyAWindowWithADevice) {
  const struct {
    const char* what;
    bool device;
    bool windowed;
    int renders;
  } cases[] = {{"windowed", true, true, 2}, {"full screen", true, false, 0}, {"no device", false, true, 0}};
  for (const auto& c : cases) {
    g_renders = 0;
    // Messages left over from the row before would otherwise add to this row's renders.
    hs.windows.queue.clear();
    e = AcquireImpl();
    if (c.device) {
      ASSERT_TRUE(Start(c.windowed)) << c.what;
    } else {
      e->SetState(VORN_FULLSCREEN, !c.windowed);
      ASSERT_TRUE(OpenWindowOnly(e)) << c.what;
    }
    e->SetState(VORN_ONRENDER, reinterpret_cast<intptr_t>(&CountRender));
    e->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&QuitAtOnce));  // the quitting frame draws nothing
    platform::Message expose;
    expose.kind = platform::MessageKind::Expose;
    // Two exposes should give two renders in a window with a device. The only frame quits without
    // drawing, so each render counted comes from an expose.
    hs.windows.Inject(expose);
    hs.windows.Inject(expose);
    EXPECT_TRUE(e->RunMainLoop()) << c.what;
    EXPECT_EQ(g_renders, c.renders) << c.what;
    e->Release();
    e = nullptr;
  }
}

TEST_F(LiveEngine, SoundSettingOpensAndClosesOnlyOnAChange) {
  e = AcquireImpl();
  e->SetState(VORN_SOUND, 0);
  e->SetState(VORN_SOUND, 1);  // no window yet: nothing opens
  EXPECT_FALSE(e->Sound().IsOpen());
  e->SetState(VORN_SOUND, 0);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(e->Sound().IsOpen());  // whatever the setting holds
  EXPECT_EQ(e->GetState(VORN_SOUND), 0);
  // The handle is kept to tell a layer left open from one that was closed and opened again.
  void* const device = e->Sound().DeviceHandle();
  e->SetState(VORN_SOUND, 1);  // opening an open layer keeps it
  EXPECT_EQ(e->Sound().DeviceHandle(), device);

  // CloseSound leaves the setting at 1, so setting 1 again is no change and opens nothing. It
  // takes a 0 and then a 1 to bring the sound back.
  e->CloseSound();
  e->SetState(VORN_SOUND, 1);  // already true: nothing, though closed
  EXPECT_FALSE(e->Sound().IsOpen());
  e->SetState(VORN_SOUND, 0);
  EXPECT_FALSE(e->Sound().IsOpen());
  e->SetState(VORN_SOUND, 1);
  EXPECT_TRUE(e->Sound().IsOpen());
  e->SetState(VORN_SOUND, 0);
  EXPECT_FALSE(e->Sound().IsOpen());
  EXPECT_EQ(e->GetState(VORN_SOUND), 0);
}

}  // namespace
