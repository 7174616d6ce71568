// The options and profile screens over the main menu, through the real
// application on the headless platform with injected mouse input: volumes
// and full screen written to the profile, and the profile screens' choose,
// create, rename, refuse and delete paths within the ten slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_window.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "support/screens_menu_rig.h"

namespace fs = std::filesystem;

namespace {

// Runs the real application from the main menu and works the overlays by widget id. Each test
// builds a list of named steps, some waiting for a condition and some acting once, and hands it to
// Run. Steps copy what they see into the test's locals, and the checks follow after Run, so a
// value that changes on the way must be caught in its step. Profile files are decoded again from
// the run's folder to tell what was saved from what is only in memory.
class OverMenu : public ScreensMenuRig {
 protected:
  // The main menu with the overlay shown over it once the menu runs.
  MenuSteps Open(int screen) {
    // The application is created while the step list is being built; the returned steps act only
    // later, inside Run.
    StartAtMenu();
    return {Until("menu", [this] { return Shown(SCREEN_MAINMENU); }),
            Do("overlay", [this, screen] { app->ShowScreen(screen, true); })};
  }
  void StartAtMenu() {
    app = new ScreensMenuApp;
    // Skips the logo, so that tests begin at the menu.
    app->afterStartup = [](ScreensMenuApp& a) {
      a.HideScreen(SCREEN_LOGO);
      a.ShowScreen(SCREEN_MAINMENU, true);
    };
  }
  // Decodes the slot's file as it is at this moment. A missing or bad file is reported with the
  // slot's number and yields a zeroed profile, because the EXPECT does not stop the test.
  UserProfile OnDisk(int slot) {
    std::ifstream f(Folder() / ("User_" + std::to_string(slot) + ".dat"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    UserProfile p{};
    EXPECT_TRUE(DecodeUserProfile(bytes.data(), bytes.size(), &p)) << slot;
    return p;
  }
  static GUIWindow* Window(int id) { return dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id)); }
  // The ten slot labels have consecutive ids from 4126, so slot 3 is 4129. The profile screen's
  // widgets must exist when this is called.
  static std::string Label(int slot) { return dynamic_cast<GUIText2*>(g_guiMgr->FindWidget(4126 + slot))->GetText(); }
  // Sets the edit field's text directly; no keys are sent.
  static void Type(const char* name) { dynamic_cast<GUIEdit*>(g_guiMgr->FindWidget(4143))->SetText(name); }
  // Presses on the slider and drags it to the screen's edge.
  MenuSteps Drag(int id, float toX) {
    // Looked up again in every step, because the slider does not exist yet when the list is built.
    auto slider = [id] { return dynamic_cast<GUISlider*>(g_guiMgr->FindWidget(id)); };
    // Widgets are laid out on 1024 by 768, while the mouse is injected in back buffer pixels. On
    // an 800 by 600 buffer, x 512 becomes 400.
    auto client = [this](float x, float y) {
      int w = 1024, h = 768;
      devices.device->GetBackBufferSize(&w, &h);
      return std::pair<int, int>(static_cast<int>(x * w / 1024), static_cast<int>(y * h / 768));
    };
    // The steps outlive this function and are copied, so they share the height through a pointer.
    // It is filled in only when the slider has come to rest.
    auto y = std::make_shared<float>();
    // While its window is still moving in, the slider's rectangle would not be where the press
    // lands.
    return {Until("slider at rest", [slider] { return slider() && slider()->window->kind == GUI_TRANSITION_NONE; }),
            Do("onto it",
               [=, this] {
                 GUISlider* s = slider();
                 *y = (s->rect.y1 + s->rect.y2) / 2;
                 auto p = client((s->rect.x1 + s->rect.x2) / 2, *y);
                 hs.windows.InjectMouseMove(p.first, p.second);
               }),
            Do("press", [=, this] {
              auto p = client((slider()->rect.x1 + slider()->rect.x2) / 2, *y);
              hs.windows.InjectButton(1, true, p.first, p.second);
            }),
            Do("drag", [=, this] {
              auto p = client(toX, *y);
              hs.windows.InjectMouseMove(p.first, p.second);
            }),
            Do("held", [] {}),
            Do("held on", [=, this] {
              // The file is read while the button is still down, to show that the drag itself has
              // not been saved. The empty step before it lets the application handle the movement
              // first.
              heldOnDisk = OnDisk(0);
              auto p = client(toX, *y);
              hs.windows.InjectButton(1, false, p.first, p.second);
            }),
            Do("let go", [] {}), Do("saved", [] {})};
  }
  // Each drag overwrites this, so after two drags it shows the file as it was during the second.
  UserProfile heldOnDisk{};
};

TEST_F(OverMenu, OptionsSetVolumesAndFullScreenInTheProfile) {
  WriteProfiles({{0, "Ann"}}, 0);
  float sampleMaster = -1, streamMaster = -1, soundAfterDrag = -1, sliderOnReopen = -1;
  int fullscreenBefore = -1, fullscreenAfter = -1;
  UserProfile afterSound{}, afterToggle{};
  // 4104 is the sound slider, 4105 the music slider, 4106 switches full screen and 4107 closes the
  // options.
  Run(Open(SCREEN_OPTIONS) + Drag(4104, 0.0f) +
          MenuSteps{Do("sound set",
                       [&] {
                         sampleMaster = app->Engine()->GetSampleMasterVolume();
                         soundAfterDrag = g_profile.soundVolume;
                         afterSound = OnDisk(0);
                       })} +
          Drag(4105, 1023.0f) +
          MenuSteps{Do("music set", [&] { streamMaster = app->Engine()->GetStreamMasterVolume(); }),
                    Do("reopen",
                       [&] {
                         // Showing the screen again makes the slider take its position from the
                         // stored volume, not from the drag.
                         app->HideScreen(SCREEN_OPTIONS);
                         app->ShowScreen(SCREEN_OPTIONS, true);
                         sliderOnReopen = dynamic_cast<GUISlider*>(g_guiMgr->FindWidget(4105))->GetValue();
                         fullscreenBefore = static_cast<int>(app->Engine()->GetState(VORN_FULLSCREEN));
                       })} +
          ClickGui(4106) +
          MenuSteps{Do("toggled",
                       [&] {
                         fullscreenAfter = static_cast<int>(app->Engine()->GetState(VORN_FULLSCREEN));
                         afterToggle = OnDisk(0);
                       })} +
          ClickGui(4107) + MenuSteps{Until("closed", [&] { return !Shown(SCREEN_OPTIONS); })},
      1500);
  // The left end is not silence: the stored volume lies 0.02 above the slider.
  EXPECT_FLOAT_EQ(sampleMaster, 0.02f);
  // The engine, the profile in memory and the file must all agree on the value.
  EXPECT_FLOAT_EQ(soundAfterDrag, 0.02f);
  EXPECT_FLOAT_EQ(afterSound.soundVolume, 0.02f);
  // Written once the drag ended, not in every frame of it.
  EXPECT_FLOAT_EQ(heldOnDisk.musicVolume, 0.5f);
  // At the right end the slider stands at 1 and the stored volume is 1.02. On reopening, the 0.02
  // is taken off again, so the slider is back at 1 and does not creep upwards.
  EXPECT_FLOAT_EQ(streamMaster, 1.02f);
  EXPECT_FLOAT_EQ(sliderOnReopen, 1.0f);
  EXPECT_EQ(fullscreenAfter, !fullscreenBefore);
  // The file read right after the click already has the new mode, before the options are closed.
  EXPECT_EQ(afterToggle.fullscreen, fullscreenAfter);
  EXPECT_FLOAT_EQ(afterToggle.musicVolume, 1.02f);
  EXPECT_TRUE(Shown(SCREEN_MAINMENU));
}

TEST_F(OverMenu, ProfilesChooseCreateRefuseAndName) {
  WriteProfiles({{0, "Ann"}}, 0);
  std::string annLabel, emptyLabel, newLabel;
  int nameKind = -1, badKind = -1, profilesKind = -1;
  bool slot3File = false, stayedOnEmptyOk = false, refusedQuietly = false;
  std::string onDiskBeforeOk;
  // 4119 picks slot 3, 4136 opens the name window, 4144 confirms a name, 4146 closes the bad-name
  // window and 4141 is the profile screen's OK.
  Run(Open(SCREEN_PROFILES) +
          MenuSteps{Do("labels", [&] {
            annLabel = Label(0);
            emptyLabel = Label(3);
          })} +
          ClickGui(4119) +
          MenuSteps{Do("slot 3 chosen", [&] { slot3File = fs::exists(Folder() / "User_3.dat"); })} +
          ClickGui(4141) + MenuSteps{Do("OK refused", [&] { stayedOnEmptyOk = Shown(SCREEN_PROFILES); })} +
          ClickGui(4136) +
          MenuSteps{Do("create", [&] {
            // Both windows are caught in mid-transition: the name window bounces in while the
            // profile window vanishes.
            nameKind = Window(GUI_NAME)->kind;
            profilesKind = Window(GUI_PROFILES)->kind;
            Type("Ann");
          })} +
          ClickGui(4144) + MenuSteps{Do("duplicate", [&] { badKind = Window(GUI_BADNAME)->kind; })} +
          ClickGui(4146) + MenuSteps{Do("empty", [] { Type(""); })} + ClickGui(4144) +
          MenuSteps{Do("empty-slot text", [] { Type("Empty"); })} + ClickGui(4144) +
          MenuSteps{Do("both refused",
                       [&] {
                         // An empty name and the text used for empty slots are refused without a
                         // message: the name window stays at rest and the bad-name window does not
                         // come in. Only the duplicate name brought it up.
                         refusedQuietly = Window(GUI_NAME)->kind == GUI_TRANSITION_NONE &&
                                          Window(GUI_BADNAME)->kind != GUI_TRANSITION_BOUNCE;
                         Type("Bob");
                       })} +
          ClickGui(4144) +
          MenuSteps{Do("named", [&] {
            newLabel = Label(3);
            // The label already shows the new name here, while the file still holds the defaults
            // written when the slot was chosen.
            onDiskBeforeOk = OnDisk(3).name;
          })} +
          ClickGui(4141) + MenuSteps{Until("closed", [&] { return !Shown(SCREEN_PROFILES); })},
      3000);
  EXPECT_EQ(annLabel, "Ann");
  EXPECT_EQ(emptyLabel, "Empty");
  EXPECT_TRUE(slot3File);  // choosing an empty slot writes its defaults
  EXPECT_TRUE(stayedOnEmptyOk);
  EXPECT_EQ(nameKind, GUI_TRANSITION_BOUNCE);
  EXPECT_EQ(profilesKind, GUI_TRANSITION_GROW_VANISH);
  EXPECT_EQ(badKind, GUI_TRANSITION_BOUNCE);
  EXPECT_TRUE(refusedQuietly);
  EXPECT_EQ(newLabel, "Bob");
  EXPECT_EQ(onDiskBeforeOk, "Empty");  // written by OK, not by the name
  EXPECT_STREQ(OnDisk(3).name, "Bob");
  EXPECT_EQ(g_saveTable.currentSlot, 3);
  EXPECT_STREQ(OnDisk(0).name, "Ann");
}

TEST_F(OverMenu, DeletingTheChosenProfileLeavesItsSlotEmptyAndChosen) {
  // The second profile is there to show that deleting the chosen one neither selects nor changes
  // another.
  WriteProfiles({{0, "Ann"}, {3, "Cid"}}, 0);
  std::string label0, label3;
  bool stayed = false;
  // 4137 asks for the deletion and 4139 confirms it. OK is then refused, because the chosen slot
  // is empty.
  Run(Open(SCREEN_PROFILES) + ClickGui(4137) + ClickGui(4139) +
          MenuSteps{Do("deleted",
                       [&] {
                         label0 = Label(0);
                         label3 = Label(3);
                       })} +
          ClickGui(4141) + MenuSteps{Do("OK on the empty slot", [&] { stayed = Shown(SCREEN_PROFILES); })},
      1500);
  EXPECT_EQ(label0, "Empty");
  EXPECT_EQ(label3, "Cid");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(g_saveTable.currentSlot, 0);
  EXPECT_STREQ(g_profile.name, "Empty");  // slot 0's defaults, not slot 3's profile
  EXPECT_STREQ(OnDisk(0).name, "Empty");
  EXPECT_STREQ(OnDisk(3).name, "Cid");
}

TEST_F(OverMenu, FirstNameTakesASlotWithoutAFileAndRefusesAnEmptyName) {
  // A profile on disk that the table does not point at is kept.
  WriteProfiles({{0, "Old"}}, -1);
  bool stayedOnEmpty = false;
  // No overlay is opened by hand: with no current slot in the table, the name screen comes up by
  // itself.
  StartAtMenu();
  Run(MenuSteps{Until("name screen", [&] { return Shown(SCREEN_PROFILES2); })} + ClickGui(4144) +
          MenuSteps{Do("empty refused", [&] { stayedOnEmpty = Shown(SCREEN_PROFILES2); }), Do("", [] { Type("Bob"); })} +
          ClickGui(4144) + MenuSteps{Until("named", [&] { return !Shown(SCREEN_PROFILES2); })},
      1500);
  EXPECT_TRUE(stayedOnEmpty);
  // Slot 0 is not current but has a file, so the new name goes to slot 1 and the old profile stays
  // unchanged.
  EXPECT_EQ(g_saveTable.currentSlot, 1);
  EXPECT_STREQ(OnDisk(1).name, "Bob");
  EXPECT_STREQ(OnDisk(0).name, "Old");
}

}  // namespace
