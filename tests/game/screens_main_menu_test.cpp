// The main menu through the real application on the headless platform: each
// oyster line leading to its screen, the exit question both ways, the
// first-run name screen and the welcome bubble once per run, the heroine's
// walk over her points (also across a reload of the scene), and a scene
// without heroine or oyster.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/app/transition.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/heroine.h"
#include "game/scene/menu_oyster.h"
#include "game/screens/main_menu.h"
#include "support/screens_menu_rig.h"

namespace fs = std::filesystem;

namespace {

// Runs scripted steps against the whole application: a test writes the profile files, arranges a
// start directly at the menu, then lets Run wait for conditions, click and note values as frames
// pass. Values that change later, such as the menu state or the oyster's result, are copied inside
// the steps and checked after Run returns. Files must be in place before Run, because the
// application starts there, and a test that loops over cases ends the application after each one.
// The last test needs no application and checks the greeting's formatter directly.
class MainMenu : public ScreensMenuRig {
 protected:
  // Straight to the main menu, as the loading screen leaves for it.
  void StartAtMenu() {
    // Only prepares the application; the hook does its work once startup is over, when the screens
    // exist to be hidden and shown.
    app = new ScreensMenuApp;
    app->afterStartup = [](ScreensMenuApp& a) {
      a.HideScreen(SCREEN_LOGO);
      a.ShowScreen(SCREEN_MAINMENU, true);
    };
  }
  GUIWindow* ExitWindow() { return dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(GUI_EXIT)); }
};

TEST_F(MainMenu, EachOysterLineLeadsToItsScreen) {
  struct Case {
    int line;
    int screen;
    // Matters for the play line alone, which goes to the intro the first time and to the map
    // afterwards.
    bool introSeen;
  };
  const Case cases[] = {
      {OYSTER_BUTTON_PLAY, SCREEN_INTRO, false}, {OYSTER_BUTTON_PLAY, SCREEN_MAP, true},
      {OYSTER_BUTTON_PLAY + 1, SCREEN_OPTIONS, false}, {OYSTER_BUTTON_PLAY + 2, SCREEN_PROFILES, false},
      {OYSTER_BUTTON_PLAY + 3, SCREEN_ABOUT, false},   {OYSTER_BUTTON_PLAY + 4, SCREEN_MMHELP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    WriteProfiles({{0, "Ann"}}, 0);
    StartAtMenu();
    // Starts at -1, so a step that never ran cannot pass for a real state.
    int stateAfterChoice = -1;
    bool heroineSentAway = false;
    // The flag is set by the first step, with the application already running, so it replaces
    // whatever startup put into the profile.
    Run(MenuSteps{Do("intro seen", [&] { g_profile.introSeen = c.introSeen; })} + ClickOyster(c.line) +
            MenuSteps{Do("chosen",
                         [&] {
                           // Noted directly after the click, before the wait for the next screen,
                           // because the choice has to show at once in the menu's state and the
                           // heroine's new target.
                           stateAfterChoice = Menu()->state;
                           heroineSentAway = cMainMenu::Heroine() && cMainMenu::Heroine()->IsFarFromTarget();
                         }),
                      Until("its screen", [&] { return Shown(c.screen); })},
        800);
    EXPECT_TRUE(app->FindScreen(c.screen)->m_modal);
    // Play replaces the menu, the other lines lay a modal screen over it, so the menu's own state
    // and visibility differ between the two branches.
    if (c.line == OYSTER_BUTTON_PLAY) {
      EXPECT_EQ(stateAfterChoice, MAINMENU_PLAY);
      EXPECT_TRUE(heroineSentAway);
      EXPECT_FALSE(Shown(SCREEN_MAINMENU));  // left under the bubbles
      EXPECT_TRUE(g_transition->running && g_transition->kind == TRANSITION_BUBBLES);
    } else {
      EXPECT_EQ(stateAfterChoice, MAINMENU_MENU);
      EXPECT_TRUE(Shown(SCREEN_MAINMENU));  // the others run over the menu
    }
    // The next case writes its profiles and creates its own application, so this one must be gone
    // first.
    EndApp();
  }
}

TEST_F(MainMenu, ExitAskedDeclinedThenConfirmed) {
  WriteProfiles({{0, "Ann"}}, 0);
  StartAtMenu();
  int oysterAfterExit = -1, oysterAfterNo = -1, stateAfterNo = -1, oysterAfterYes = -1;
  float exitTarget = 0.0f;
  // Two rounds in one run: exit answered with button 4113, which declines, then exit again
  // answered with 4112, which confirms. The wait for the window's transition to end separates
  // them, so the second question starts from a window at rest.
  Run(ClickOyster(OYSTER_BUTTON_EXIT) +
          MenuSteps{Until("asked", [&] { return Menu()->state == MAINMENU_EXIT; },
                          [&] {
                            oysterAfterExit = Oyster()->GetResult();
                            // The target is where the window is heading, so it can be checked
                            // while the window is still moving.
                            exitTarget = ExitWindow()->targetY;
                          })} +
          ClickGui(4113) +
          MenuSteps{Do("declined",
                       [&] {
                         stateAfterNo = Menu()->state;
                         // Taken right after the refusal, before the second click on the exit line
                         // changes the result again.
                         oysterAfterNo = Oyster()->GetResult();
                       }),
                    Until("window gone", [&] { return ExitWindow()->kind == GUI_TRANSITION_NONE; })} +
          ClickOyster(OYSTER_BUTTON_EXIT) + ClickGui(4112) +
          MenuSteps{Do("confirmed", [&] { oysterAfterYes = Oyster() ? Oyster()->GetResult() : -1; }),
                    Until("exit screen", [&] { return Shown(SCREEN_EXIT); })},
      1500);
  EXPECT_EQ(oysterAfterExit, 0);  // held still under the question
  EXPECT_FLOAT_EQ(exitTarget, 500.0f);
  EXPECT_EQ(stateAfterNo, MAINMENU_MENU);
  EXPECT_EQ(oysterAfterNo, 6);  // the menu offered again
  EXPECT_GE(oysterAfterYes, 4);  // closing
  EXPECT_FALSE(Shown(SCREEN_MAINMENU));
}

// Without profiles the name screen opens over the menu, which is already in its normal state.
// Entering "Bob" creates slot 0, the bubble greets him, and choosing options dismisses it. Hiding
// and showing the menu again within the same run must not bring it back.
TEST_F(MainMenu, FirstRunAsksForANameAndTheWelcomeGreetsItOncePerRun) {
  StartAtMenu();  // no profile files at all
  std::string greeting;
  int dialogAfterReshow = -1;
  Run(MenuSteps{Until("name screen", [&] { return Shown(SCREEN_PROFILES2); },
                      [&] { EXPECT_EQ(Menu()->state, MAINMENU_MENU); }),
                Until("entry", [&] { return g_guiMgr->FindWidget(4143) != nullptr; },
                      [] { dynamic_cast<GUIEdit*>(g_guiMgr->FindWidget(4143))->SetText("Bob"); })} +
          ClickGui(4144) +
          MenuSteps{Until("name taken", [&] { return !Shown(SCREEN_PROFILES2); }),
                    Until("welcome", [&] { return Menu()->dialog->state != 0; },
                          [&] { greeting = Menu()->dialog->text; })} +
          ClickOyster(OYSTER_BUTTON_PLAY + 1) +  // options: the bubble goes
          MenuSteps{Until("options", [&] { return Shown(SCREEN_OPTIONS); },
                          [&] {
                            EXPECT_EQ(Menu()->dialog->state, 0);
                            app->HideScreen(SCREEN_OPTIONS);
                          }),
                    Do("shown again",
                       [&] {
                         app->HideScreen(SCREEN_MAINMENU);
                         app->ShowScreen(SCREEN_MAINMENU, true);
                       }),
                    Until("heroine at her point", [&] {
                      // The heroine has to arrive and three more steps pass before the dialog is
                      // read, so that a second greeting would have had time to appear.
                      return cMainMenu::Heroine() && !cMainMenu::Heroine()->IsFarFromTarget();
                    }),
                    Do("", [] {}), Do("", [] {}), Do("", [&] { dialogAfterReshow = Menu()->dialog->state; })},
      1500);
  // The first name entered takes slot 0 and is written to that slot's file.
  EXPECT_EQ(g_saveTable.currentSlot, 0);
  EXPECT_TRUE(fs::exists(Folder() / "User_0.dat"));
  // The text is a format with one name; any other conversion stays as it is.
  EXPECT_EQ(greeting, "Hello Bob, 100% %d");
  EXPECT_EQ(dialogAfterReshow, 0);
}

TEST_F(MainMenu, HeroineWalksHerPointsAndSurvivesASceneReload) {
  WriteProfiles({{0, "Ann"}}, 0);
  StartAtMenu();
  std::vector<int> points;
  everyFrame = [&] {
    // Stores a point only when it differs from the last, so the list is her route and not one
    // entry per frame. Menu() is checked because this runs on every frame, including any without a
    // menu.
    if (Menu() && (points.empty() || points.back() != Menu()->point)) points.push_back(Menu()->point);
  };
  Run(ClickOyster(OYSTER_BUTTON_PLAY + 1) +  // options: the welcome is over
          MenuSteps{Until("options", [&] { return Shown(SCREEN_OPTIONS); }, [&] { app->HideScreen(SCREEN_OPTIONS); }),
                    Until("point 1", [&] { return Menu()->point == 1; },
                          [&] {
                            // As the about screen gives the scene back: the
                            // heroine the menu saw is gone.
                            g_aquarium->Load("mainmenu");
                            // Skips points 2 to 5 to keep the run short; the walk must then carry
                            // on with the heroine of the newly loaded scene.
                            Menu()->point = 6;
                          }),
                    Until("point 7", [&] { return Menu()->point == 7; }),
                    Until("round again", [&] { return Menu()->point == 1; })},
      3000);
  // The route starts at 0 but returns to 1 after 7, so point 0 is visited just once; the step from
  // 1 to 6 is the jump made above.
  EXPECT_EQ(points, (std::vector<int>{0, 1, 6, 7, 1}));
}

TEST_F(MainMenu, SceneWithoutHeroineOrOysterKeepsRunning) {
  // Replaces the scene file before the application starts, leaving a main menu scene with nothing
  // in it.
  std::ofstream(Root() / "run" / "aquariums.vma") << "AQUARIUM mainmenu 1100 {\n}\n";
  WriteProfiles({{0, "Ann"}}, 0);
  StartAtMenu();
  // Reaching the menu state shows that it does not depend on the heroine's arrival; the two empty
  // steps let the menu run on without her.
  Run({Until("menu state", [&] { return Menu()->state == MAINMENU_MENU; }), Do("", [] {}), Do("", [] {})}, 200);
  EXPECT_TRUE(Shown(SCREEN_MAINMENU));
  EXPECT_EQ(cMainMenu::Heroine(), nullptr);
}

TEST(MainMenuWelcome, FormatTakesOneNameAndStaysInItsBuffer) {
  char out[16];
  // Only the first %s takes the name. The second is copied as it stands, and %% becomes a single
  // percent sign.
  FormatWelcome(out, sizeof out, "Hi %s %s%%", "Ann");
  EXPECT_STREQ(out, "Hi Ann %s%");
  FormatWelcome(out, sizeof out, "%s", "A very long name indeed");
  // Fifteen characters and the terminator fill the 16 bytes; the rest of the name is cut off.
  EXPECT_STREQ(out, "A very long nam");
  // With no %s the name goes unused, and unknown conversions and a lone % at the end are copied as
  // text, so none of them reads an argument that was not passed.
  FormatWelcome(out, sizeof out, "%n%x%", "Ann");
  EXPECT_STREQ(out, "%n%x%");
}

}  // namespace
