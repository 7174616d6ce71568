// The whole game as a player meets it, through the real application over the
// demo data on the headless platform (recording device, virtual clock, mouse
// and keys injected through the window system): a first start without a
// profile from the logo to the first level won and the exit confirmation,
// then a second start in the same user data folder that finds the player and
// the progress.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/sound/vorn_music_mgr.h"
#include "engine/util/ptr_list.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/gui/bars.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/map_objects.h"
#include "game/scene/menu_oyster.h"
#include "game/screens/comic_screens.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_list.h"
#include "game/screens/load_screen.h"
#include "game/screens/logo_screen.h"
#include "game/screens/main_menu.h"
#include "game/screens/map_screen.h"
#include "support/headless_fixture.h"
#include "support/level_player.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kYes = 4112;
constexpr int kNameEntry = 4143;
constexpr int kNameOk = 4144;
constexpr const char* kPlayerName = "Coral";

class FlowApp final : public CApp {
 public:
  vornWidget* Screen(int id) { return FindScreen(id); }
  bool Shown(int id) {
    m_updateOrder->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next()))
      if (s->m_id == id) return true;
    return false;
  }
};

// One step of the script: waited for (whileWaiting runs in every frame it
// does not hold yet, when the pointer is idle), then acted on.
struct Step {
  Step(std::string n, std::function<bool()> u, std::function<void()> t = {}, std::function<void()> w = {})
      : name(std::move(n)), until(std::move(u)), then(std::move(t)), whileWaiting(std::move(w)) {}
  std::string name;
  std::function<bool()> until;
  std::function<void()> then;
  std::function<void()> whileWaiting;
};

GUIWindow* WindowOf(vornGUIObject* w) {
  if (auto* b = dynamic_cast<GUIButton*>(w)) return b->window;
  if (auto* e = dynamic_cast<GUIEdit*>(w)) return e->window;
  return nullptr;
}

class WholeGameFlow : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    hs.services.devices = &devices;
    const fs::path run = fs::path(NEREON_BINARY_DIR) / "run";
    ASSERT_TRUE(fs::exists(run / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-flow-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldCwd = fs::current_path();
    fs::current_path(run);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  }
  void TearDown() override {
    EndApp();
    fs::current_path(oldCwd);
    fs::remove_all(root);
    HeadlessTest::TearDown();
  }
  fs::path Folder() const { return root / "share" / "Lorvane"; }

  // A new start of the program: nothing kept in memory from the last one.
  void StartApp() {
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    g_showCursor = true;
    app = new FlowApp;
  }
  void EndApp() {
    delete app;
    app = nullptr;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
  }

  // Runs the program through the steps; true when it ended by itself (its
  // exit screen) after the last one. With closeAtEnd the window is closed
  // once the last step is taken.
  bool Run(const std::vector<Step>& steps, int maxFrames, bool closeAtEnd = false) {
    size_t next = 0;
    int frame = 0;
    std::string trail;
    bool forced = false;
    hs.windows.onPump = [&] {
      auto* device = devices.device;
      if (!device || device->Count(platform::headless::Call::Present) == 0 || forced) return;
      device->ClearLog();
      ++frame;
      pointer.Step();
      if (everyFrame) everyFrame();
      if (next < steps.size()) {
        const Step& s = steps[next];
        if (s.until()) {
          trail += s.name + " @" + std::to_string(frame) + "\n";
          if (s.then) s.then();
          ++next;
        } else if (s.whileWaiting && !pointer.Busy()) {
          s.whileWaiting();
        }
      }
      if (frame >= maxFrames || (closeAtEnd && next == steps.size())) {
        forced = true;
        hs.windows.InjectClose();
      }
    };
    testing::internal::CaptureStderr();
    const bool ran = app->Run("ignored", "Title");
    const std::string log = testing::internal::GetCapturedStderr();
    hs.windows.onPump = nullptr;
    everyFrame = nullptr;
    EXPECT_TRUE(ran);
    if (next < steps.size())
      ADD_FAILURE() << "still waiting for \"" << steps[next].name << "\" after " << frame << " frames, after:\n"
                    << trail << log;
    return (closeAtEnd || !forced) && next == steps.size();
  }

  bool Shown(int id) { return app && app->Shown(id); }
  template <typename T>
  T* ScreenAs(int id) {
    return app ? dynamic_cast<T*>(app->Screen(id)) : nullptr;
  }
  // A control of the manager in a window at rest on the screen.
  static vornGUIObject* Ready(vornGUIManager* m, int id) {
    vornGUIObject* w = m ? m->FindWidget(id) : nullptr;
    GUIWindow* window = w ? WindowOf(w) : nullptr;
    if (!w || !window || window->kind != GUI_TRANSITION_NONE || !window->visible || w->rect.x2 <= w->rect.x1)
      return nullptr;
    if (window->currentY <= 0.0f || window->currentY >= 768.0f) return nullptr;
    return w;
  }
  void ClickMiddle(vornGUIObject* w) { pointer.Click((w->rect.x1 + w->rect.x2) / 2, (w->rect.y1 + w->rect.y2) / 2); }
  // Waits for the control, then clicks it.
  Step ClickControl(const std::string& name, std::function<vornGUIManager*()> manager, int id) {
    return {name, [this, manager, id] {
              if (vornGUIObject* w = Ready(manager(), id)) {
                ClickMiddle(w);
                return true;
              }
              return false;
            }};
  }
  // Clicks a step on until the condition holds.
  static Step ClickUntil(const std::string& name, std::function<bool()> until, std::function<void()> click) {
    return {name, std::move(until), {}, std::move(click)};
  }

  // The program start as every run has it: logo slides clicked away, the
  // loading screen until all is made, a click to go on.
  std::vector<Step> Start() {
    return {
        {"logo shown", [this] { return Shown(SCREEN_LOGO); }},
        ClickUntil("logo slides clicked through", [this] { return Shown(SCREEN_LOADING); },
                   [this] {
                     if (auto* logo = ScreenAs<cLogo>(SCREEN_LOGO)) maxSlide = std::max(maxSlide, logo->slide);
                     pointer.Click(512, 600);
                   }),
        {"everything loaded",
         [this] { return ScreenAs<cLoadScreen>(SCREEN_LOADING)->state == cLoadScreen::LOADED && !TransitionRunning(); }},
        ClickUntil("loading clicked away", [this] { return Shown(SCREEN_MAINMENU); },
                   [this] { pointer.Click(512, 600); }),
    };
  }

  // The oyster's line, once the shell has opened and its window rests.
  Step Oyster(int id) {
    return ClickControl("oyster line " + std::to_string(id),
                        [] {
                          OysterObj* o = cMainMenu::Oyster();
                          return o && o->GetResult() == 6 ? o->Gui() : nullptr;
                        },
                        id);
  }

  // From the map to the exit screen the way a player leaves: the bar's menu
  // button and its question, then the oyster's exit and its question.
  std::vector<Step> QuitFromMap() {
    return {
        {"map bar at rest",
         [this] {
           cMap* map = ScreenAs<cMap>(SCREEN_MAP);
           return Shown(SCREEN_MAP) && map->state == MAP_ACTIVE && map->bar->IsShown() && !TransitionRunning();
         },
         [this] {
           const vornRect& r = MapGui::kRects[MAPGUI_MENU - 1];
           pointer.Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
         }},
        ClickControl("back to the menu? yes", [] { return g_guiMgr; }, kYes),
        {"main menu again", [this] { return Shown(SCREEN_MAINMENU) && !Shown(SCREEN_MAP) && !TransitionRunning(); }},
        Oyster(OYSTER_BUTTON_EXIT),
        ClickControl("leave the game? yes", [] { return g_guiMgr; }, kYes),
        {"exit screen", [this] { return Shown(SCREEN_EXIT); }, [this] { sawExit = true; }},
    };
  }

  // The pearls on the map now.
  std::vector<PearlObj*> Pearls() {
    std::vector<PearlObj*> out;
    if (!g_aquarium) return out;
    AquaList& objects = g_aquarium->Objects();
    for (int i = 0; i < objects.Count(); ++i)
      if (auto* p = dynamic_cast<PearlObj*>(objects[i])) out.push_back(p);
    return out;
  }
  PearlObj* PearlOf(int level) {
    for (PearlObj* p : Pearls())
      if (p->levelIndex == level) return p;
    return nullptr;
  }

  UserProfile SavedProfile() {
    UserProfile p{};
    std::ifstream tf(Folder() / "user.cfg", std::ios::binary);
    std::vector<uint8_t> table((std::istreambuf_iterator<char>(tf)), {});
    SaveTable t{};
    if (!DecodeSaveTable(table.data(), table.size(), &t)) return p;
    std::ifstream f(Folder() / ("User_" + std::to_string(t.currentSlot) + ".dat"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    DecodeUserProfile(bytes.data(), bytes.size(), &p);
    return p;
  }

  platform::headless::RecordingDeviceFactory devices;
  PointerInput pointer{hs.windows, devices};
  FlowApp* app = nullptr;
  std::function<void()> everyFrame;
  fs::path root, oldCwd;
  int maxSlide = 0;
  bool sawExit = false;
};

TEST_F(WholeGameFlow, FirstStartToAWonLevelAndBackThenASecondStartFindsThePlayer) {
  ASSERT_FALSE(fs::exists(Folder() / "user.cfg"));

  // ---- first start: no profile
  StartApp();
  LevelPlayer player(pointer);
  bool askedForName = false, introShown = false, hadCurrentProfile = true;
  int typed = 0;
  std::string firstFile, playedFile;
  int playedKind = 0;
  int cupShown = -1, wonCup = 0;
  std::vector<Step> first = Start();
  const std::vector<Step> flow = {
      {"first-name window",
       [this] { return Shown(SCREEN_PROFILES2) && Ready(g_guiMgr, kNameEntry) && !TransitionRunning(); },
       [&] {
         askedForName = true;
         hadCurrentProfile = HasCurrentProfile();
       }},
      // The name typed key by key, the first letter with shift.
      ClickUntil("name typed",
                 [&] {
                   auto* e = dynamic_cast<GUIEdit*>(g_guiMgr->FindWidget(kNameEntry));
                   return typed == static_cast<int>(std::strlen(kPlayerName)) && e && !pointer.Busy();
                 },
                 [&] {
                   const char c = kPlayerName[typed++];
                   const bool upper = c >= 'A' && c <= 'Z';
                   pointer.Key(upper ? c : c - 'a' + 'A', upper ? platform::kModShift : 0u);
                 }),
      {"name in the entry",
       [] {
         auto* e = dynamic_cast<GUIEdit*>(g_guiMgr->FindWidget(kNameEntry));
         return e && std::strcmp(e->GetText(), kPlayerName) == 0;
       }},
      ClickControl("name OK", [] { return g_guiMgr; }, kNameOk),
      {"first-name screen gone", [this] { return !Shown(SCREEN_PROFILES2) && Shown(SCREEN_MAINMENU); }},
      Oyster(OYSTER_BUTTON_PLAY),
      {"intro comic", [this] { return Shown(SCREEN_INTRO) && !TransitionRunning(); }, [&] { introShown = true; }},
      // Each page: a click shows all its panels, then its grown button.
      ClickUntil("intro clicked through", [this] { return Shown(SCREEN_MAP) && !Shown(SCREEN_INTRO); },
                 [this] {
                   auto* intro = ScreenAs<ComicScreen>(SCREEN_INTRO);
                   if (!intro->button || TransitionRunning()) return;
                   const int page = intro->PageOfStep(intro->step);
                   if (intro->step < intro->ButtonStep(page))
                     pointer.Click(300, 300);
                   else if (intro->buttonAlpha >= 1.0f && ButtonClickable(intro->button))
                     pointer.Click(intro->button->x, intro->button->y);
                 }),
      {"map with its level list",
       [this] { return !ScreenAs<cMap>(SCREEN_MAP)->levels.empty(); },
       [&] { firstFile = ScreenAs<cMap>(SCREEN_MAP)->levels[0].file; }},
      // The heroine greets, names the level and asks: untimed play, then
      // the warning, and the first level starts by itself.
      ClickUntil("heroine's questions answered", [this] { return Shown(SCREEN_GAME) && !Shown(SCREEN_MAP); },
                 [this] {
                   Dialog* d = ScreenAs<cMap>(SCREEN_MAP)->dialog;
                   if (d->state != 2) return;
                   Button* b = d->type == DIALOG_TIMED ? d->second : d->first;
                   if (ButtonClickable(b)) pointer.Click(b->x, b->y);
                 }),
      {"the level played is the list's first", [] { return true; },
       [&] {
         auto* game = ScreenAs<cjGame>(SCREEN_GAME);
         playedFile = game->levelFile;
         playedKind = game->mode ? game->mode->GetMode() : 0;
       }},
      ClickUntil("first level won, back on the map",
                 [this] { return Shown(SCREEN_MAP) && !Shown(SCREEN_GAME) && !TransitionRunning(); },
                 [&] { player.Step(ScreenAs<cjGame>(SCREEN_GAME)); }),
      {"its pearl at rest with its cup",
       [&] {
         PearlObj* p = PearlOf(0);
         return p && p->state == PearlObj::kResting;
       },
       [&] {
         cupShown = PearlOf(0)->cupFrame;
         wonCup = g_profile.cups[0];
       }},
  };
  first.insert(first.end(), flow.begin(), flow.end());
  const std::vector<Step> quit = QuitFromMap();
  first.insert(first.end(), quit.begin(), quit.end());
  everyFrame = [&] {
    if (Shown(SCREEN_INTRO) && !Shown(SCREEN_MAP)) introShown = true;
  };
  EXPECT_TRUE(Run(first, 60000)) << "the program did not end through its exit screen";
  EXPECT_TRUE(sawExit);
  EXPECT_GE(maxSlide, 2) << "the logo showed no slide";
  EXPECT_TRUE(askedForName);
  EXPECT_FALSE(hadCurrentProfile);
  EXPECT_TRUE(introShown);
  EXPECT_EQ(playedFile, firstFile);
  {
    // The map's list is the campaign's own file.
    std::ifstream f(fs::path(NEREON_SOURCE_DIR) / "data" / "script" / "level_list.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    std::vector<LevelEntry> campaign;
    ASSERT_GT(ParseLevelList(text.data(), static_cast<int>(text.size()), &campaign), 0);
    EXPECT_EQ(playedFile, campaign[0].file);
    EXPECT_EQ(playedKind, campaign[0].mode);
  }
  EXPECT_NE(playedKind, GAME_MODE_NONE);
  EXPECT_GT(player.chainsDragged + player.itemsClicked + player.cardsOpened, 0);
  EXPECT_GE(wonCup, CUP_BRONZE);
  EXPECT_EQ(cupShown, wonCup);
  EndApp();

  // What the first run left on disk.
  const UserProfile saved = SavedProfile();
  EXPECT_STREQ(saved.name, kPlayerName);
  EXPECT_EQ(saved.reached, 1);
  EXPECT_EQ(saved.current, 1);
  EXPECT_EQ(saved.cups[0], wonCup);
  EXPECT_EQ(saved.introSeen, 1);

  // ---- second start in the same folder
  StartApp();
  sawExit = false;
  bool nameAsked = false, introAgain = false;
  std::string welcome;
  int cupOnMap = -1;
  bool secondReachable = false;
  std::vector<Step> second = Start();
  const std::vector<Step> again = {
      {"welcome bubble", [this] { return MainMenuScreen() && MainMenuScreen()->dialog->state == 2; },
       [&] { welcome = MainMenuScreen()->text; }},
      Oyster(OYSTER_BUTTON_PLAY),
      {"map", [this] { return Shown(SCREEN_MAP) && !TransitionRunning(); }},
      {"both pearls grown",
       [&] {
         PearlObj* one = PearlOf(0);
         PearlObj* two = PearlOf(1);
         return one && two && one->state == PearlObj::kResting;
       },
       [&] {
         cupOnMap = PearlOf(0)->cupFrame;
         secondReachable = PearlOf(1)->cupFrame == 0;
       }},
  };
  second.insert(second.end(), again.begin(), again.end());
  const std::vector<Step> quit2 = QuitFromMap();
  second.insert(second.end(), quit2.begin(), quit2.end());
  everyFrame = [&] {
    nameAsked = nameAsked || Shown(SCREEN_PROFILES2);
    introAgain = introAgain || Shown(SCREEN_INTRO);
  };
  EXPECT_TRUE(Run(second, 20000)) << "the second run did not end through its exit screen";
  EXPECT_TRUE(sawExit);
  EXPECT_FALSE(nameAsked);
  EXPECT_FALSE(introAgain);
  EXPECT_NE(welcome.find(kPlayerName), std::string::npos) << welcome;
  EXPECT_STREQ(g_profile.name, kPlayerName);
  EXPECT_EQ(g_profile.reached, 1);
  EXPECT_EQ(cupOnMap, wonCup);
  EXPECT_TRUE(secondReachable);
}

// The level player of the run above wins a demo level of each mode, handed
// to the game screen as the map hands it, and the game goes back to the map.
TEST_F(WholeGameFlow, LevelPlayerWinsALevelOfEachMode) {
  const struct {
    int32_t kind;
    const char* file;
  } levels[] = {{GAME_MATCH3, "reef1"}, {GAME_HOG, "hog1"}, {GAME_MEMORY, "memory1"}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.file);
    StartApp();
    LevelPlayer player(pointer);
    const std::vector<Step> steps = {
        {"started", [this] { return Shown(SCREEN_LOGO) && ScreenAs<cjGame>(SCREEN_GAME); },
         [&] {
           app->HideScreen(SCREEN_LOGO);
           g_profile.timeless = 1;  // the player is not racing the clock
           ScreenAs<cjGame>(SCREEN_GAME)->SetLevel(level.kind, "Demo", level.file);
           app->ShowScreen(SCREEN_GAME, false);
         }},
        ClickUntil("won and back on the map", [this] { return Shown(SCREEN_MAP) && !Shown(SCREEN_GAME); },
                   [&] { player.Step(ScreenAs<cjGame>(SCREEN_GAME)); }),
    };
    EXPECT_TRUE(Run(steps, 40000, true));
    EXPECT_EQ(g_profile.cups[0], CUP_BRONZE);
    EXPECT_EQ(g_profile.reached, 1);
    switch (level.kind) {
      case GAME_MATCH3: EXPECT_GT(player.chainsDragged, 0); break;
      case GAME_HOG: EXPECT_GT(player.itemsClicked, 0); break;
      case GAME_MEMORY: EXPECT_GE(player.cardsOpened, 2); break;
    }
    EndApp();
  }
}

}  // namespace
