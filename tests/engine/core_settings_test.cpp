/*
 * Checks how long the single engine object lives and how its settings behave without Initialize
 * being called. Tests get the object from AcquireEngine or AcquireImpl, write settings with
 * SetState and read them back with GetState or Settings(). Values travel as intptr_t, so numbers,
 * caption strings and callbacks share one path. The reference count and the singleton pointer are
 * globals shared by the tests, so references are given back before a test ends; one left over
 * would keep the old settings alive for the next test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/c_vorn.h"
#include "support/headless_fixture.h"

namespace {

class EngineInstance : public HeadlessTest {};

bool FrameTrue() { return true; }
bool FrameFalse() { return false; }

TEST_F(EngineInstance, OnlyVersionOneGivesTheInstanceAndCounts) {
  // A refused version changes neither the count nor the pointer, so the refused caller has nothing
  // to release.
  EXPECT_EQ(AcquireEngine(0), nullptr);
  EXPECT_EQ(AcquireEngine(2), nullptr);
  EXPECT_EQ(g_engineRefs, 0u);
  EXPECT_EQ(g_engineSingleton, nullptr);
  c_VORN* a = AcquireEngine(1);
  c_VORN* b = AcquireEngine(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g_engineRefs, 2u);
  EXPECT_EQ(AcquireEngine(2), nullptr);
  EXPECT_EQ(g_engineRefs, 2u);
  // Two acquires need two releases: 2 to 1 keeps the object, 1 to 0 frees it and clears the
  // pointer.
  b->Release();
  EXPECT_EQ(g_engineSingleton, a);
  a->Release();
  EXPECT_EQ(g_engineSingleton, nullptr);
  EXPECT_EQ(g_engineRefs, 0u);
}

TEST_F(EngineInstance, LastReleaseWithoutWindowShutsNothingDownAndLaterAcquireHasDefaults) {
  VORN_Impl* e = AcquireImpl();
  e->SetState(VORN_WIDTH, 333);
  e->Release();
  EXPECT_EQ(hs.windows.openCount, 0);
  EXPECT_EQ(hs.windows.windowsCreated, 0);
  e = AcquireImpl();
  EXPECT_EQ(e->GetState(VORN_WIDTH), 1024);
  e->Release();
}

TEST_F(EngineInstance, VornBasicHoldsOneReferencePerObject) {
  VORN_Impl* e = AcquireImpl();
  {
    vornBasic objects[5];
    EXPECT_EQ(g_engineRefs, 6u);
    // A copy must take its own reference, since its destructor gives one back. Otherwise six
    // destructors would bring 6 down to 0 while e is still in use.
    vornBasic copy(objects[0]);
    EXPECT_EQ(g_engineRefs, 7u);
  }
  EXPECT_EQ(g_engineRefs, 1u);
  e->Release();
  {
    vornBasic alone;  // builds the instance, and frees it again
    EXPECT_NE(g_engineSingleton, nullptr);
  }
  EXPECT_EQ(g_engineSingleton, nullptr);
}

// Rows sit on both sides of each limit: below 640 gives 400 x 300, 640 to 800 gives 640 x 480, 801
// to 1024 gives 800 x 600, and anything wider 1024 x 768.
TEST_F(EngineInstance, DefaultSizeFollowsTheDesktopWidth) {
  const struct {
    int desktop, w, h;
  } cases[] = {{639, 400, 300}, {640, 640, 480},  {800, 640, 480},   {801, 800, 600},
               {1024, 800, 600}, {1025, 1024, 768}, {0, 400, 300}, {3840, 1024, 768}};
  for (const auto& c : cases) {
    // Set before the acquire, because the defaults are chosen when the instance is built.
    hs.windows.desktopWidth = c.desktop;
    VORN_Impl* e = AcquireImpl();
    EXPECT_EQ(e->GetState(VORN_WIDTH), c.w) << c.desktop;
    EXPECT_EQ(e->GetState(VORN_HEIGHT), c.h) << c.desktop;
    e->Release();
  }
}

// Every key: its default, and what a set of 5 (or of a pointer) reads back.
TEST_F(EngineInstance, SettingsTable) {
  VORN_Impl* e = AcquireImpl();
  const intptr_t frame = reinterpret_cast<intptr_t>(&FrameTrue);
  const intptr_t other = reinterpret_cast<intptr_t>(&FrameFalse);
  const struct {
    int key;
    intptr_t byDefault;
    intptr_t set;
    intptr_t readBack;
  } cases[] = {
      {0, 0, 5, 0},
      {VORN_FULLSCREEN, 1, 5, 1},
      {VORN_DEPTHBUFFER, 0, 5, 1},
      {VORN_LINEARFILTER, 1, 0, 0},
      {VORN_SOUND, 1, 5, 1},
      {VORN_RUNINBACKGROUND, 0, 5, 1},
      {VORN_HIDECURSOR, 1, 0, 0},
      {VORN_ONFRAME, 0, frame, frame},
      {VORN_ONRENDER, 0, other, other},
      {VORN_ONFOCUSLOST, 0, frame, frame},
      {VORN_ONFOCUSGAINED, 0, other, other},
      {VORN_ONDEVICERESET, 0, frame, 0},
      {VORN_ONCLOSE, 0, other, other},
      {VORN_WINDOWHANDLE, 0, 1234, 0},
      {VORN_PARENTWINDOW, 0, 77, 77},
      {VORN_WIDTH, 1024, 800, 800},
      {VORN_HEIGHT, 768, 600, 600},
      {VORN_COLORDEPTH, 32, 16, 16},
      {VORN_FRAMERATE, 0, 60, 60},
      {VORN_BATTERY, -2, 50, -2},
      {VORN_ICONID, 0, 1000, 1000},
      {22, 0, 5, 0},
  };
  // The rows share one instance, so every default is read before the first set can disturb another
  // key.
  for (const auto& c : cases) EXPECT_EQ(e->GetState(c.key), c.byDefault) << "default of key " << c.key;
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetState(VORN_CAPTION)), "Vorn Engine");
  for (const auto& c : cases) {
    e->SetState(c.key, c.set);
    EXPECT_EQ(e->GetState(c.key), c.readBack) << "after setting key " << c.key;
  }
  // A 64-bit value survives (callbacks and handles are pointers).
  e->SetState(VORN_ONFRAME, reinterpret_cast<intptr_t>(&FrameFalse));
  EXPECT_EQ(e->Settings().OnFrame(), &FrameFalse);
  e->Release();
}

TEST_F(EngineInstance, ParentWindowFreezesFullScreen) {
  VORN_Impl* e = AcquireImpl();
  // Full screen is 1 by default. Without turning it off first, the refused set of 1 would go
  // unnoticed.
  e->SetState(VORN_FULLSCREEN, 0);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 0);
  e->SetState(VORN_PARENTWINDOW, 42);
  e->SetState(VORN_FULLSCREEN, 1);
  EXPECT_EQ(e->GetState(VORN_FULLSCREEN), 0);
  e->Release();
}

TEST_F(EngineInstance, ParentWindowIsRefusedOnceTheWindowExists) {
  VORN_Impl* e = AcquireImpl();
  ASSERT_TRUE(OpenWindowOnly(e));
  e->SetState(VORN_PARENTWINDOW, 42);
  EXPECT_EQ(e->GetState(VORN_PARENTWINDOW), 0);
  EXPECT_NE(e->GetState(VORN_WINDOWHANDLE), 0);
  e->Release();
}

// The step is 1000 / rate in whole milliseconds: 60 gives 16, 1001 gives 0. Zero and negative
// rates give no step, yet read back unchanged.
TEST_F(EngineInstance, FrameRateGivesTheStep) {
  VORN_Impl* e = AcquireImpl();
  const struct {
    int rate;
    uint32_t step;
  } cases[] = {{60, 16}, {1, 1000}, {1000, 1}, {1001, 0}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    e->SetState(VORN_FRAMERATE, c.rate);
    EXPECT_EQ(e->Settings().FrameStep(), c.step) << c.rate;
    EXPECT_EQ(e->GetState(VORN_FRAMERATE), c.rate);
  }
  e->Release();
}

TEST_F(EngineInstance, CaptionIsCutTo255AndReachesTheLiveWindow) {
  VORN_Impl* e = AcquireImpl();
  const std::string longText(300, 'x');
  e->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>(longText.c_str()));
  const char* stored = reinterpret_cast<const char*>(e->GetState(VORN_CAPTION));
  EXPECT_EQ(std::string(stored), std::string(255, 'x'));
  ASSERT_TRUE(OpenWindowOnly(e));
  EXPECT_EQ(hs.windows.window->title, std::string(255, 'x'));
  e->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>("Sea"));
  EXPECT_EQ(hs.windows.window->title, "Sea");
  e->SetState(VORN_ICONID, 1000);
  EXPECT_EQ(hs.windows.window->icon, 1000);
  e->Release();
  EXPECT_EQ(hs.windows.window, nullptr);
}

TEST_F(EngineInstance, ProgramFolderIsKeptOnlyWhenItFits) {
  hs.system.programFolder = "/opt/game/";
  VORN_Impl* e = AcquireImpl();
  EXPECT_EQ(e->Settings().ProgramFolder(), "/opt/game/");
  e->Release();
  // With its two slashes this path is longer than the limit. It is dropped whole, not cut, as a
  // cut path would name another folder.
  hs.system.programFolder = "/" + std::string(VORN_Impl::kMaxProgramFolder, 'd') + "/";
  e = AcquireImpl();
  EXPECT_EQ(e->Settings().ProgramFolder(), "");
  e->Release();
}

}  // namespace
