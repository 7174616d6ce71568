/*
 * Runs the level map: scene, pearls, sliding bar, windows and the heroine's dialogue. Update hands
 * the activated widget to Advance, which updates the parts, looks at typed keys, lets StepState
 * act on the state and then grows the pearls. The dialogue script and the bar do not switch
 * screens themselves: they set a leaving state, and StepState calls SwitchTo after the bar has
 * closed. The profile in g_profile decides which pearls appear and which script section runs, so
 * it must be up to date before Enter.
 */
#include "game/screens/map_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/app/vorn_engine.h"
#include "engine/core/diag_log.h"
#include "engine/draw/bitmap_font.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"
#include "game/gui/bars.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/crab.h"
#include "game/scene/heroine.h"

// The last six keys, oldest first, with a terminator in the seventh place.
char g_typedKeys[7] = {};
float g_pearlTimer = 0.0f;

namespace {

constexpr int kYes = 4112;
constexpr int kNo = 4113;

MapAchievePanelMaker s_panelMaker = nullptr;
MapLevelHandoff s_handoff = nullptr;

bool SameIgnoringCase(const char* a, const char* b) {
  // The casts matter: toupper is undefined for negative values other than EOF. The loop stops at
  // the shorter text, so "abc" and "ABCD" differ by the final comparison.
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

void SetMapAchievePanelMaker(MapAchievePanelMaker maker) { s_panelMaker = maker; }
void SetMapLevelHandoff(MapLevelHandoff handoff) { s_handoff = handoff; }

cMap::cMap() = default;

// The heroine and the crab are not deleted here, because they were added to the aquarium, which
// frees them.
cMap::~cMap() {
  delete dialog;
  delete bar;
  delete achievements;
}

void cMap::Load() {
  dialog = new Dialog;
  bar = new MapGui;
  // The maker is asked here and nowhere else, so it has to be set before Load. Without one the
  // pointer stays null, which its users test for.
  achievements = s_panelMaker ? s_panelMaker() : nullptr;
  heroine = nullptr;
  crab = nullptr;
  selectedLevel = -1;
  LoadLevelList();
}

int cMap::LoadLevelList() {
  int size = 0;
  char* text = m_engine->ReadPackFile("level_list.txt", &size);
  if (!text) {
    vorn::DiagLog("map: 'level_list.txt' is in no pack; the map shows no levels");
    return 0;
  }
  ParseLevelList(text, size, &levels);
  m_engine->FreePackFile(text);
  return static_cast<int>(levels.size());
}

void cMap::OnShow() {
  if (g_musicMgr) g_musicMgr->Play("map", true, 6.0f);
  Enter(true);
}

void cMap::Restart() { Enter(false); }

// Loads the scene anew and starts the script from step 0. A fresh visit has to open the bar; a
// restart finds it already open and only waits for it to report itself shown.
void cMap::Enter(bool fresh) {
  heroine = nullptr;
  crab = nullptr;
  if (g_aquarium) {
    g_aquarium->Load("map");
    g_aquarium->Add(new OsminogObj(112.0f, 0.0f, 900.0f));
    crab = new CrabObj(320.0f, 0.0f, -260.0f);
    g_aquarium->Add(crab);
    heroine = new LorvaneObj(320.0f, 130.0f, -260.0f, 0.7f);
    g_aquarium->Add(heroine);
  }
  // The loaded scene has no pearls yet; counting from zero makes GrowPearls add them again.
  pearlCount = 0;
  scriptStep = 0;
  // A click kept from an earlier visit would start a level not picked now,
  // and a bubble left from the last visit would block the pearls.
  selectedLevel = -1;
  dialog->Hide();
  state = fresh ? MAP_OPENBAR : MAP_WAITBAR;
  // Step 0 runs now, after the heroine and crab exist, so they are placed or sent off before the
  // first frame is drawn.
  RunDialogScript();
}

void cMap::OnHide() {
  if (g_musicMgr) g_musicMgr->Stop("map", 6.0f);
  // The next screen's scene frees them.
  heroine = nullptr;
  crab = nullptr;
}

bool cMap::Update(float dt) { return Advance(dt, g_guiMgr ? g_guiMgr->Update(dt) : 0); }

// The bubble and the bar are updated before StepState, so it reads their answers from this frame.
// A running transition holds back the state machine but not the animation.
bool cMap::Advance(float dt, int activated) {
  if (g_aquarium) g_aquarium->Update(dt);
  dialog->Update(dt);
  bar->Update(dt);
  if (achievements) achievements->Update(dt);
  TypeKey();
  // Stopping here also keeps GrowPearls from adding a pearl to the shared aquarium, where the next
  // screen may have loaded its own scene.
  if (!TransitionRunning() && StepState(activated)) return false;  // the map is hidden now
  if (state >= MAP_OPENBAR && state <= MAP_ACHIEVEMENTS) GrowPearls(dt);
  return false;
}

void cMap::TypeKey() {
  const int key = m_engine->GetLastKey();
  // A key equal to the last one stored is ignored, so a held key counts once, and so does a
  // doubled letter. The rest shift left: "ABCDEF" and then G gives "BCDEFG".
  if (key != 0 && key != static_cast<unsigned char>(g_typedKeys[5])) {
    std::memmove(g_typedKeys, g_typedKeys + 1, 5);
    g_typedKeys[5] = static_cast<char>(key);
    g_typedKeys[6] = '\0';
  }
  // Only while the map takes input: in a window or while leaving, a restart
  // would leave nobody to answer the window or reopen the bar.
  if (state != MAP_ACTIVE || TransitionRunning() || !SameIgnoringCase(g_typedKeys, kCheatWord)) return;
  // Matched once: the word is used up, or it would restart the map each frame.
  std::memset(g_typedKeys, 0, sizeof g_typedKeys);
  // Pearls 0 to 78 count as finished and index 79 is the next to play, as far as the list goes.
  // PLAY_NONE keeps the script out of its saved-level section.
  g_profile.reached = 79;
  g_profile.current = 78;
  g_profile.playState = PLAY_NONE;
  Restart();
}

// Fits the stored index to the loaded list: with 10 levels, a stored 20 gives 9. An empty list
// gives -1, which the script and LeaveToPlay both turn away, and returning early keeps the clamp's
// upper bound from falling below 0.
int cMap::CurrentIndex() const {
  const int n = static_cast<int>(levels.size());
  if (n == 0) return -1;
  return std::clamp(static_cast<int>(g_profile.current), 0, std::min(kLevelCount - 1, n - 1));
}

// A count and not an index, so its upper bound is one higher than CurrentIndex allows.
int cMap::ReachedCount() const {
  const int n = static_cast<int>(levels.size());
  return std::clamp(static_cast<int>(g_profile.reached), 0, std::min(kLevelCount, n));
}

// Adds at most one pearl per call, spaced by the timer. With 3 levels reached, pearls 0, 1 and 2
// come at scale 0.7 with their cups, pearl 3 at 1.5 without a cup, and then growth ends.
void cMap::GrowPearls(float dt) {
  g_pearlTimer += 20.0f * dt;
  if (g_pearlTimer <= 1.0f) return;
  g_pearlTimer = 0.0f;
  const int i = pearlCount;
  const int reached = ReachedCount();
  int cup = 0;
  float scale = 0.7f;
  if (i < reached) {
    cup = std::clamp(static_cast<int>(g_profile.cups[i]), 0, 3);
  } else if (reached < kLevelCount && i == reached && i < static_cast<int>(levels.size())) {
    scale = 1.5f;
  } else {
    return;
  }
  const LevelEntry& e = levels[static_cast<size_t>(i)];
  if (e.mode != GAME_MODE_NONE && g_aquarium)
    g_aquarium->Add(new PearlObj(e.pearlX, 0.0f, e.pearlY, i, scale, cup, this));
  // Counted even when the entry has no mode and gets no pearl; otherwise growth would stay stuck
  // at that entry.
  ++pearlCount;
}

// Returns true only after SwitchTo, telling Advance that the map has been hidden. The usual path
// is open bar, wait, active, and from there a window, the achievements panel or one of the two
// leaving states.
bool cMap::StepState(int activated) {
  switch (state) {
    case MAP_OPENBAR:
      if (!bar->slide.moving) {
        if (!bar->slide.open) bar->Open();
        state = MAP_WAITBAR;
      }
      return false;
    case MAP_WAITBAR:
      if (bar->IsShown()) state = MAP_ACTIVE;
      return false;
    case MAP_ACTIVE: {
      RunDialogScript();
      // A step that opened the panel or left for a level decides this frame.
      if (state != MAP_ACTIVE) return false;
      switch (bar->GetResult()) {
        case MAPGUI_PLAY:
          scriptStep = 0;
          LeaveToPlay(CurrentIndex());
          break;
        case MAPGUI_MENU:
        case MAPGUI_NEWGAME: {
          const bool menu = bar->GetResult() == MAPGUI_MENU;
          OpenWindow(menu ? GUI_EXIT : GUI_NEWGAME);
          state = menu ? MAP_EXITWINDOW : MAP_NEWGAMEWINDOW;
          // Noted before the fade, because answering No has to bring back exactly the bubble that
          // was open.
          bubbleWasShown = dialog->state != 0;
          if (bubbleWasShown) dialog->FadeOut();
          break;
        }
        case MAPGUI_ACHIEVE:
          OpenAchievements();
          break;
        default:
          break;
      }
      return false;
    }
    case MAP_EXITWINDOW:
    case MAP_NEWGAMEWINDOW: {
      const bool exitWindow = state == MAP_EXITWINDOW;
      // Both windows use the same two answer ids, so the state tells which question was answered;
      // other widgets leave the window open.
      if (activated != kYes && activated != kNo) return false;
      CloseWindow(exitWindow ? GUI_EXIT : GUI_NEWGAME);
      if (activated == kNo) {
        state = MAP_ACTIVE;
        // The script waits for the bubble's answer: it must come back.
        if (bubbleWasShown) dialog->FadeIn();
      } else if (exitWindow) {
        dialog->FadeOut();
        bubbleWasShown = false;
        state = MAP_TOMENU;
      } else {
        bubbleWasShown = false;
        // The profile is reset first, because Restart chooses the script section from it.
        NewGame();
        Restart();
      }
      return false;
    }
    case MAP_ACHIEVEMENTS:
      if (!achievements || achievements->IsClosed()) state = MAP_ACTIVE;
      return false;
    case MAP_TOGAME:
    case MAP_TOMENU: {
      // Leaving takes several frames: the bar is told to close, its slide runs out, and on the way
      // to the menu the exit window must be gone too.
      if (bar->IsShown()) {
        bar->Close();
        return false;
      }
      if (bar->slide.moving) return false;
      if (state == MAP_TOMENU) {
        if (WindowKind(GUI_EXIT) != 0) return false;
        SwitchTo(SCREEN_MAINMENU, TRANSITION_BUBBLES);
        return true;
      }
      int next = SCREEN_GAME;
      const struct {
        int current, screen;
      } comics[3] = {{3, SCREEN_HOGINTRO}, {5, SCREEN_BRIEFING1}, {30, SCREEN_BRIEFING2}};
      for (int c = 0; c < 3; ++c) {
        // At level index 3, 5 or 30 a comic screen takes the game screen's place once per profile
        // flag. LeaveToPlay has already handed the level over, so only the next screen changes.
        if (g_profile.current == comics[c].current && !g_profile.comicsSeen[c]) {
          g_profile.comicsSeen[c] = 1;
          next = comics[c].screen;
        }
      }
      SwitchTo(next, TRANSITION_WOBBLE);
      return true;
    }
    default:
      return false;
  }
}

// Records the choice and hands it over; the screen itself changes later, in StepState. An index
// outside the list, including -1 from CurrentIndex, changes nothing.
void cMap::LeaveToPlay(int index) {
  if (index < 0 || index >= static_cast<int>(levels.size())) return;  // no list: nothing to play
  g_profile.current = index;
  state = MAP_TOGAME;
  const LevelEntry& e = levels[static_cast<size_t>(index)];
  if (s_handoff) s_handoff(e.mode, e.name, e.file);
}

void cMap::SwitchTo(int next, int transitionKind) {
  // Captured before the bubble is hidden and the screens change, so the transition starts from the
  // map as the player last saw it.
  if (auto* app = dynamic_cast<CApp*>(m_owner)) app->CaptureScreen();
  selectedLevel = -1;
  dialog->Hide();
  if (m_owner) {
    m_owner->ShowScreen(next, true);
    m_owner->HideScreen(m_id);
  }
  if (g_transition) g_transition->Start(transitionKind, 1.0f, 0.0f, 0.0f, 0);
}

void cMap::OpenWindow(int id) {
  auto* w = g_guiMgr ? dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id)) : nullptr;
  if (w) w->StartTransition(kGuiOpenX, kGuiOpenY, GUI_TRANSITION_BOUNCE, 6.0f, 1.0f);
}

void cMap::CloseWindow(int id) {
  auto* w = g_guiMgr ? dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id)) : nullptr;
  if (w) w->StartTransition(kGuiOpenX, kGuiOpenY, GUI_TRANSITION_GROW_VANISH, 6.0f, 1.0f);
}

// A missing window also gives 0, so leaving for the menu does not wait for a window that is not
// there.
int cMap::WindowKind(int id) {
  auto* w = g_guiMgr ? dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id)) : nullptr;
  return w ? w->kind : 0;
}

void cMap::OpenAchievements() {
  if (achievements) {
    achievements->SetLevels(g_profile.achievements);
    achievements->Open();
  }
  // Set even without a panel: the next StepState then returns to MAP_ACTIVE, and the script step
  // waiting behind the panel can go on.
  state = MAP_ACHIEVEMENTS;
}

// Clears progress and score only. The comic flags, the achievements, the hint flag and the
// timeless choice stay, so comics already seen are not shown again.
void cMap::NewGame() {
  std::fill(std::begin(g_profile.cups), std::end(g_profile.cups), 0);
  g_profile.reached = 0;
  g_profile.totalScore = 0;
  g_profile.current = 0;
  g_profile.playState = PLAY_NONE;
}

void cMap::SetHoverLabel(const char* text, int x, int y) {
  std::snprintf(hoverText, sizeof hoverText, "%s", text ? text : "");
  hoverX = x;
  hoverY = y;
}

// Only stores the pick; ScriptOther takes it up in its last steps. Clicks are dropped while a
// bubble is open or the map is not active.
void cMap::SelectLevel(int levelIndex) {
  if (state == MAP_ACTIVE && dialog->state == 0) selectedLevel = levelIndex;
}

bool cMap::Render() {
  // Cleared before the scene is drawn, so a label appears only if SetHoverLabel is called during
  // this same Render.
  hoverX = -1;
  if (g_aquarium) g_aquarium->Render();
  dialog->Render(1.0f);
  bar->Render();
  if (g_guiMgr) g_guiMgr->Render();
  if (achievements) achievements->Render();
  vornBitmapFont* font = hoverX != -1 && g_resMgr ? g_resMgr->GetFont("font4") : nullptr;
  if (font) {
    font->scale = 0.7f;
    // The font is shared: another screen may have left it transparent.
    font->SetColor(0xFFFFFFFFu);
    font->DrawText(static_cast<float>(hoverX), static_cast<float>(hoverY), VORN_ALIGN_LEFT, hoverText);
  }
  return false;
}
