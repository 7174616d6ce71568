// The shared GUI window set built over the real engine on the headless
// platform, with every picture it names declared on the rig's texture.
#include "game/app/gui_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_items.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "support/gui_rig.h"

namespace {

// Sprites of the window set at sizes like the data's.
std::string WindowSetScript() {
  std::string s;
  // Every sprite is cut from the top-left of one texture, since only the sizes matter to the
  // tests: the windows take their extents from them.
  auto sprite = [&](const char* name, int w, int h) {
    s += std::string("SPRITE ") + name + " { TEXTURE = \"guitex\" RECT = 0, 0, " + std::to_string(w) + ", " +
         std::to_string(h) + " }\n";
  };
  sprite("guiOptions", 441, 390);
  for (const char* n : {"guiExit", "guiSkipHOG", "guiNewGame", "guiDelete", "guiBadName"}) sprite(n, 345, 209);
  sprite("guiUsers", 500, 380);
  sprite("guiEdit", 341, 199);
  for (const char* n : {"guiButtonOk1", "guiButtonOk2"}) sprite(n, 110, 44);
  for (const char* n : {"guiButtonYes1", "guiButtonYes2", "guiButtonNo1", "guiButtonNo2"}) sprite(n, 90, 44);
  for (const char* n : {"guiButtonCreate1", "guiButtonCreate2", "guiButtonDelete1", "guiButtonDelete2"})
    sprite(n, 84, 40);
  for (const char* n : {"guiCheck1", "guiCheck2"}) sprite(n, 40, 40);
  for (const char* n : {"guiSliderRed", "guiSliderBlue"}) sprite(n, 30, 43);
  for (const char* n : {"guiNoSelect", "guiSelect"}) sprite(n, 200, 40);
  s += "FONT sevilla_decor { FILENAME = \"edit.fnt\" }\n";
  s += "ANIMATION guiEdCursor { TEXTURE = \"guitex\" RECT = 320, 300, 4, 20 FRAMES = 2 FPS = 4 MODE = LOOP }\n";
  return s;
}

// Builds the set over the rig's resources for each test and owns it. The names are looked up
// through g_resMgr while BuildGuiWindowSet runs, so the script has to be loaded and g_resMgr set
// before that call.
class GuiWindowsTest : public GuiRig {
 protected:
  void SetUp() override {
    GuiRig::SetUp();
    const std::string script = WindowSetScript();
    Resources().LoadScriptText("window_set.vrc", script.c_str(), static_cast<int>(script.size()));
    g_resMgr = &Resources();
    set = BuildGuiWindowSet();
  }
  void TearDown() override {
    // The reverse of SetUp: the set goes first, then what FreeGuiWindowSetExtras frees, and only
    // then is g_resMgr cleared and the rig taken down.
    delete set;
    FreeGuiWindowSetExtras();
    g_resMgr = nullptr;
    GuiRig::TearDown();
  }
  GUIWindow* Window(int id) { return dynamic_cast<GUIWindow*>(set->FindWidget(id)); }
  // Runs frames with the set as the manager updated and drawn.
  std::vector<int> Frames(const std::vector<GuiFrame>& frames) {
    // One entry a frame: the id the set's Update reports, 0 when nothing was clicked.
    std::vector<int> ids;
    RunFrames(frames, [&](int, int) { ids.push_back(set->Update(lastDt)); });
    return ids;
  }

  vornGUIManager* set = nullptr;
};

enum Type { WINDOW, PUSH, TOGGLE, SLIDER, LABEL, EDIT };

Type TypeOf(vornGUIObject* w) {
  if (dynamic_cast<GUIWindow*>(w)) return WINDOW;
  // Push buttons and toggles are one class, told apart by this flag.
  if (auto* b = dynamic_cast<GUIButton*>(w)) return b->toggle ? TOGGLE : PUSH;
  if (dynamic_cast<GUISlider*>(w)) return SLIDER;
  if (dynamic_cast<GUIText2*>(w)) return LABEL;
  if (dynamic_cast<GUIEdit*>(w)) return EDIT;
  return WINDOW;
}

// The window is a member of each of the four classes cast here, so a new kind of control needs its
// own line. A window itself gives null.
GUIWindow* WindowOf(vornGUIObject* w) {
  if (auto* b = dynamic_cast<GUIButton*>(w)) return b->window;
  if (auto* s = dynamic_cast<GUISlider*>(w)) return s->window;
  if (auto* t = dynamic_cast<GUIText2*>(w)) return t->window;
  if (auto* e = dynamic_cast<GUIEdit*>(w)) return e->window;
  return nullptr;
}

TEST_F(GuiWindowsTest, EveryIdIsItsWidgetInItsWindow) {
  // A closed range of ids that share a type and an owner: 4116 to 4125 are ten toggles in
  // GUI_PROFILES. Window 0 means there is no owner to check.
  struct Row {
    int first, last;
    Type type;
    int window;
  };
  const Row rows[] = {
      {4103, 4103, WINDOW, 0},          {4104, 4105, SLIDER, GUI_OPTIONS},   {4106, 4106, TOGGLE, GUI_OPTIONS},
      {4107, 4107, PUSH, GUI_OPTIONS},  {4108, 4110, WINDOW, 0},             {4112, 4113, PUSH, GUI_EXIT},
      {4114, 4114, WINDOW, 0},          {4116, 4125, TOGGLE, GUI_PROFILES},  {4126, 4135, LABEL, GUI_PROFILES},
      {4136, 4137, PUSH, GUI_PROFILES}, {4141, 4141, PUSH, GUI_PROFILES},    {4138, 4138, WINDOW, 0},
      {4139, 4140, PUSH, GUI_DELETE},   {4142, 4142, WINDOW, 0},             {4143, 4143, EDIT, GUI_NAME},
      {4144, 4144, PUSH, GUI_NAME},     {4145, 4145, WINDOW, 0},             {4146, 4146, PUSH, GUI_BADNAME},
  };
  for (const Row& r : rows)
    for (int id = r.first; id <= r.last; ++id) {
      SCOPED_TRACE(id);
      vornGUIObject* w = set->FindWidget(id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(TypeOf(w), r.type);
      if (r.window) {
        ASSERT_NE(WindowOf(w), nullptr);
        EXPECT_EQ(WindowOf(w)->id, r.window);
      }
    }
  EXPECT_EQ(set->FindWidget(4111), nullptr);
  EXPECT_EQ(set->FindWidget(4115), nullptr);
  // Yes and no exist in three windows; the first found is the exit window's.
  int yes = 0;
  // Walks the list itself, because FindWidget stops at the first match and cannot show the other
  // two.
  for (vornGUIObject* w = set->first; w; w = w->next) yes += w->id == 4112;
  EXPECT_EQ(yes, 3);
}

TEST_F(GuiWindowsTest, WindowsAndControlsStandWhereTheTableSays) {
  struct Win {
    int id;
    float cx, cy, w, h;
  };
  // The windows are parked above the screen: GUI_OPTIONS reaches down to -624 + 390 / 2 = -429 and
  // GUI_PROFILES to -674 + 190 = -484.
  for (const Win& w : {Win{GUI_OPTIONS, 512, -624, 441, 390}, Win{GUI_EXIT, 512, -574, 345, 209},
                       Win{GUI_SKIPHOG, 512, -574, 345, 209}, Win{GUI_NEWGAME, 512, -574, 345, 209},
                       Win{GUI_PROFILES, 512, -674, 500, 380}, Win{GUI_DELETE, 512, -574, 345, 209},
                       Win{GUI_NAME, 512, -650, 341, 199}, Win{GUI_BADNAME, 512, -574, 345, 209}}) {
    SCOPED_TRACE(w.id);
    GUIWindow* win = Window(w.id);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->currentX, w.cx);
    EXPECT_EQ(win->currentY, w.cy);
    EXPECT_EQ(win->halfWidth * 2, w.w);
    EXPECT_EQ(win->halfHeight * 2, w.h);
    // The window's background picture comes right after it, centred.
    auto* picture = dynamic_cast<GUIImage*>(win->next);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->id, 0);
    EXPECT_EQ(picture->width, w.w);
  }
  struct At {
    int id;
    float x, y;
  };
  // Positions inside the window, from its top-left. The slots fill two columns of five rows 47
  // apart: 4116 is at y 64, 4120 at 64 + 4 x 47 = 252, and 4121 starts the second column at x 362.
  for (const At& a : {At{4106, 220, 275}, At{4107, 220, 345}, At{4112, 122, 164}, At{4113, 217, 164},
                      At{4116, 125, 64}, At{4120, 125, 252}, At{4121, 362, 64}, At{4125, 362, 252},
                      At{4136, 205, 300}, At{4137, 295, 300}, At{4141, 250, 340}, At{4139, 122, 164},
                      At{4140, 217, 164}, At{4144, 165, 149}, At{4146, 172, 164}}) {
    auto* b = dynamic_cast<GUIButton*>(set->FindWidget(a.id));
    ASSERT_NE(b, nullptr) << a.id;
    EXPECT_EQ(b->centreX, a.x) << a.id;
    EXPECT_EQ(b->centreY, a.y) << a.id;
    // Push buttons draw their pressed picture one pixel lower; toggles do not.
    EXPECT_EQ(b->pressedSprite->hotY, b->toggle ? 0.0f : -1.0f) << a.id;
    EXPECT_EQ(b->pressedSprite->hotX, 0.0f);
  }
  auto* sound = dynamic_cast<GUISlider*>(set->FindWidget(4104));
  auto* music = dynamic_cast<GUISlider*>(set->FindWidget(4105));
  EXPECT_EQ(sound->GetValue(), 0.8f);
  EXPECT_EQ(music->GetValue(), 0.7f);
  EXPECT_EQ(sound->centreY, 90.0f);
  EXPECT_EQ(music->centreY, 180.0f);
  EXPECT_EQ(sound->width, 260.0f);
  EXPECT_EQ(sound->knob, Resources().GetSprite("guiSliderRed"));
  auto* label = dynamic_cast<GUIText2*>(set->FindWidget(4131));
  // 4131 is the sixth label, so it stands in the second column, 21 above the middle of its slot
  // 4121.
  EXPECT_EQ(label->x, 362.0f);
  EXPECT_EQ(label->y, 43.0f);
  EXPECT_EQ(label->scale, 0.85f);
  EXPECT_EQ(label->alignment, 2);
  auto* entry = dynamic_cast<GUIEdit*>(set->FindWidget(4143));
  EXPECT_EQ(entry->x, 48.0f);  // given 50, 69 as its top-left
  EXPECT_EQ(entry->y, 67.0f);
  EXPECT_EQ(entry->width, 234.0f);
  EXPECT_NE(entry->cursor, nullptr);
}

TEST_F(GuiWindowsTest, ParkedWindowsTakeNoClicks) {
  std::vector<GuiFrame> frames;
  // A grid of 5 rows by 6 columns, y 20 to 620 and x 20 to 1020, with press and release in frames
  // of their own because a click takes both.
  for (int y = 20; y < 768; y += 150)
    for (int x = 20; x < 1024; x += 200) {
      frames.push_back({MoveTo(x, y), Press()});
      frames.push_back({Release()});
    }
  for (int id : Frames(frames)) EXPECT_EQ(id, 0);
  for (int id : {GUI_OPTIONS, GUI_EXIT, GUI_SKIPHOG, GUI_NEWGAME, GUI_PROFILES, GUI_DELETE, GUI_NAME, GUI_BADNAME})
    EXPECT_FALSE(Window(id)->visible) << id;
}

TEST_F(GuiWindowsTest, TheNameWindowShieldsTheSlotsBeneathIt) {
  Window(GUI_PROFILES)->ResetAt(kGuiProfilesOpenX, kGuiOpenY);
  Window(GUI_NAME)->ResetAt(kGuiProfilesOpenX, kGuiOpenY);
  // No time passes, but the update brings the widgets' rects to the moved windows before they are
  // read below.
  set->Update(0.0f);
  // Slot 2 (at window-local 125, 158) lies under the name window; slot 5's
  // row lies above it.
  auto* slot2 = set->FindWidget(4118);
  auto* slot5 = set->FindWidget(4121);
  const vornRect name = Window(GUI_NAME)->rect;
  const int x2 = static_cast<int>((slot2->rect.x1 + slot2->rect.x2) / 2);
  const int y2 = static_cast<int>((slot2->rect.y1 + slot2->rect.y2) / 2);
  // Guards the premise of the test. From the shared centre, slot 2 is 125 - 250 = -125 across and
  // 158 - 190 = -32 down, inside the name window's half size of 170.5 x 99.5.
  ASSERT_TRUE(name.Contains(x2, y2));
  const int x5 = static_cast<int>((slot5->rect.x1 + slot5->rect.x2) / 2);
  const int y5 = static_cast<int>((slot5->rect.y1 + slot5->rect.y2) / 2);
  // Slot 5 is 64 - 190 = -126 from the centre, beyond the 99.5 the name window reaches up.
  ASSERT_FALSE(name.Contains(x5, y5));
  const std::vector<int> ids = Frames({{MoveTo(x2, y2), Press()}, {Release()}, {MoveTo(x5, y5), Press()}, {Release()}});
  ASSERT_EQ(ids.size(), 4u);
  // The covered slot must stay silent, and so must the other slots; an id outside the slot range
  // is accepted, as the name window's own widgets may answer.
  for (int id : ids) EXPECT_TRUE(id < 4116 || id > 4125 || id == 4121) << id;
  EXPECT_EQ(ids[3], 4121);
}

// However tall the font makes the entry's box, a click on the top edge of
// the OK button beneath it is the button's.
TEST_F(GuiWindowsTest, TheNameWindowsOkTakesClicksOnItsWholePicture) {
  Window(GUI_NAME)->ResetAt(kGuiProfilesOpenX, kGuiOpenY);
  auto* entry = dynamic_cast<GUIEdit*>(set->FindWidget(4143));
  ASSERT_NE(entry, nullptr);
  // Set by hand in place of a taller font. The entry starts at 67 and now reaches 187, while the
  // OK button, 44 high about 149, starts at 127.
  entry->height = 120.0f;
  set->Update(0.0f);
  const vornRect ok = set->FindWidget(4144)->rect;
  ASSERT_TRUE(entry->rect.Contains((ok.x1 + ok.x2) / 2, ok.y1 + 2)) << "the entry does not reach the button";
  const int x = static_cast<int>((ok.x1 + ok.x2) / 2), y = static_cast<int>(ok.y1 + 2);
  const std::vector<int> ids = Frames({{MoveTo(x, y), Press()}, {Release()}});
  EXPECT_NE(std::find(ids.begin(), ids.end(), 4144), ids.end());
}

TEST_F(GuiWindowsTest, MissingPicturesDrawNothingAndCrashNothing) {
  // The fixture's set has to go before a second one is built, since TearDown deletes only the one
  // that set points to.
  delete set;
  FreeGuiWindowSetExtras();
  vornResMgr empty;
  g_resMgr = &empty;
  set = BuildGuiWindowSet();
  // The empty manager dies with this function, so g_resMgr must not be left pointing at it.
  g_resMgr = &Resources();
  ASSERT_NE(set->FindWidget(4107), nullptr);
  Window(GUI_OPTIONS)->ResetAt(kGuiOpenX, kGuiOpenY);
  // Nothing to compare: getting through the frames is the result.
  Frames({{MoveTo(512, 400), Press()}, {Release()}});
}

// Every name the set looks up is declared by the demo data's scripts.
TEST(GuiWindowSetData, EveryNameIsDeclared) {
#ifndef NEREON_DEMO_DATA
  GTEST_SKIP() << "this build makes no demo data";
#endif
  namespace fs = std::filesystem;
  std::string all;
  // The first folder that exists is used and the other left unread.
  for (const char* dir : {"run", "run-folders"}) {
    const fs::path script = fs::path(NEREON_BINARY_DIR) / dir / "script";
    if (!fs::is_directory(script)) continue;
    for (const auto& f : fs::directory_iterator(script)) {
      std::ifstream in(f.path());
      std::stringstream ss;
      ss << in.rdbuf();
      all += ss.str();
    }
    break;
  }
  ASSERT_FALSE(all.empty()) << "the build has not made the demo data";
  const auto names = GuiWindowSetNames();
  // Has to follow when the set looks up one name more or less. WindowSetScript declares the same
  // number: 24 sprites, a font and an animation.
  EXPECT_EQ(names.size(), 26u);
  for (const auto& [kind, name] : names) {
    const char* word = kind == RES_KIND_SPRITE ? "SPRITE " : kind == RES_KIND_FONT ? "FONT " : "ANIMATION ";
    // The kind's word in front and the brace behind make it a whole-name match, so a longer name
    // or one of another kind does not count.
    EXPECT_NE(all.find(std::string(word) + name + " {"), std::string::npos) << name;
  }
}

}  // namespace
