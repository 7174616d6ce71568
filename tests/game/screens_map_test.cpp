// The level map over the headless engine on virtual time with injected mouse
// and keys: the level list reader, pearls per reached level, the caption and
// click, the map's states and screen switches, the dialog script's sections
// one step per call, and the cheat word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/vorn_engine.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/gui/bars.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/heroine.h"
#include "game/screens/map_screen.h"
#include "platform/window.h"
#include "support/png_maker.h"
#include "support/scene_actor_rig.h"

namespace {

// Drives the level map frame by frame and checks what it leaves in the profile, the scene and the
// screen table. The list tests call the reader directly; the others share a fixture that writes a
// level list, adds the map and stub screens to a screen table, and steps the map by hand. A
// typical test sets profile fields, shows the map, runs frames until it is active, then injects
// clicks, keys or button ids. The profile, the aquarium, the typed keys and the pearl timer are
// globals, so SetUp resets them; level starts land in g_handoffs instead of a game.
constexpr float kDt = 0.016f;
// Fewer than the 80 levels a profile can reach, so tests can also put the profile past the end of
// the list.
constexpr int kLevels = 32;
// A zero-based index: this is the block named lv05.
constexpr int kUnknownKind = 4;  // the entry whose kind is no game mode

// ---------------------------------------------------------------- level list

struct ListCase {
  const char* what;
  std::string text;
  int count;
  std::string name;
  // The cases below expect 1 for MATH3, 3 for HOG, 4 for MEMORY and 0 when no known kind was read.
  int mode;
  std::string file;
  // Compared with pearlX and pearlY; both are 0 when the block gives no PEARL.
  float x, depth;
};

TEST(LevelList, ReadsBlocksAndSurvivesBadData) {
  // Both are longer than what the reader keeps: 40 letters are cut to 31 and 80 to 63.
  const std::string longName(40, 'n'), longFile(80, 'f');
  // In the case of the brace taken as a value, GAME swallows the } that would have closed g. The
  // block stays open, the words of the second LEVEL are read inside it, and HOG x becomes g's
  // game, so one entry comes out and not two. Sixty nines are beyond the range of a float, which
  // makes that x infinite; the 5 after it must still arrive as the depth.
  const ListCase cases[] = {
      {"whole block", "LEVEL reef01 { GAME MATH3 \"m3_01\" OTHER 1 2 3 4 PEARL 120 340 }\n", 1, "reef01", 1, "m3_01",
       120, 340},
      {"any order", "LEVEL b { PEARL 5 6 GAME HOG hog_01 }\n", 1, "b", 3, "hog_01", 5, 6},
      {"memory", "LEVEL m { GAME MEMORY mem_01 }\n", 1, "m", 4, "mem_01", 0, 0},
      {"no GAME", "LEVEL c { PEARL 1 2 }\n", 1, "c", 0, "", 1, 2},
      {"unknown kind", "LEVEL d { GAME SNAKE s PEARL 1 2 }\n", 1, "d", 0, "s", 1, 2},
      {"kinds are case-sensitive", "LEVEL d { GAME math3 s }\n", 1, "d", 0, "s", 0, 0},
      {"no newline, no last brace", "LEVEL e { GAME MEMORY mem_01 PEARL 7 8", 1, "e", 4, "mem_01", 7, 8},
      {"cut inside a value", "LEVEL f { GAME", 1, "f", 0, "", 0, 0},
      {"cut after the name", "LEVEL", 1, "", 0, "", 0, 0},
      {"a brace as GAME's value is consumed", "LEVEL g { GAME } LEVEL h { GAME HOG x }\n", 1, "g", 3, "x", 0, 0},
      {"over-long name and file are cut", "LEVEL " + longName + " { GAME MATH3 " + longFile + " }\n", 1,
       std::string(31, 'n'), 1, std::string(63, 'f'), 0, 0},
      {"junk before is skipped", "junk 12 { } LEVEL k { GAME MATH3 a }\n", 1, "k", 1, "a", 0, 0},
      {"infinite pearl is put at 0", "LEVEL p { PEARL " + std::string(60, '9') + " 5 }\n", 1, "p", 0, "", 0, 5},
      {"empty", "", 0, "", 0, "", 0, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LevelEntry> out(3);  // emptied first
    // The length goes in explicitly, and the returned count must match the vector's size, which
    // shows that the three entries put there beforehand are gone.
    ASSERT_EQ(ParseLevelList(c.text.data(), static_cast<int>(c.text.size()), &out), c.count);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.count));
    // With no entries there is no out[0] to look at.
    if (c.count == 0) continue;
    EXPECT_EQ(out[0].name, c.name);
    EXPECT_EQ(out[0].mode, c.mode);
    EXPECT_EQ(out[0].file, c.file);
    EXPECT_EQ(out[0].pearlX, c.x);
    EXPECT_EQ(out[0].pearlY, c.depth);
  }
  // Two blocks on one line: the closing brace alone must separate them, and an empty block still
  // counts as a level.
  const std::string two = "LEVEL a { OTHER 1.5 2 3 4 } LEVEL b { }\n";
  std::vector<LevelEntry> out;
  EXPECT_EQ(ParseLevelList(two.data(), static_cast<int>(two.size()), &out), 2);
  EXPECT_EQ(out[0].other[0], 1.5f);
  EXPECT_EQ(out[1].name, std::string("b"));
}

// ----------------------------------------------------------------- the map

std::vector<std::pair<int, std::string>> g_handoffs;
// Keeps the mode and the level's name and drops the third argument. Tests check the size as well
// as the content, so a level handed over twice would fail.
void RecordHandoff(int mode, const char* name, const char*) { g_handoffs.push_back({mode, name}); }

// Registered beside the map; counts its shows.
class StubScreen final : public vornWidget {
 public:
  void OnShow() override { ++shows; }
  bool Update(float) override { return false; }
  int shows = 0;
};

// The screen table without a run of its own: it must not shut the rig's
// engine down when it goes.
class Owner final : public vornEngine {
 public:
  // This body runs before the base destructor, which then finds m_engine null. The engine pointer
  // it held is released here by hand instead.
  ~Owner() override {
    c_VORN* engine = m_engine;
    m_engine = nullptr;
    if (engine) engine->Release();
  }
  // A screen counts as shown while it is in the update list. The walk moves the list's own cursor,
  // so it must not be called from inside another walk of that list.
  bool Shown(vornWidget* w) {
    m_updateOrder->SeekHead();
    while (auto* s = static_cast<vornWidget*>(m_updateOrder->Next()))
      if (s == w) return true;
    return false;
  }
};

// Eight pearls to a row, 100 apart, and four rows. Index 10, for example, becomes lv11 with its
// pearl at x 300 and depth 400. Index 3 is the one HOG level, which the comic test relies on.
std::string ListText() {
  std::string s;
  for (int i = 0; i < kLevels; ++i) {
    char line[160];
    // A winding row of pearls, depth 300 to 600.
    std::snprintf(line, sizeof line, "LEVEL lv%02d { GAME %s f%02d PEARL %d %d }\n", i + 1,
                  i == kUnknownKind ? "SNAKE" : i == 3 ? "HOG" : "MATH3", i + 1, 100 + (i % 8) * 100,
                  300 + (i / 8) * 100);
    s += line;
  }
  return s;
}

class MapScreen : public SceneActorRig {
 protected:
  // Files and texts must be in place before the map is added at the end, because adding it reads
  // the level list: a test finds all 32 levels without ever showing the map.
  void SetUp() override {
    SceneActorRig::SetUp();
    // An ASSERT in the rig's SetUp leaves only that function, so without this check the rest would
    // run on a half-built rig.
    if (HasFatalFailure()) return;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the map reads it.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(folder + "/" + name) << text; };
    write("aquariums.vma", "AQUARIUM map 1100 { }\nAQUARIUM mainmenu 1100 { }\n");
    write("level_list.txt", ListText());
    // Only the second level has a caption text. Each dialog text below is its own key, so
    // comparing the bubble's text tells which line the script chose.
    std::string script = "TEXT LevelName_02 \"Second Reef\"\n";
    for (const char* key : {"MapDialog_ContinueSavedGame", "MapDialog_HiIAmIrvia", "MapDialog_Timeless",
                            "MapDialog_TimelessWarn", "MapDialog_SeeTheAchievements", "MapDialog_Before_Level_01",
                            "MapDialog_Before_Level_04", "MapDialog_Before_Level_32", "MapDialog_After_Level_32"})
      script += std::string("TEXT ") + key + " \"" + key + "\"\n";
    res->LoadScriptText("map_test.vrc", script.c_str(), static_cast<int>(script.size()));
    g_aquarium = new cAquarium;
    SetProfileDefaults(&g_profile);
    // Leaves the achievements hint out of the way; the tests that want it set this back to 0.
    g_profile.achievementsHint = 1;
    // Letters left by an earlier test could otherwise complete the cheat word in this one.
    std::memset(g_typedKeys, 0, sizeof g_typedKeys);
    g_pearlTimer = 0;
    g_handoffs.clear();
    SetMapLevelHandoff(&RecordHandoff);
    SetMapAchievePanelMaker(nullptr);  // this map has no panel, whatever an earlier test linked in
    // The stubs are indexed by screen id and stand in for the screens the map can leave for.
    for (int id : {SCREEN_MAINMENU, SCREEN_GAME, SCREEN_HOGINTRO, SCREEN_BRIEFING1, SCREEN_BRIEFING2})
      owner.AddScreen(&stubs[id], id);
    // Capture ends in TearDown. Google Test allows one stderr capture at a time, so a test in this
    // fixture cannot start its own.
    testing::internal::CaptureStderr();  // the map's missing pictures
    owner.AddScreen(&map, SCREEN_MAP);
  }
  // The aquarium is deleted before the rig comes down, and its pointer is cleared so that nothing
  // later meets a freed scene.
  void TearDown() override {
    testing::internal::GetCapturedStderr();
    SetMapLevelHandoff(nullptr);
    delete g_aquarium;
    g_aquarium = nullptr;
    SceneActorRig::TearDown();
  }
  void Show() { owner.ShowScreen(SCREEN_MAP, true); }
  // The argument is the id of the GUI button reported to the map in this frame, 0 for none; the
  // window tests pass 4112 for yes and 4113 for no. Input injected before the call is what this
  // Advance sees.
  void Frame(int activated = 0) {
    map.Advance(kDt, activated);
    NextFrame();
  }
  // The condition is tested before each frame, so nothing runs if it already holds. The limit of
  // 600 frames is 9.6 seconds of map time. A failed ASSERT here ends only this helper; the calling
  // test goes on.
  void RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    ASSERT_TRUE(done());
  }
  void Active() { RunUntil([&] { return map.state == MAP_ACTIVE; }); }
  // Press and release fall in separate frames, so the map sees the button go down and then up.
  void ClickAt(float x, float y) {
    MoveMouse(static_cast<int>(x), static_cast<int>(y));
    Button(platform::MessageKind::ButtonDown);
    Frame();
    Button(platform::MessageKind::ButtonUp);
    Frame();
  }
  void Button(platform::MessageKind kind) {
    platform::Message m;
    m.kind = kind;
    m.key = 1;
    e.vorn->EngineWindowProc(m);
  }
  // Button values start at 1 and the rectangles at 0, hence the minus one. The click goes to the
  // middle of the rectangle.
  void ClickBar(MapGuiButton b) {
    const vornRect& r = MapGui::kRects[b - 1];
    ClickAt((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
  }
  // The order is the scene's, not that of the levels. The pointers belong to the scene and must
  // not be kept across a new Show.
  std::vector<PearlObj*> Pearls() {
    std::vector<PearlObj*> out;
    AquaList& objs = g_aquarium->Objects();
    for (int i = 0; i < objs.Count(); ++i)
      if (auto* p = dynamic_cast<PearlObj*>(objs[i])) out.push_back(p);
    return out;
  }
  // Puts the heroine on the pearl at once, so the script finds her arrived in the next frame
  // without the swim being played out. The pearl's depth is the third coordinate; the second stays
  // 0.
  void Arrive(int level) {
    const LevelEntry& l = map.levels[static_cast<size_t>(level)];
    map.heroine->SetPosition(l.pearlX, 0, l.pearlY);
  }
  // The bubble's first or second button, as if clicked, and the script's
  // step that takes it (the frame's own update would read the mouse again).
  void Answer(int button) {
    (button == 1 ? map.dialog->first : map.dialog->second)->clicked = true;
    map.RunDialogScript();
  }
  // State 0 is a bubble that has faded out completely, which script steps that leave the map wait
  // for.
  void BubbleOff() { RunUntil([&] { return map.dialog->state == 0; }); }

  // Members are destroyed in reverse order after TearDown, so the map and the stubs are gone when
  // owner releases the engine.
  Owner owner;
  StubScreen stubs[kScreenCount];
  cMap map;
};

TEST_F(MapScreen, ReadsTheListOnceAndKeepsItWhenTheFileGoes) {
  ASSERT_EQ(map.levels.size(), static_cast<size_t>(kLevels));
  EXPECT_EQ(map.levels[3].mode, GAME_HOG);
  EXPECT_EQ(map.levels[kUnknownKind].mode, GAME_MODE_NONE);
  std::filesystem::remove(folder + "/level_list.txt");
  // With the file gone the reader reports 0 levels, but the list already held must stay as it was.
  EXPECT_EQ(map.LoadLevelList(), 0);
  EXPECT_EQ(map.levels.size(), static_cast<size_t>(kLevels));
}

TEST_F(MapScreen, GrowsOnePearlEveryFourthFramePerReachedLevel) {
  struct Case {
    int reached;
    std::vector<int> indices;  // pearls expected, in order
    int big;                   // the enlarged one, -1 none
  } cases[] = {
      {0, {0}, 0},
      {6, {0, 1, 2, 3, 5, 6}, 6},  // entry 4 has no game mode: skipped, counted
      {500, {}, -1},               // a crafted profile: every level, none enlarged
  };
  // The expected indices are all levels except the one without a game mode, since 500 is far
  // beyond the list's end.
  for (int i = 0; i < kLevels; ++i)
    if (i != kUnknownKind) cases[2].indices.push_back(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reached);
    g_profile.reached = c.reached;
    // Current stays at 0 in each case while the enlarged pearl moves with reached, which shows
    // that reached decides it.
    g_profile.current = 0;
    g_profile.cups[1] = 2;
    g_profile.cups[2] = 77;  // crafted: shown as gold
    // A remainder from the previous case would make the first pearl appear before the fourth
    // frame.
    g_pearlTimer = 0;
    Show();
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(Pearls().size(), 1u);  // 0.32 a frame passes 1 on the fourth
    // Four frames for each of the 32 levels and eight to spare, 136 in all, so a pearl too many
    // would have time to show up.
    for (int f = 0; f < 4 * kLevels + 8; ++f) Frame();
    std::vector<int> got;
    for (PearlObj* p : Pearls()) {
      got.push_back(p->levelIndex);
      float projected;
      ProjectDepth(0, map.levels[static_cast<size_t>(p->levelIndex)].pearlY, &projected);
      // The size is the perspective scale of the pearl's depth times 1.5 for the next level to
      // play, or 0.7 for the others.
      EXPECT_FLOAT_EQ(p->scale, projected * (p->levelIndex == c.big ? 1.5f : 0.7f));
      // Cups are checked only on levels below reached. A stored 2 is shown as it is, while the 77
      // on the next level must be limited to 3.
      if (p->levelIndex == 1 && c.reached > 1) {
        EXPECT_EQ(p->cupFrame, 2);
      }
      if (p->levelIndex == 2 && c.reached > 2) {
        EXPECT_EQ(p->cupFrame, 3);
      }
      // The next level has not been won yet, so it carries no cup.
      if (p->levelIndex == c.big) {
        EXPECT_EQ(p->cupFrame, 0);
      }
    }
    std::sort(got.begin(), got.end());  // the scene keeps them by depth
    EXPECT_EQ(got, c.indices);
    owner.HideScreen(SCREEN_MAP);
  }
}

TEST_F(MapScreen, PearlCaptionAndClickReachTheMapOnlyWhenItTakesThem) {
  g_profile.reached = 2;
  g_profile.current = 2;
  Show();
  Active();
  RunUntil([&] { return Pearls().size() == 3; });
  // Reached 2 gives the pearls of indices 0 to 2, which share one row, so the second in the scene
  // is level 02, the one with a caption text.
  PearlObj* second = Pearls()[1];
  MoveMouse(static_cast<int>(second->x), static_cast<int>(second->y));
  Frame();
  // Frame only advances the map, so a draw is run before the caption is read.
  Capture([&] { map.Render(); });
  EXPECT_EQ(std::string(map.hoverText), "Second Reef");
  EXPECT_EQ(map.hoverX, static_cast<int>(second->x + 20));
  // The bubble is showing: the click is ignored.
  map.dialog->Show(500, 300, DIALOG_OK, 0.7f, 0.7f, "hi");
  ClickAt(second->x, second->y);
  EXPECT_EQ(map.selectedLevel, -1);
  map.dialog->Hide();
  ClickAt(second->x, second->y);
  EXPECT_EQ(map.selectedLevel, 1);
  // -1 means that no pearl is picked. It is reset so that the next check cannot pass on the old
  // choice.
  map.selectedLevel = -1;
  // The state is set directly to try SelectLevel's own check without opening a window.
  map.state = MAP_EXITWINDOW;
  map.SelectLevel(2);
  EXPECT_EQ(map.selectedLevel, -1);
  // Out of the scene, no caption.
  MoveMouse(0, 700);
  Frame();
  Capture([&] { map.Render(); });
  EXPECT_EQ(map.hoverX, -1);
}

TEST_F(MapScreen, MenuYesLeavesForTheMainMenuOnlyAfterTheBarHasSlidUp) {
  g_profile.current = 2;
  Show();
  Active();
  ClickBar(MAPGUI_MENU);
  ASSERT_EQ(map.state, MAP_EXITWINDOW);
  Frame(4112);
  ASSERT_EQ(map.state, MAP_TOMENU);
  int frames = 0;
  // The frame limit makes a bar that never finishes its slide fail the test instead of hanging it.
  while (owner.Shown(&map) && frames < 600) {
    EXPECT_EQ(stubs[SCREEN_MAINMENU].shows, 0);
    Frame();
    ++frames;
  }
  EXPECT_GT(frames, 5);  // the bar's slide
  EXPECT_EQ(stubs[SCREEN_MAINMENU].shows, 1);
  EXPECT_FALSE(owner.Shown(&map));
  EXPECT_EQ(map.heroine, nullptr);  // freed with the next scene
}

TEST_F(MapScreen, NoInAWindowBringsTheBubbleBackOnlyIfItWasShown) {
  for (MapGuiButton b : {MAPGUI_MENU, MAPGUI_NEWGAME}) {
    for (bool shown : {true, false}) {
      SCOPED_TRACE(testing::Message() << b << " " << shown);
      g_profile.current = 2;
      Show();
      Active();
      if (shown) map.dialog->Show(500, 300, DIALOG_OK, 0.7f, 0.7f, "hi");
      ClickBar(b);
      ASSERT_EQ(map.state, b == MAPGUI_MENU ? MAP_EXITWINDOW : MAP_NEWGAMEWINDOW);
      // State 3 marks a bubble put aside while a window is open; No turns it back to 1. One that
      // was off stays at 0 throughout.
      EXPECT_EQ(map.dialog->state, shown ? 3 : 0);
      Frame(4113);
      EXPECT_EQ(map.state, MAP_ACTIVE);
      EXPECT_EQ(map.dialog->state, shown ? 1 : 0);
      owner.HideScreen(SCREEN_MAP);
    }
  }
}

TEST_F(MapScreen, NewGameResetsExactlyTheProgress) {
  g_profile.current = 9;
  g_profile.reached = 10;
  g_profile.cups[3] = 3;
  g_profile.totalScore = 5000;
  g_profile.playState = PLAY_RESTARTED;
  g_profile.bestScore[3] = 700;
  g_profile.achievements[0] = 2;
  g_profile.comicsSeen[0] = 1;
  g_profile.timeless = 1;
  Show();
  Active();
  ClickBar(MAPGUI_NEWGAME);
  Frame(4112);
  EXPECT_EQ(map.state, MAP_WAITBAR);  // restarted with the bar still open
  // Every cup must be 0, not just the one set above, so the count of zeros has to equal the
  // array's size.
  EXPECT_EQ(std::count(std::begin(g_profile.cups), std::end(g_profile.cups), 0), kLevelCount);
  EXPECT_EQ(std::make_tuple(g_profile.reached, g_profile.current, g_profile.totalScore, g_profile.playState),
            std::make_tuple(0, 0, 0, 0));
  // Best scores, achievements, seen comics and the timeless choice outlive a new game. The int
  // braces give these narrower fields the type of the expected tuple.
  EXPECT_EQ(std::make_tuple(g_profile.bestScore[3], g_profile.achievements[0], int{g_profile.comicsSeen[0]},
                            int{g_profile.timeless}),
            std::make_tuple(700, 2, 1, 1));
}

TEST_F(MapScreen, PlayLeavesForAComicOnceThenForTheGame) {
  struct Case {
    int current;
    int first, second;
  } cases[] = {{3, SCREEN_HOGINTRO, SCREEN_GAME}, {5, SCREEN_BRIEFING1, SCREEN_GAME},
               {30, SCREEN_BRIEFING2, SCREEN_GAME}, {7, SCREEN_GAME, SCREEN_GAME}};
  for (const Case& c : cases) {
    // The profile is kept between the two visits, so the comic shown on the first is already seen
    // on the second. Index 7 has no comic and goes to the game both times.
    for (int visit : {c.first, c.second}) {
      SCOPED_TRACE(testing::Message() << c.current << " -> " << visit);
      g_profile.current = c.current;
      g_profile.reached = c.current;
      g_handoffs.clear();
      // The stub's counter runs on over all cases, so only its growth is compared.
      const int before = stubs[visit].shows;
      Show();
      Active();
      ClickBar(MAPGUI_PLAY);
      ASSERT_EQ(map.state, MAP_TOGAME);
      // The level is handed over at the click, before the bar has slid up and the screen changes.
      ASSERT_EQ(g_handoffs.size(), 1u);
      char name[16];
      // Names count from 1, so current 3 must hand over lv04.
      std::snprintf(name, sizeof name, "lv%02d", c.current + 1);
      EXPECT_EQ(g_handoffs[0].second, name);
      RunUntil([&] { return !owner.Shown(&map); });
      EXPECT_EQ(stubs[visit].shows, before + 1);
      owner.HideScreen(visit);
    }
  }
}

TEST_F(MapScreen, FirstLevelScriptGreetsAsksTimedAndStartsTheLevel) {
  g_profile.achievementsHint = 0;
  Show();
  EXPECT_EQ(map.scriptStep, 1);  // step 0 ran in OnShow: she swims to the first pearl
  EXPECT_TRUE(map.heroine->IsFarFromTarget());
  Active();
  Frame();
  EXPECT_EQ(map.scriptStep, 1);  // still swimming
  Arrive(0);
  Frame();
  ASSERT_EQ(map.scriptStep, 2);
  EXPECT_EQ(map.dialog->text, "MapDialog_HiIAmIrvia");
  // The bubble stands 85 to the right of the pearl and 170 above its projected row; with the first
  // pearl at 100 its x is 185.
  const float row = ProjectDepth(0, map.levels[0].pearlY);
  EXPECT_FLOAT_EQ(map.dialog->x, map.levels[0].pearlX + 85);
  EXPECT_FLOAT_EQ(map.dialog->y, row - 170);
  // Clicking a pearl while she talks is not kept for later.
  map.SelectLevel(5);
  // Each pair is the button pressed and the text that must follow. The second button on the timed
  // question sets timeless and brings the warning.
  const std::pair<int, const char*> steps[] = {{1, "MapDialog_Before_Level_01"}, {1, "MapDialog_Timeless"},
                                               {2, "MapDialog_TimelessWarn"}};
  for (const auto& [button, next] : steps) {
    Answer(button);
    EXPECT_EQ(map.dialog->text, next);
  }
  EXPECT_EQ(g_profile.timeless, 1);
  EXPECT_EQ(map.scriptStep, 5);
  Answer(1);
  EXPECT_EQ(map.scriptStep, 6);
  EXPECT_TRUE(g_handoffs.empty());  // waits for the bubble to fade
  BubbleOff();
  Frame();
  EXPECT_EQ(map.state, MAP_TOGAME);
  ASSERT_EQ(g_handoffs.size(), 1u);
  // The first level starts although pearl index 5 was clicked during the talk.
  EXPECT_EQ(g_handoffs[0], (std::pair<int, std::string>{1, "lv01"}));
  EXPECT_EQ(map.selectedLevel, -1);
}

TEST_F(MapScreen, SavedLevelScriptContinuesOrGoesOnFromTheFurthestLevel) {
  // Answer 1 resumes the saved level. Answer 2 moves on only if reached lies beyond the current
  // level: with 0 against 2 it still starts level index 2, with 3 it goes to index 3.
  struct Case {
    int answer, reached;
    bool leaves;  // straight to the level
    int current;  // afterwards
  } cases[] = {{1, 5, true, 2}, {2, 0, true, 2}, {2, 3, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << " " << c.reached);
    g_profile.playState = PLAY_RUNNING;
    g_profile.savedGame = 1;
    g_profile.current = 2;
    g_profile.reached = c.reached;
    g_handoffs.clear();
    Show();
    EXPECT_EQ(map.scriptStep, 1);
    Active();
    Frame();  // step 1 in the active map: she asks
    ASSERT_EQ(map.dialog->text, "MapDialog_ContinueSavedGame");
    EXPECT_FLOAT_EQ(map.dialog->x, 430);
    Answer(c.answer);
    BubbleOff();
    if (!c.leaves) {
      // Section C's first step in the same call: she swims to the last pearl.
      EXPECT_EQ(g_profile.playState, PLAY_NONE);
      EXPECT_EQ(map.scriptStep, 1);
      EXPECT_TRUE(map.heroine->IsFarFromTarget());
      // She first swims to the pearl before the target and then to the target itself, so two
      // arrivals are needed before she speaks.
      Arrive(c.current - 1);
      Frame();
      Frame();
      Arrive(c.current);
      Frame();
      EXPECT_EQ(map.dialog->text, "MapDialog_Before_Level_04");  // index 3 is level 04
      // Index 3 has its pearl at 400, so the bubble's x is 455.
      EXPECT_FLOAT_EQ(map.dialog->x, map.levels[3].pearlX + 55);
    } else {
      EXPECT_EQ(map.state, MAP_TOGAME);
      ASSERT_EQ(g_handoffs.size(), 1u);
      EXPECT_EQ(g_handoffs[0].second, "lv03");
    }
    EXPECT_EQ(g_profile.current, c.current);
    owner.HideScreen(SCREEN_MAP);
  }
}

TEST_F(MapScreen, HintScriptOpensTheAchievementsThenPlacesHerAtTheFirstPearl) {
  g_profile.achievementsHint = 0;
  g_profile.current = 1;
  g_profile.reached = 1;
  Show();
  Active();
  Arrive(0);
  Frame();
  ASSERT_EQ(map.dialog->text, "MapDialog_SeeTheAchievements");
  Answer(1);
  EXPECT_EQ(map.state, MAP_ACHIEVEMENTS);
  EXPECT_EQ(map.scriptStep, 3);
  Frame();  // no panel in this build of the map: closed at once
  EXPECT_EQ(map.state, MAP_ACTIVE);
  Frame();
  // The flag is set once the achievements have closed, so the hint is not given again.
  EXPECT_EQ(g_profile.achievementsHint, 1);
  EXPECT_EQ(map.scriptStep, 1);  // section C's placing step ran in the same call
  EXPECT_FALSE(map.heroine->IsFarFromTarget());
}

TEST_F(MapScreen, LastLevelSaysItsClosingLineOnceAndAPickedPearlStartsItsLevel) {
  g_profile.reached = 80;
  g_profile.current = 79;  // past the list's end: its last level
  // The first visit says the closing line and sets afterLevel80; with that set, the second visit
  // says the ordinary line for the last level.
  for (const char* key : {"MapDialog_After_Level_32", "MapDialog_Before_Level_32"}) {
    SCOPED_TRACE(key);
    g_handoffs.clear();
    Show();
    Active();
    // The last pearl has index 31. She arrives at 30 first and then at 31.
    Arrive(kLevels - 2);
    Frame();
    Frame();
    Arrive(kLevels - 1);
    Frame();
    ASSERT_EQ(map.dialog->text, key);
    EXPECT_EQ(g_profile.afterLevel80, 1);
    Answer(1);
    BubbleOff();
    Frame();
    EXPECT_EQ(map.scriptStep, 6);
    map.SelectLevel(7);
    Frame();
    EXPECT_EQ(map.state, MAP_TOGAME);
    ASSERT_EQ(g_handoffs.size(), 1u);
    EXPECT_EQ(g_handoffs[0].second, "lv08");
    // The second round must start past the list's end again, whatever the pick did to current.
    g_profile.current = 79;
    owner.HideScreen(SCREEN_MAP);
  }
}

TEST_F(MapScreen, CheatWordOpensEveryLevelWhenTypedOnTheActiveMap) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // 1: a mouse click
    bool opens;
  } cases[] = {
      {"upper case", {'K', 'A', 'S', 'T', 'O', 'W'}, true},
      {"lower case", {'k', 'a', 's', 't', 'o', 'w'}, true},
      {"doubled letter counts once", {'K', 'K', 'A', 'S', 'S', 'T', 'O', 'W'}, true},
      {"a click breaks it", {'K', 'A', 'S', 1, 'T', 'O', 'W'}, false},
      {"a wrong letter", {'K', 'A', 'S', 'T', 'O', 'X'}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_typedKeys, 0, sizeof g_typedKeys);
    g_profile.reached = 3;
    g_profile.current = 3;
    g_profile.playState = PLAY_RESTARTED;
    Show();
    Active();
    for (int k : c.keys) {
      if (k == 1) {
        Button(platform::MessageKind::ButtonDown);
        Button(platform::MessageKind::ButtonUp);
      } else {
        // One key per frame, so the map can look at the typed letters after each one.
        PressKey(k);
      }
      Frame();
    }
    EXPECT_EQ(g_profile.reached, c.opens ? 79 : 3);
    EXPECT_EQ(g_profile.current, c.opens ? 78 : 3);
    // A word that is refused must leave the play state at the restarted value set above.
    EXPECT_EQ(g_profile.playState, c.opens ? 0 : 1);
    if (c.opens) {
      // Opening every level starts the map afresh, so at most one pearl may have grown by now.
      EXPECT_LE(map.pearlCount, 1);  // restarted: the pearls grow again
      Frame();
      EXPECT_EQ(g_profile.reached, 79);  // used up: no restart on every frame
      EXPECT_NE(map.state, MAP_OPENBAR);
    }
    owner.HideScreen(SCREEN_MAP);
  }
  // Not in a window: nobody would answer it after the restart.
  g_profile.reached = 3;
  Show();
  Active();
  ClickBar(MAPGUI_MENU);
  for (int k : {'K', 'A', 'S', 'T', 'O', 'W'}) {
    PressKey(k);
    Frame();
  }
  EXPECT_EQ(map.state, MAP_EXITWINDOW);
  EXPECT_EQ(g_profile.reached, 3);
}

}  // namespace
