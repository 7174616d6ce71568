// The application base: screen registry, update and draw dispatch, thunks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/engine_thunks.h"
#include "engine/app/vorn_engine.h"
#include "support/diag_lines.h"
#include "support/headless_fixture.h"

namespace {

// The calls of the current frame in order: 'u' or 'r' and then the screen's name. "uB|rArB" means
// B was updated, then A and B were drawn.
std::string g_log;

// A screen driven by the test. It counts its calls, runs the hooks, and throws in the method that
// throwIn names. Update and Render write to the log before they throw, so a failing call still
// shows up in the expected strings.
class Screen : public vornWidget {
 public:
  explicit Screen(char name) : name(name) {}
  void Load() override {
    ++loads;
    if (throwIn == "Load") throw std::runtime_error("load");
  }
  void OnShow() override {
    ++shows;
    if (throwIn == "OnShow") throw std::runtime_error("show");
  }
  void OnHide() override {
    ++hides;
    if (throwIn == "OnHide") throw std::bad_alloc();
  }
  bool Update(float dt) override {
    g_log += 'u';
    g_log += name;
    lastDt = dt;
    if (onUpdate) onUpdate();
    if (throwIn == "Update") throw std::runtime_error("update");
    return updateResult;
  }
  bool Render() override {
    g_log += 'r';
    g_log += name;
    if (onRender) onRender();
    // An int is no std::exception, so this reaches the guard for unknown types.
    if (throwIn == "Render") throw 7;
    return renderResult;
  }

  char name;
  int loads = 0, shows = 0, hides = 0;
  float lastDt = 0.0f;
  bool updateResult = false;
  bool renderResult = false;
  std::string throwIn;
  std::function<void()> onUpdate;
  std::function<void()> onRender;
};

class App : public vornEngine {
 public:
  bool OnConfigure() override {
    ++configures;
    return configureResult;
  }
  bool OnStartup() override { return true; }
  int configures = 0;
  bool configureResult = true;
  c_VORN* Engine() { return m_engine; }
};

class Screens : public HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_log.clear();
    app = new App;
    s = new Screen[4]{Screen('A'), Screen('B'), Screen('C'), Screen('D')};
    for (int i = 0; i < 4; ++i) app->AddScreen(&s[i], i);
  }
  void TearDown() override {
    // The application goes first because it holds pointers to the screens, which it does not own.
    delete app;
    delete[] s;
    HeadlessTest::TearDown();
  }
  // One frame: the update walk, then the draw walk, logged in order.
  std::string Frame(bool* quit = nullptr, bool* stopped = nullptr) {
    g_log.clear();
    const bool q = app->OnFrame(0.016f);
    g_log += '|';
    const bool st = app->RenderScreens();
    if (quit) *quit = q;
    if (stopped) *stopped = st;
    return g_log;
  }

  App* app = nullptr;
  Screen* s = nullptr;  // four screens, A to D, registered as 0 to 3
};

TEST_F(Screens, DispatchTable) {
  // Each case prepares the screens with its script, then states the log of one frame and two
  // results: quit comes from OnFrame, stopped from RenderScreens.
  const struct {
    const char* what;
    std::function<void(Screens&)> script;
    std::string log;
    bool quit, stopped;
  } cases[] = {
      {"newest updated first, oldest drawn first",
       [](Screens& t) {
         // Drawing in the order shown puts newer screens on top, while updates run the other way
         // so that the newest screen gets its turn first.
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(1, false);
         t.app->ShowScreen(2, false);
       },
       "uCuBuA|rArBrC", false, false},
      {"a modal screen shuts out older ones from updates only",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         // B is modal, so the update walk ends with it and A gets no update. The draw walk pays no
         // heed to modality.
         t.app->ShowScreen(1, true);
       },
       "uB|rArB", false, false},
      {"an update asking to quit ends the walk's updates",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(1, false);
         t.app->ShowScreen(2, false);
         // C's update returns false and the walk goes on; B's returns true, so A is not reached.
         // Drawing is unaffected.
         t.s[1].updateResult = true;
       },
       "uCuB|rArBrC", true, false},
      {"a render returning true hides newer screens",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(1, false);
         t.app->ShowScreen(2, false);
         // B's true ends the draw walk before the newer C, and RenderScreens passes it on as
         // stopped.
         t.s[1].renderResult = true;
       },
       "uCuBuA|rArB", false, true},
      {"shown twice: two entries; hidden once: one left",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(0, false);
       },
       "uAuA|rArA", false, false},
      {"shown twice and hidden once",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(0, false);
         // Removes one of the two entries, so A is updated and drawn once.
         t.app->HideScreen(0);
       },
       "uA|rA", false, false},
      {"unknown ids are ignored",
       [](Screens& t) {
         t.app->ShowScreen(9, false);
         t.app->HideScreen(9);
         t.app->ShowScreen(3, false);
         t.app->HideScreen(-1);
       },
       "uD|rD", false, false},
      {"exceptions count as nothing done",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(1, false);
         t.app->ShowScreen(2, false);
         // C's exception counts as false, so the walk goes on to B, whose quit ends it before A.
         // In the draw walk A throws, yet B and C are still drawn.
         t.s[2].throwIn = "Update";
         t.s[0].throwIn = "Render";
         t.s[1].updateResult = true;
       },
       "uCuB|rArBrC", true, false},
      {"a throw after a quit leaves the quit",
       [](Screens& t) {
         t.app->ShowScreen(0, false);
         t.app->ShowScreen(1, false);
         t.s[1].updateResult = true;
         // B is logged before it throws. The quit from its update stands, and the failed render
         // does not count as stopped.
         t.s[1].throwIn = "Render";
       },
       "uB|rArB", true, false},
  };
  for (const auto& c : cases) {
    // Fresh application and screens per case.
    TearDown();
    SetUp();
    c.script(*this);
    bool quit = false, stopped = false;
    EXPECT_EQ(Frame(&quit, &stopped), c.log) << c.what;
    EXPECT_EQ(quit, c.quit) << c.what;
    EXPECT_EQ(stopped, c.stopped) << c.what;
  }
}

TEST_F(Screens, RegistrationRules) {
  EXPECT_FALSE(app->AddScreen(nullptr, 5));
  Screen own('E');
  own.m_id = 42;
  // An id of -1 keeps the one the screen already has, here 42. Registering also sets the owner and
  // calls Load once.
  EXPECT_TRUE(app->AddScreen(&own, -1));
  EXPECT_EQ(own.m_id, 42);
  EXPECT_EQ(own.m_owner, app);
  EXPECT_EQ(own.loads, 1);
  EXPECT_EQ(app->FindScreen(42), &own);
  Screen dup('F');
  EXPECT_TRUE(app->AddScreen(&dup, 1));
  EXPECT_EQ(app->FindScreen(1), &s[1]);  // the first registered wins
  EXPECT_EQ(app->FindScreen(77), nullptr);
  Screen throwing('G');
  throwing.throwIn = "Load";
  // An exception from Load does not undo the registration.
  EXPECT_TRUE(app->AddScreen(&throwing, 50));
  EXPECT_EQ(app->FindScreen(50), &throwing);
}

TEST_F(Screens, ShowAndHideCallTheScreenAndSetModal) {
  s[0].throwIn = "OnShow";
  app->ShowScreen(0, true);
  EXPECT_EQ(s[0].shows, 1);
  EXPECT_TRUE(s[0].m_modal);
  s[0].throwIn = "OnHide";
  // The exception from OnHide must not keep the screen listed: the frame after it is empty.
  app->HideScreen(0);
  EXPECT_EQ(s[0].hides, 1);
  EXPECT_EQ(Frame(), "|");
  app->HideScreen(0);  // not shown: OnHide still runs
  EXPECT_EQ(s[0].hides, 2);
}

// Each guard names the method and adds what() for a std::exception, or a fixed phrase for other
// types such as the int thrown by Render. All three calls return normally.
TEST_F(Screens, GuardsLogWhatTheyCaught) {
  DiagLines log;
  s[0].throwIn = "OnShow";
  app->ShowScreen(0, false);
  s[0].throwIn = "Render";
  Frame();
  s[0].throwIn = "OnHide";
  app->HideScreen(0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "engine: screen OnShow threw: show; ignored",
                           "engine: screen Render threw something that is not a std::exception; ignored",
                           "engine: screen OnHide threw: std::bad_alloc; ignored",
                       }));
}

TEST_F(Screens, AScreenSwitchesToTheNextInsideItsUpdate) {
  app->ShowScreen(0, false);
  // A shows B and hides itself in the middle of the update walk. The walk moves towards older
  // screens, so B, added at the newer end, gets no update in this frame, but the draw walk
  // afterwards finds B alone.
  s[0].onUpdate = [this] {
    app->ShowScreen(1, true);
    app->HideScreen(0);
  };
  EXPECT_EQ(Frame(), "uA|rB");
  s[0].onUpdate = nullptr;
  EXPECT_EQ(Frame(), "uB|rB");
}

TEST_F(Screens, HidingTheScreenTheWalkReachesNextIsSafe) {
  app->ShowScreen(0, false);
  app->ShowScreen(1, false);
  app->ShowScreen(2, false);
  // B is the next stop of the update walk when C hides it, so the walk has to go on to A. Then A
  // hides C during the draw walk, which ends there.
  s[2].onUpdate = [this] { app->HideScreen(1); };
  s[0].onRender = [this] { app->HideScreen(2); };
  EXPECT_EQ(Frame(), "uCuA|rA");
  // Only A is left. Its hook hides C once more, which changes nothing in the list.
  EXPECT_EQ(Frame(), "uA|rA");
}

TEST_F(Screens, DefaultFrameTakesOneEventAndPassesTheStep) {
  app->ShowScreen(0, false);
  app->OnFrame(0.25f);
  // The step is handed on unchanged, so an exact comparison is right.
  EXPECT_EQ(s[0].lastDt, 0.25f);
}

TEST_F(Screens, ThunksWithoutAnApplication) {
  vornEngine* saved = g_app;
  // Without an application the frame thunk answers true, which asks the loop to quit, and the
  // render thunk answers false. The saved pointer is put back afterwards.
  g_app = nullptr;
  const struct {
    bool (*thunk)();
    bool result;
  } cases[] = {{&EngineFrameThunk, true},      {&EngineRenderThunk, false},
               {&EngineCloseThunk, true},      {&EngineFocusLostThunk, true},
               {&EngineFocusGainedThunk, true}, {&EngineDeviceResetThunk, true}};
  for (const auto& c : cases) EXPECT_EQ(c.thunk(), c.result);
  g_app = saved;
}

TEST_F(Screens, ThunksForwardToTheApplication) {
  g_app = app;
  app->ShowScreen(0, false);
  s[0].updateResult = true;
  // The thunk returns what OnFrame returned, so the screen's wish to quit comes through.
  EXPECT_TRUE(EngineFrameThunk());
  EXPECT_EQ(g_log, "uA");
  s[0].updateResult = false;
  EXPECT_FALSE(EngineFrameThunk());
  // The base application agrees to a close and answers false to the focus and reset calls, whereas
  // the thunks answer true to all of these when there is no application.
  EXPECT_TRUE(EngineCloseThunk());
  EXPECT_FALSE(EngineFocusLostThunk());
  EXPECT_FALSE(EngineFocusGainedThunk());
  EXPECT_FALSE(EngineDeviceResetThunk());
}

// A refusal in OnConfigure makes Run return false before a window exists, yet the callbacks and
// settings it has filled in can still be read from the engine.
TEST_F(Screens, RunWithConfigurationRefusedLeavesTheSettings) {
  app->configureResult = false;
  EXPECT_FALSE(app->Run("ignored", "Title Here"));
  EXPECT_EQ(app->configures, 1);
  EXPECT_EQ(hs.windows.windowsCreated, 0);
  c_VORN* e = app->Engine();
  EXPECT_EQ(e->GetState(VORN_ONFRAME), reinterpret_cast<intptr_t>(&EngineFrameThunk));
  EXPECT_EQ(e->GetState(VORN_ONRENDER), reinterpret_cast<intptr_t>(&EngineRenderThunk));
  EXPECT_EQ(e->GetState(VORN_ONCLOSE), reinterpret_cast<intptr_t>(&EngineCloseThunk));
  EXPECT_EQ(e->GetState(VORN_ONFOCUSLOST), reinterpret_cast<intptr_t>(&EngineFocusLostThunk));
  EXPECT_EQ(e->GetState(VORN_ONFOCUSGAINED), reinterpret_cast<intptr_t>(&EngineFocusGainedThunk));
  // GetState gives 0 for this callback even though it is set; the settings object on the next line
  // shows the thunk.
  EXPECT_EQ(e->GetState(VORN_ONDEVICERESET), 0);
  EXPECT_EQ(static_cast<VORN_Impl*>(e)->Settings().OnDeviceReset(), &EngineDeviceResetThunk);
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetState(VORN_CAPTION)), "Title Here");
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 1);
  EXPECT_EQ(e->GetState(VORN_COLORDEPTH), 32);
  EXPECT_EQ(e->GetState(VORN_HIDECURSOR), 1);
  EXPECT_EQ(e->GetState(VORN_RUNINBACKGROUND), 0);
  EXPECT_EQ(e->GetState(VORN_FRAMERATE), 0);
  EXPECT_EQ(e->GetState(VORN_LINEARFILTER), 1);
}

TEST_F(Screens, RunFailsWhenTheEngineCannotStart) {
  EXPECT_FALSE(app->Run(nullptr, "T"));
  EXPECT_EQ(app->configures, 1);
  // Start-up gets as far as creating one window and has to take it down again when it fails.
  EXPECT_EQ(hs.windows.windowsCreated, 1);
  EXPECT_EQ(hs.windows.window, nullptr);
}

TEST_F(Screens, DestructorClearsTheApplicationAndLeavesScreens) {
  g_app = app;
  app->ShowScreen(0, false);
  // The application holds one engine reference, so deleting it must lower the count by exactly
  // one.
  const uint32_t refs = g_engineRefs;
  delete app;
  // Cleared so that the delete in TearDown does nothing.
  app = nullptr;
  EXPECT_EQ(g_app, nullptr);
  // The screens are still there to be read, and the destructor neither hides them nor changes
  // their ids.
  EXPECT_EQ(s[0].hides, 0);
  EXPECT_EQ(s[0].m_id, 0);
  EXPECT_EQ(g_engineRefs, refs - 1);
}

}  // namespace
