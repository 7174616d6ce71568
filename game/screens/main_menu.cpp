/*
 * Runs the main menu by polling: on each frame Update moves the scene and the bubble, reads the
 * oyster's result and the activated widget, and steps a small state machine. START sends a player
 * without a profile to the profile screen, MENU acts on the oyster's choices and lets the heroine
 * wander, PLAY and EXIT wait for the oyster before Leave changes screens. The scene objects belong
 * to the shared aquarium and are looked up when needed, while the title and the bubble are owned
 * here.
 */
#include "game/screens/main_menu.h"

#include <cmath>
#include <cstring>

#include "engine/draw/sprite.h"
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
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/heroine.h"
#include "game/scene/menu_oyster.h"

// Values are x, height and depth. Point 0 is where the heroine swims when the menu opens; the
// wandering afterwards loops through points 1 to 7.
const MenuPoint g_menuPoints[kMenuPointCount] = {
    {850, 0, 400}, {650, 0, 450}, {850, 0, 370}, {750, 0, 200},
    {850, 0, 400}, {700, 0, 500}, {750, 0, 400}, {750, 0, 400},
};

namespace {

constexpr uint32_t kWanderMs = 3000;
constexpr float kWelcomeAbove = 330.0f;
// A bubble pointing from higher up opens below its point instead.
constexpr float kHighestBubblePoint = 300.0f;
constexpr MenuPoint kOffStage{1300, 0, 300};
constexpr int kExitYes = 4112;
constexpr int kExitNo = 4113;

bool Expired(const vornTickTimer& t) { return vornTickCount() - t.start > t.period; }

GUIWindow* ExitWindow() {
  return g_guiMgr ? dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(GUI_EXIT)) : nullptr;
}

void SwimTo(const MenuPoint& p) {
  if (LorvaneObj* h = cMainMenu::Heroine()) h->SwimTo(p.x, p.height, p.depth);
}

void SetOyster(int32_t s) {
  if (OysterObj* o = cMainMenu::Oyster()) o->SetState(s);
}

}  // namespace

bool HasCurrentProfile() {
  if (g_saveTable.currentSlot < 0 || g_saveTable.currentSlot >= kProfileSlots) return false;
  if (g_profile.name[0] == '\0') return false;
  const char* empty = g_resMgr ? g_resMgr->GetText("Emptily") : "";
  return std::strcmp(g_profile.name, empty) != 0;
}

void FormatWelcome(char* out, int outSize, const char* format, const char* name) {
  if (!out || outSize <= 0) return;
  int n = 0;
  bool named = false;
  // Drops characters once outSize - 1 are written, which keeps a place for the terminator. With
  // outSize 4, "abcdef" becomes "abc".
  auto put = [&](char c) {
    if (n < outSize - 1) out[n++] = c;
  };
  for (const char* p = format ? format : ""; *p; ++p) {
    // Tested before "%s", so that "%%s" prints "%s" and not the name. "Hi %s, 100%%" with the name
    // Ann gives "Hi Ann, 100%".
    if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !named) {
      for (const char* q = name ? name : ""; *q; ++q) put(*q);
      named = true;
      ++p;
    } else {
      put(*p);
    }
  }
  out[n] = '\0';
}

cLogoName::cLogoName() { sprite = g_resMgr ? g_resMgr->GetSprite("ls_logo") : nullptr; }

// The title shrinks faster and faster, because the step grows with phase; it gets from 1.0 to the
// floor of 0.9 in about 0.6 seconds.
void cLogoName::Update(float dt) {
  phase += 3.0f * dt;
  scale = std::fmax(scale - phase * dt * 0.2f, 0.9f);
}

void cLogoName::Render() {
  if (!sprite) return;
  // Size and tilt swing by 0.01 a quarter cycle apart, which makes the title bob instead of merely
  // pulsing.
  const float s = 0.01f * std::cos(phase) + scale;
  sprite->DrawTransformed(x, y, 0.01f * std::sin(phase), s, s);
}

cMainMenu::cMainMenu() : dialog(new Dialog) {}

// No screen is hidden at shutdown, so what OnHide frees is freed here too.
cMainMenu::~cMainMenu() {
  delete logo;
  delete dialog;
}

LorvaneObj* cMainMenu::Heroine() {
  return g_aquarium ? dynamic_cast<LorvaneObj*>(g_aquarium->FindByType(AQUA_HEROINE)) : nullptr;
}

OysterObj* cMainMenu::Oyster() {
  return g_aquarium ? dynamic_cast<OysterObj*>(g_aquarium->FindByType(AQUA_MENU_OYSTER)) : nullptr;
}

void cMainMenu::OnShow() {
  if (g_aquarium) g_aquarium->Load("mainmenu");
  g_showCursor = true;
  if (g_musicMgr) g_musicMgr->Play("menu", true, 6.0f);
  // A new title starts again at full size; deleting first covers a second show with no hide
  // between.
  delete logo;
  logo = new cLogoName;
  point = 0;
  if (LorvaneObj* h = Heroine()) {
    h->SetPosition(512.0f, 0.0f, 700.0f);
    SwimTo(g_menuPoints[0]);
  }
  timer.Restart(2000);
  state = MAINMENU_START;
}

void cMainMenu::OnHide() {
  delete logo;
  logo = nullptr;
  if (g_musicMgr) g_musicMgr->Stop("menu", 6.0f);
}

// The title stands still during a transition, so its opening shrink is not used up before the
// player can see it.
void cMainMenu::UpdateBackground(float dt) {
  if (g_aquarium) g_aquarium->Update(dt);
  if (logo && !TransitionRunning()) logo->Update(dt);
}

// The capture must come first, while the menu is still on screen, because the transition started
// at the end uses that picture.
void cMainMenu::Leave(int next) {
  if (g_app) static_cast<CApp*>(g_app)->CaptureScreen();
  if (m_owner) {
    m_owner->ShowScreen(next, true);
    m_owner->HideScreen(m_id);
  }
  if (g_transition) g_transition->Start(TRANSITION_BUBBLES, 1.0f, 0.0f, 0.0f, 0.0f);
}

bool cMainMenu::Update(float dt) {
  UpdateBackground(dt);
  dialog->Update(dt);

  LorvaneObj* heroine = Heroine();
  // The greeting waits until the heroine has arrived, since the bubble is placed from her target
  // point and not from where she is.
  if (!welcomeDone && dialog->state == 0 && heroine && !heroine->IsFarFromTarget()) {
    if (!HasCurrentProfile()) {
      // Without a profile there is nobody to greet by name; the flag is set all the same, because
      // the wandering below waits for it.
      welcomeDone = true;
    } else {
      const char* format = g_resMgr ? g_resMgr->GetText("MainMenu_Welcome") : "";
      FormatWelcome(text, kTextSize, format, g_profile.name);
      const MenuPoint& p = g_menuPoints[point];
      // A projected row of 700 puts the bubble's point at 370; a row of 600 would give 270 and is
      // held at 300.
      const float row = ProjectDepth(0.0f, p.depth);
      // High enough that the bubble ends above the oyster's menu window and
      // leaves the heroine's face free, its tail pointing down at her.
      dialog->Show(p.x + 70.0f, std::fmax(row - kWelcomeAbove, kHighestBubblePoint), DIALOG_OK, 0.7f, 0.7f, text);
    }
  }
  if (dialog->state != 0 && dialog->GetResult() == 1) {
    // Set together with the fade, or the greeting would open again as soon as the dialog state
    // returns to 0.
    welcomeDone = true;
    dialog->FadeOut();
  }

  OysterObj* oyster = Oyster();
  // Read once for the whole frame, so a SetOyster call below cannot change which case is taken.
  const int32_t result = oyster ? oyster->GetResult() : 0;
  switch (state) {
    case MAINMENU_START:
      if (TransitionRunning()) break;
      if (!HasCurrentProfile() && m_owner) m_owner->ShowScreen(SCREEN_PROFILES2, true);
      state = MAINMENU_MENU;
      break;
    case MAINMENU_MENU:
      // Play and exit change the state here and leave later; the other choices open a screen over
      // the menu and stay in MAINMENU_MENU. Any choice also ends the greeting.
      if (result >= OYSTER_PLAY && result <= OYSTER_EXIT && !TransitionRunning()) {
        dialog->Hide();
        welcomeDone = true;
        switch (result) {
          case OYSTER_PLAY:
            SetOyster(4);
            SwimTo(kOffStage);
            state = MAINMENU_PLAY;
            break;
          case OYSTER_OPTIONS:
            if (m_owner) m_owner->ShowScreen(SCREEN_OPTIONS, true);
            break;
          case OYSTER_PROFILES:
            if (m_owner) m_owner->ShowScreen(SCREEN_PROFILES, true);
            break;
          case OYSTER_ABOUT:
            if (g_musicMgr) g_musicMgr->Stop("menu", 6.0f);
            if (m_owner) m_owner->ShowScreen(SCREEN_ABOUT, true);
            break;
          case OYSTER_HELP:
            if (g_musicMgr) g_musicMgr->Stop("menu", 6.0f);
            if (m_owner) m_owner->ShowScreen(SCREEN_MMHELP, true);
            break;
          case OYSTER_EXIT:
            if (GUIWindow* w = ExitWindow()) w->StartTransition(512.0f, 500.0f, GUI_TRANSITION_BOUNCE, 6.0f, 1.0f);
            SetOyster(0);
            state = MAINMENU_EXIT;
            break;
        }
      }
      // The state is tested again because a choice above may just have changed it; a wander step
      // would then overwrite the heroine's swim to kOffStage.
      if (state == MAINMENU_MENU && welcomeDone && Expired(timer) && heroine && !heroine->IsFarFromTarget()) {
        timer.Restart(kWanderMs);
        // After point 7 the walk returns to 1, not 0.
        point = point + 1 < kMenuPointCount ? point + 1 : 1;
        SwimTo(g_menuPoints[point]);
      }
      break;
    case MAINMENU_PLAY:
      if (result == 7 && !TransitionRunning()) {
        // The intro plays only for a profile still at level index 0 that has not seen it.
        Leave(g_profile.current != 0 || g_profile.introSeen ? SCREEN_MAP : SCREEN_INTRO);
      }
      break;
    case MAINMENU_EXIT:
      if (result == 7 && !TransitionRunning()) Leave(SCREEN_EXIT);
      break;
    default:
      break;
  }

  const int id = g_guiMgr ? g_guiMgr->Update(dt) : 0;
  // The state test ignores these ids outside the exit dialogue. Yes keeps MAINMENU_EXIT, whose
  // case above leaves once the oyster reports 7; No returns to the menu.
  if (state == MAINMENU_EXIT && (id == kExitYes || id == kExitNo)) {
    if (GUIWindow* w = ExitWindow()) w->StartTransition(512.0f, 450.0f, GUI_TRANSITION_GROW_VANISH, 6.0f, 1.0f);
    if (id == kExitYes) {
      SetOyster(4);
      SwimTo(kOffStage);
    } else {
      SetOyster(6);
      state = MAINMENU_MENU;
    }
  }
  return false;
}

bool cMainMenu::Render() {
  if (g_aquarium) g_aquarium->Render();
  dialog->Render(1.0f);
  if (g_guiMgr) g_guiMgr->Render();
  if (logo) logo->Render();
  return false;
}

cMainMenu* MainMenuScreen() { return g_app ? dynamic_cast<cMainMenu*>(g_app->FindScreen(SCREEN_MAINMENU)) : nullptr; }
