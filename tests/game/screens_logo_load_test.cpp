// The logo slide show and the loading screen through the real application on
// the headless platform: slide timing, the missing-slide fallback, clicks
// during and after a transition, one resource made per frame once the
// transition is over, and the click that goes on to the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/res/res_items.h"
#include "engine/res/res_mgr.h"
#include "engine/util/tick_timer.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/app/transition.h"
#include "game/screens/load_screen.h"
#include "game/screens/logo_screen.h"
#include "support/screens_menu_rig.h"

namespace {

class LogoLoad : public ScreensMenuRig {
 protected:
  cLogo* Logo() { return dynamic_cast<cLogo*>(app->FindScreen(SCREEN_LOGO)); }
  cLoadScreen* Loading() { return dynamic_cast<cLoadScreen*>(app->FindScreen(SCREEN_LOADING)); }
  int Tried() {
    int n = 0;
    for (int i = 0; i < app->Resources()->EntryCount(); ++i) n += app->Resources()->Entry(i)->tried ? 1 : 0;
    return n;
  }
  bool Running() { return g_transition && g_transition->running; }
};

struct SlideChange {
  int slide;
  uint32_t at;
  bool wobbling;  // the change started the wobbling grid
};

TEST_F(LogoLoad, SlidesEveryThreeSecondsThenLoading) {
  struct Case {
    std::vector<int> present;
    std::vector<int> slides;  // the slide number after each change
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6, 7}},
      {{1, 2, 4, 5}, {2, 3, 6, 7}},  // logo3 missing: logo7 is the last picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present.size());
    WriteLogos(c.present, true);
    std::vector<SlideChange> changes;
    int last = 1;  // as the show begins
    bool cursorOff = false;
    everyFrame = [&] {
      cLogo* logo = Logo();
      if (frame == 1) cursorOff = !g_showCursor;
      if (logo->slide != last)
        changes.push_back({logo->slide, vornTickCount(), Running() && g_transition->kind == TRANSITION_WOBBLE});
      last = logo->slide;
    };
    Run({Until("loading", [&] { return Shown(SCREEN_LOADING); })}, 2000);
    EXPECT_TRUE(cursorOff);
    std::vector<int> slides;
    for (const SlideChange& s : changes) slides.push_back(s.slide);
    EXPECT_EQ(slides, c.slides);
    ASSERT_EQ(changes.size(), c.slides.size());
    for (size_t i = 0; i < changes.size(); ++i) {
      EXPECT_TRUE(changes[i].wobbling) << i;
      // The first change leaves the dark frame at once; each slide then stays
      // three seconds (the frame in which the timer is seen to expire).
      if (i > 0) {
        EXPECT_NEAR(static_cast<double>(changes[i].at - changes[i - 1].at), 3000.0 + 17, 18) << i;
      }
    }
    EXPECT_FALSE(Shown(SCREEN_LOGO));
    EXPECT_TRUE(app->FindScreen(SCREEN_LOADING)->m_modal);
    EndApp();
  }
}

TEST_F(LogoLoad, ClickDuringTheTransitionIsIgnoredAndAfterItEndsTheSlide) {
  WriteLogos({1, 2, 3, 4, 5}, true);
  uint32_t slide2At = 0, slide3At = 0;
  int slideAfterEarlyClick = 0;
  Run(MenuSteps{Until("slide 2 under its transition", [&] { return Logo()->slide == 2 && Running(); },
                      [&] { slide2At = vornTickCount(); })} +
          ClickAt("click during the transition", [] { return std::pair<float, float>(500, 400); }) +
          MenuSteps{Until("transition over", [&] { return !Running(); },
                          [&] { slideAfterEarlyClick = Logo()->slide; })} +
          ClickAt("click after it", [] { return std::pair<float, float>(500, 400); }) +
          MenuSteps{Until("slide 3", [&] { return Logo()->slide == 3; }, [&] { slide3At = vornTickCount(); })},
      1000);
  EXPECT_EQ(slideAfterEarlyClick, 2);
  // Well before the three seconds were up.
  EXPECT_LT(slide3At - slide2At, 2000u);
}

TEST_F(LogoLoad, LoadingMakesOneResourcePerFrameAfterTheTransitionThenWaitsForAClick) {
  WriteLogos({1}, true);
  struct Seen {
    bool running;
    int tried;
    int state;
  };
  std::vector<Seen> seen;
  bool finite = true;
  float offsetAtClick = 0.0f;
  bool cursorWhenLoaded = false;
  everyFrame = [&] {
    cLoadScreen* l = Loading();
    if (!Shown(SCREEN_LOADING)) return;
    seen.push_back({Running(), Tried(), l->state});
    for (const auto& b : l->bubbles) finite = finite && std::isfinite(b.screenX) && std::isfinite(b.screenY);
  };
  bool leavingStartedBubbles = false;
  Run(MenuSteps{Until("loading", [&] { return Shown(SCREEN_LOADING); }),
                Until("loaded", [&] { return Loading()->state == cLoadScreen::LOADED; },
                      [&] { cursorWhenLoaded = g_showCursor; }),
                Until("text in place", [&] { return Loading()->textOffset >= 80.0f; }),
                Do("a while", [] {}), Do("longer", [&] { offsetAtClick = Loading()->textOffset; })} +
          ClickAt("click", [] { return std::pair<float, float>(500, 400); }) +
          MenuSteps{Until("leaving", [&] { return Loading()->state == cLoadScreen::LEAVING; },
                          [&] { leavingStartedBubbles = Running() && g_transition->kind == TRANSITION_BUBBLES; }),
                    Until("main menu", [&] { return Shown(SCREEN_MAINMENU); })},
      3000);
  EXPECT_TRUE(finite);
  EXPECT_TRUE(cursorWhenLoaded);
  EXPECT_FLOAT_EQ(offsetAtClick, 80.0f);
  EXPECT_TRUE(leavingStartedBubbles);
  EXPECT_FALSE(Shown(SCREEN_LOADING));
  EXPECT_TRUE(app->FindScreen(SCREEN_MAINMENU)->m_modal);
  ASSERT_GT(seen.size(), 10u);
  // While the logo's transition runs nothing is made; then exactly one entry a
  // frame until none is left, and only then the screen is loaded.
  size_t i = 1;
  for (; i < seen.size() && seen[i].running; ++i) EXPECT_EQ(seen[i].tried, seen[0].tried) << i;
  ASSERT_LT(i, seen.size());
  // The layer ends its run after the screens' update: that frame still waited.
  EXPECT_EQ(seen[i].tried, seen[i - 1].tried);
  ++i;
  const int total = app->Resources()->EntryCount();
  for (; i < seen.size() && seen[i].state == cLoadScreen::LOADING; ++i)
    EXPECT_EQ(seen[i].tried, seen[i - 1].tried + 1) << i;
  ASSERT_LT(i, seen.size());
  EXPECT_EQ(seen[i].tried, seen[i - 1].tried);  // the frame that found nothing left
  // Every declaration was made ahead (or tried once), none left for later.
  for (int e = 0; e < total; ++e)
    EXPECT_TRUE(app->Resources()->Entry(e)->tried || app->Resources()->Entry(e)->object) << e;
  EXPECT_GT(seen[i].tried, 5);
}

}  // namespace
