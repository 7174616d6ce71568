// The real application over the headless platform (recording device,
// virtual clock, injected mouse) with a small data set for the logo, the
// loading screen, the main menu and its windows: a test gives a list of steps,
// each waited for and acted on in turn, one per frame.
//
//   class MyTest : public ScreensMenuRig {};
//   TEST_F(MyTest, X) {
//     WriteProfiles({{0, "Ann"}}, 0);
//     Run({Until("menu", [&] { return Shown(SCREEN_MAINMENU); }), ...});
//   }
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/c_app.h"
#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

class vornGUIManager;
class vornGUIObject;
class cMainMenu;
class OysterObj;

class ScreensMenuApp final : public CApp {
 public:
  bool OnStartup() override;
  // Shown screens, newest first.
  std::vector<int> ShownIds();
  bool Shown(int id);
  c_VORN* Engine() { return m_engine; }
  vornResMgr* Resources() { return m_resMgr; }
  // Runs right after the application's own start-up.
  std::function<void(ScreensMenuApp&)> afterStartup;
};

struct MenuStep {
  std::string name;
  std::function<bool()> until;  // checked once per frame
  std::function<void()> then;   // done in the frame it holds
};
using MenuSteps = std::vector<MenuStep>;

MenuSteps operator+(MenuSteps a, const MenuSteps& b);

class ScreensMenuRig : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Root() const { return m_root; }
  std::filesystem::path Folder() const;  // the profile folder
  // Profile files for the slots with these names, and the table with the
  // current slot.
  void WriteProfiles(const std::vector<std::pair<int, const char*>>& slots, int current);
  // The first logo pictures the data holds ("logo\logoN.png"), and
  // whether "logo7.png" is there.
  void WriteLogos(const std::vector<int>& slides, bool fallback);

  // Runs the application until every step was taken (then closes it) or
  // the frame budget is spent (then the step waited for fails the test).
  void Run(const MenuSteps& steps, int maxFrames = 4000);
  // Ends the application of the last run with what it left behind, so that
  // the next Run starts anew.
  void EndApp();

  static MenuStep Until(std::string name, std::function<bool()> until, std::function<void()> then = {});
  static MenuStep Do(std::string name, std::function<void()> then);
  // Presses and lets go the left button over the point, in two frames.
  MenuSteps ClickAt(const std::string& name, std::function<std::pair<float, float>()> where);
  // Waits until the control of that manager is in a window at rest, then
  // clicks its middle.
  MenuSteps Click(const std::string& name, std::function<vornGUIManager*()> manager, int id);
  MenuSteps ClickGui(int id) { return Click("gui " + std::to_string(id), [] { return GuiManager(); }, id); }
  // The oyster's menu window is put where the open shell shows it (the
  // data set has no shell animation), then its line is clicked.
  MenuSteps ClickOyster(int id);

  static vornGUIManager* GuiManager();
  cMainMenu* Menu();
  static OysterObj* Oyster();
  bool Shown(int id) { return app && app->Shown(id); }
  int frame = 0;
  // Called in every frame before the step.
  std::function<void()> everyFrame;

  platform::headless::RecordingDeviceFactory devices;
  ScreensMenuApp* app = nullptr;

 private:
  std::filesystem::path m_root, m_oldCwd;
};
