// The main loop on virtual time.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/keyboard.h"
#include "support/headless_fixture.h"

namespace {

// The callbacks are plain functions; they report to the running test.
struct LoopProbe {
  std::function<bool(int frame)> onFrame;  // returns true to quit
  int frames = 0;
  int renders = 0;
  int closeAsks = 0;
  // What ProbeClose answers: true lets the window close, false refuses and the loop goes on.
  bool closeAnswer = true;
  int focusLost = 0;
  int focusGained = 0;
};
// The callbacks carry no context argument, so they find the running fixture through this pointer.
// It must be set before the loop can call them.
LoopProbe* g_probe = nullptr;

// The frame number passed on starts at 0, while frames already counts the current frame when
// onFrame runs. Without an onFrame the loop keeps going.
bool ProbeFrame() {
  const int frame = g_probe->frames++;
  return g_probe->onFrame ? g_probe->onFrame(frame) : false;
}
bool ProbeRender() {
  ++g_probe->renders;
  return false;
}
bool ProbeClose() {
  ++g_probe->closeAsks;
  return g_probe->closeAnswer;
}
bool ProbeFocusLost() {
  ++g_probe->focusLost;
  return false;
}
bool ProbeFocusGained() {
  ++g_probe->focusGained;
  return false;
}

// SetState takes callbacks as integers, so the function pointer is cast to one wide enough to hold
// it.
intptr_t Fn(bool (*f)()) { return reinterpret_cast<intptr_t>(f); }

class MainLoop : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_probe = &probe;
    e = AcquireImpl();
    e->SetState(VORN_ONFRAME, Fn(&ProbeFrame));
    e->SetState(VORN_ONRENDER, Fn(&ProbeRender));
    e->SetState(VORN_ONCLOSE, Fn(&ProbeClose));
    e->SetState(VORN_ONFOCUSLOST, Fn(&ProbeFocusLost));
    e->SetState(VORN_ONFOCUSGAINED, Fn(&ProbeFocusGained));
    // The clock starts at 5000 before the window opens. Tests measure from LastFrameTime instead
    // of relying on this number.
    hs.clock.Set(5000);
    ASSERT_TRUE(OpenWindowOnly(e));
  }
  void TearDown() override {
    if (e) e->Release();
    // Cleared only after the release, so a callback made while the engine shuts down would still
    // find its probe.
    g_probe = nullptr;
    HeadlessTest::TearDown();
  }

  LoopProbe probe;
  VORN_Impl* e = nullptr;
};

TEST_F(MainLoop, FixedStepSleepsUntilThreeMillisecondsRemainThenSpins) {
  e->SetState(VORN_FRAMERATE, 60);
  // The step before frame 0 counts from this time, so it is the first entry and starts is one
  // longer than dts.
  std::vector<uint32_t> starts{e->Loop().LastFrameTime()};
  std::vector<float> dts;
  probe.onFrame = [&](int frame) {
    starts.push_back(e->Loop().LastFrameTime());
    dts.push_back(e->GetFrameDelta());
    return frame == 4;
  };
  EXPECT_TRUE(e->RunMainLoop());
  ASSERT_EQ(dts.size(), 5u);
  // 1000 / 60 is cut to a whole 16 ms, hence exactly 0.016 and not 0.01667.
  for (float dt : dts) EXPECT_EQ(dt, 0.016f);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 16u);
  // Every sleep began while more than 3 ms of the step remained.
  std::vector<int> sleepsPerFrame(starts.size(), 0);
  for (uint32_t t : hs.clock.sleeps) {
    // Finds the step the sleep belongs to: the last frame start that is not later than t.
    size_t f = 0;
    while (f + 1 < starts.size() && starts[f + 1] <= t) ++f;
    // With a 16 ms step the last allowed sleep begins 12 ms in, since 12 + 3 = 15 is below 16. At
    // 13 ms the loop must spin instead, so that a sleep that runs long does not delay the frame.
    EXPECT_LT(t - starts[f] + 3, 16u) << "slept at " << t - starts[f] << " ms into the step";
    ++sleepsPerFrame[f];
  }
  // ... and most of the step was slept (each pass also costs virtual time).
  for (size_t f = 0; f + 1 < starts.size(); ++f) EXPECT_GE(sleepsPerFrame[f], 10) << "frame " << f;
  EXPECT_EQ(probe.renders, 4);  // the quitting frame is not drawn
}

TEST_F(MainLoop, FrameDeltaAfterAGap) {
  // A gap of up to 200 ms is reported as it is. From 201 on the delta falls back to the fixed
  // step, 0.016 at rate 60, or to 0.01 without a rate, so a long stall does not become one huge
  // jump.
  const struct {
    int rate;
    uint32_t gap;
    float dt;
  } cases[] = {{60, 250, 0.016f}, {0, 250, 0.01f}, {60, 200, 0.2f},  {0, 200, 0.2f},
               {60, 201, 0.016f}, {0, 17, 0.017f}, {60, 16, 0.016f}, {0, 1, 0.001f}};
  for (const auto& c : cases) {
    e->SetState(VORN_FRAMERATE, c.rate);
    // The engine is reused from case to case, so the count goes back to 0 to make the callback see
    // a frame 0 again.
    probe.frames = 0;
    float seen = -1.0f;
    probe.onFrame = [&](int frame) {
      if (frame == 0) {
        // Moving the clock inside frame 0 makes the gap the time between its start and the start
        // of frame 1, where the delta is read.
        hs.clock.Set(e->Loop().LastFrameTime() + c.gap);  // this frame took the gap
        return false;
      }
      seen = e->GetFrameDelta();
      return true;
    };
    EXPECT_TRUE(e->RunMainLoop());
    EXPECT_EQ(seen, c.dt) << "rate " << c.rate << " gap " << c.gap;
  }
}

TEST_F(MainLoop, WithoutStepFramesAreAtLeastOneMillisecondApartAndRunTimeSumsTheDeltas) {
  std::vector<uint32_t> starts{e->Loop().LastFrameTime()};
  float sum = 0.0f;
  probe.onFrame = [&](int frame) {
    starts.push_back(e->Loop().LastFrameTime());
    sum += e->GetFrameDelta();
    // Frames 0, 3 and so on up to 18 each add 40 ms. These seven jumps alone make 0.28 s, above
    // the 0.2 checked below.
    if (frame % 3 == 0) hs.clock.Advance(40);
    return frame == 20;
  };
  EXPECT_TRUE(e->RunMainLoop());
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 1u);
  // Exact equality holds because sum adds the same floats in the same order as the engine does.
  EXPECT_EQ(e->GetRunTime(), sum);
  EXPECT_GT(sum, 0.2f);
  EXPECT_TRUE(hs.clock.sleeps.empty());
}

TEST_F(MainLoop, FramesPerSecondChangesWhenAWindowLongerThanOneSecondCloses) {
  e->SetState(VORN_FRAMERATE, 60);
  const uint32_t windowStart = e->Loop().FpsWindowStart();
  const int queriesBefore = hs.system.powerQueries;
  int closing = -1;
  probe.onFrame = [&](int frame) {
    // Frame k starts 16 * (k + 1) ms after the window start. Frame 61 is at 992 ms and frame 62 at
    // 1008, so 62 is the first past 1000 and closes the window, with frames 0 to 61 counted.
    const bool closes = e->Loop().LastFrameTime() - windowStart > 1000;
    if (closing < 0) {
      if (closes) {
        closing = frame;
        // The frames before the closing one, the closing one not counted.
        EXPECT_EQ(e->GetFramesPerSecond(), frame);
        // The power status is queried once when the window closes, not on every frame.
        EXPECT_EQ(hs.system.powerQueries, queriesBefore + 1);
      } else {
        EXPECT_EQ(e->GetFramesPerSecond(), 0);
      }
    }
    // Three more frames run so that the final check sees the rate persist after the window has
    // closed.
    return frame == closing + 3 && closing >= 0;
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(closing, 62);  // a 16 ms step gives about 62.5 frames a second
  EXPECT_EQ(e->GetFramesPerSecond(), 62);
}

TEST_F(MainLoop, EndingClearsInputAndActivity) {
  // Injected before the loop starts, so the key must survive until frame 0 and be gone only once
  // the loop has ended.
  hs.windows.InjectKey('A', true);
  probe.onFrame = [&](int) {
    EXPECT_TRUE(e->WasKeyPressed('A'));
    EXPECT_TRUE(e->Loop().Active());
    return true;
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.frames, 1);
  EXPECT_EQ(probe.renders, 0);
  EXPECT_FALSE(e->WasKeyPressed('A'));
  EXPECT_FALSE(e->PopEvent(nullptr));
  EXPECT_FALSE(e->Loop().Active());
}

TEST_F(MainLoop, InputOfAFrameIsClearedAfterIt) {
  hs.windows.onPump = [&] {
    if (hs.windows.pumps == 1) hs.windows.InjectKey('B', true);
  };
  // Starts as true so that the test fails if frame 1 is never reached.
  bool seenInSecond = true;
  probe.onFrame = [&](int frame) {
    if (frame == 1) seenInSecond = e->WasKeyPressed('B') || e->GetLastKey() != 0;
    return frame == 1;
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_FALSE(seenInSecond);
  EXPECT_TRUE(e->IsKeyHeld('B'));  // held state is not per frame
}

TEST_F(MainLoop, NeedsAWindowAndAFrameCallback) {
  e->SetState(VORN_ONFRAME, 0);
  // A refused run must leave the activity flag as it found it. It is tried with false here,
  // without a callback, and with true below, without a window.
  e->Loop().SetActive(false);
  EXPECT_FALSE(e->RunMainLoop());
  EXPECT_FALSE(e->Loop().Active());
  VORN_Impl* other = e;
  // Shutdown takes the window away but the instance stays usable, so settings can still be changed
  // on it.
  other->Shutdown();
  e->SetState(VORN_ONFRAME, Fn(&ProbeFrame));
  e->Loop().SetActive(true);
  EXPECT_FALSE(e->RunMainLoop());
  EXPECT_TRUE(e->Loop().Active());
  EXPECT_EQ(probe.frames, 0);
}

TEST_F(MainLoop, InactiveWindowRunsNoFramesButSleepsEveryPass) {
  hs.windows.InjectActivate(false);
  hs.windows.onPump = [&] {
    // Without frames nothing else would end the loop, so a close request on pass 50 does.
    if (hs.windows.pumps == 50) hs.windows.InjectClose();
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.frames, 0);
  EXPECT_EQ(probe.renders, 0);
  // The callback reports the change of focus, so it comes once and not on each of the 50 passes.
  EXPECT_EQ(probe.focusLost, 1);
  EXPECT_EQ(hs.clock.sleeps.size(), 49u);  // every pass but the last
}

TEST_F(MainLoop, FocusComesBackAndFramesResume) {
  hs.windows.InjectActivate(false);
  hs.windows.onPump = [&] {
    if (hs.windows.pumps == 10) hs.windows.InjectActivate(true);
  };
  probe.onFrame = [&](int) {
    // No frame may run before pass 10 brings the focus back. The first one after that quits.
    EXPECT_GE(hs.windows.pumps, 10);
    return true;
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.frames, 1);
  EXPECT_EQ(probe.focusLost, 1);
  EXPECT_EQ(probe.focusGained, 1);
}

TEST_F(MainLoop, RunInBackgroundKeepsFramesGoing) {
  e->SetState(VORN_RUNINBACKGROUND, 1);
  hs.windows.InjectActivate(false);
  probe.onFrame = [&](int frame) { return frame == 4; };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.frames, 5);
  // The setting keeps the frames going but does not silence the focus callback.
  EXPECT_EQ(probe.focusLost, 1);
}

TEST_F(MainLoop, CloseCallbackDecides) {
  probe.closeAnswer = false;
  int framesAtSecondClose = -1;
  hs.windows.onPump = [&] {
    if (hs.windows.pumps == 5) hs.windows.InjectClose();
    // Pass 5 was refused, so frames went on. The count is taken while pass 40 is pumping messages,
    // before its frame could run, and the final equality shows that an accepted close ends the
    // loop ahead of that frame.
    if (hs.windows.pumps == 40) {
      probe.closeAnswer = true;
      framesAtSecondClose = probe.frames;
      hs.windows.InjectClose();
    }
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.closeAsks, 2);
  EXPECT_GT(framesAtSecondClose, 0);
  EXPECT_EQ(probe.frames, framesAtSecondClose);  // no frame after the close
  EXPECT_EQ(hs.windows.pumps, 40);
}

TEST_F(MainLoop, WithoutCloseCallbackTheWindowCloses) {
  e->SetState(VORN_ONCLOSE, 0);
  hs.windows.InjectClose();
  EXPECT_TRUE(e->RunMainLoop());
  // The request was waiting before the loop began, so not even the first frame runs.
  EXPECT_EQ(probe.frames, 0);
  EXPECT_NE(hs.windows.window, nullptr);  // destroyed by Shutdown only
}

TEST_F(MainLoop, AltKeys) {
  using namespace platform;
  // Alt+Enter does nothing; Alt+X is an ordinary key; Alt+F4 asks to close.
  probe.closeAnswer = false;
  // These three wait in the window system until the loop starts. The close request from Alt+F4 is
  // refused at first, so frame 0 can inspect what the other two left behind.
  hs.windows.InjectKey(VK_RETURN, true, kModAlt);
  hs.windows.InjectKey('X', true, kModAlt);
  hs.windows.InjectKey(VK_F4, true, kModAlt);
  probe.onFrame = [&](int frame) {
    if (frame != 0) return false;
    EXPECT_FALSE(e->WasKeyPressed(VK_RETURN));
    EXPECT_TRUE(e->WasKeyPressed('X'));
    EXPECT_FALSE(e->WasKeyPressed(VK_F4));
    vornEvent ev;
    EXPECT_TRUE(e->PopEvent(&ev));
    // X is the first and only event in the queue, so Alt+Enter and Alt+F4 leave neither a pressed
    // bit nor an event.
    EXPECT_EQ(ev.key, 'X');
    EXPECT_EQ(ev.modifiers, VORN_MOD_ALT);
    EXPECT_FALSE(e->PopEvent(&ev));
    return false;
  };
  hs.windows.onPump = [&] {
    if (hs.windows.pumps == 30) {
      probe.closeAnswer = true;
      hs.windows.InjectKey(VK_F4, true, kModAlt);
    }
  };
  EXPECT_TRUE(e->RunMainLoop());
  EXPECT_EQ(probe.closeAsks, 2);
  EXPECT_GE(probe.frames, 1);
}

TEST_F(MainLoop, CursorIsHiddenOnlyWhileActiveAndAsked) {
  hs.windows.onPump = [&] {
    // By the second pump one whole active pass has run and hidden the cursor. Losing the focus
    // must show it again by the third.
    if (hs.windows.pumps == 2) {
      EXPECT_FALSE(hs.windows.window->cursorShown);
      hs.windows.InjectActivate(false);
    }
    if (hs.windows.pumps == 3) {
      EXPECT_TRUE(hs.windows.window->cursorShown);
      hs.windows.InjectClose();
    }
  };
  EXPECT_TRUE(e->RunMainLoop());
  // Shows that both checks inside the callback were reached.
  EXPECT_EQ(hs.windows.pumps, 3);
}

TEST_F(MainLoop, ShutdownTwiceIsSafe) {
  e->Shutdown();
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(hs.windows.openCount, 0);
  // The second call finds the window and the window system already closed and must not close them
  // again.
  e->Shutdown();
  EXPECT_EQ(e->GetState(VORN_WINDOWHANDLE), 0);
}

// Has no SetUp of its own, so a test can arrange failures and settings before the engine opens
// anything.
class EngineStart : public HeadlessTest {};

TEST_F(EngineStart, WithoutADeviceInitializeFailsAndLeavesNothingOpen) {
  VORN_Impl* e = AcquireImpl();
  e->SetState(VORN_FULLSCREEN, 0);
  e->SetState(VORN_WIDTH, 800);
  e->SetState(VORN_HEIGHT, 600);
  EXPECT_FALSE(e->Initialize());
  // One window was created, so the failure came after that point and Initialize had to take the
  // window down again itself.
  EXPECT_EQ(hs.windows.windowsCreated, 1);
  EXPECT_EQ(hs.windows.window, nullptr);
  EXPECT_EQ(hs.windows.openCount, 0);
  EXPECT_EQ(e->GetState(VORN_WINDOWHANDLE), 0);
  e->Release();
}

TEST_F(EngineStart, WindowFailuresReportFalse) {
  hs.windows.failOpen = true;
  VORN_Impl* e = AcquireImpl();
  EXPECT_FALSE(e->Initialize());
  // A failure to open the window system stops Initialize before it tries to create a window.
  EXPECT_EQ(hs.windows.windowsCreated, 0);
  hs.windows.failOpen = false;
  hs.windows.failCreate = true;
  EXPECT_FALSE(e->Initialize());
  EXPECT_EQ(hs.windows.openCount, 1);  // the window system stays up, as a registered class would
  e->Release();
  EXPECT_EQ(hs.windows.openCount, 0);
}

TEST_F(EngineStart, WindowTakesTheSettings) {
  const struct {
    bool fullscreen;
    bool depth;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    // Each case gets a fresh engine, because the settings are read when the window is opened.
    VORN_Impl* e = AcquireImpl();
    e->SetState(VORN_FULLSCREEN, c.fullscreen);
    e->SetState(VORN_DEPTHBUFFER, c.depth);
    e->SetState(VORN_WIDTH, 640);
    e->SetState(VORN_HEIGHT, 480);
    e->SetState(VORN_ICONID, 1000);
    ASSERT_TRUE(e->OpenWindow());
    const platform::WindowDesc& d = hs.windows.window->desc;
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    EXPECT_EQ(d.fullscreen, c.fullscreen);
    // Only the presence of a depth buffer is checked, not how many bits it has.
    EXPECT_EQ(d.depthBits > 0, c.depth);
    EXPECT_EQ(d.title, "Vorn Engine");
    EXPECT_EQ(hs.windows.window->icon, 1000);
    e->Release();
  }
}

}  // namespace
