/*
 * Runs the main menu's oyster as a small state machine: a one-second wait, the opening animation
 * with its sound, the open menu and, on request, the closing animation. Update advances the state
 * and sends the GUI window in or out when the shell shows kWindowFrame, with WindowMayMove as the
 * test for both directions. A chosen line leaves the state alone and shows up in m_result. Closing
 * starts from outside through SetState, and states 6 and 7 hold until the state is set again.
 */
#include "game/scene/menu_oyster.h"

#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"

namespace {

// The shell frame at which the menu window arrives (opening) and leaves
// (closing).
constexpr int kWindowFrame = 9;
// The window waits this far above its open place, off the screen.
constexpr float kParkedAbove = 1024.0f;

struct MenuLine {
  int id;
  float y;
  const char* normal;
  const char* hover;
};

}  // namespace

OysterObj::OysterObj()
    : AquaObj(AQUA_MENU_OYSTER),
      m_y(ProjectDepth(0.0f, 600.0f)),
      m_animation(g_resMgr ? g_resMgr->GetVAF("oyster") : nullptr),
      m_picture(g_resMgr ? g_resMgr->GetSprite("oyster") : nullptr),
      m_gui(new vornGUIManager()) {
  if (m_animation) m_animation->SetFrame(0);
  // The window is made in its parked place, 1024 above the y that state 3 later moves it to. m_x
  // and m_y can be used here because members are initialised before the constructor body runs.
  auto* window = new GUIWindow(OYSTER_WINDOW, m_x + 5.0f, m_y - 120.0f - kParkedAbove, 139.0f, 243.0f);
  m_gui->AddWidget(window);
  if (!g_resMgr) return;
  if (vornSprite* plaque = g_resMgr->GetSprite("gui_menu")) m_gui->AddWidget(new GUIImage(0, window, 70.0f, 121.0f, plaque, 1.0f));
  // A line whose picture is missing is left out rather than drawn from nothing.
  const MenuLine lines[] = {
      {4097, 30.0f, "gui_menu_game1", "gui_menu_game2"},
      {4098, 65.0f, "gui_menu_options1", "gui_menu_options2"},
      {4099, 98.0f, "gui_menu_profile1", "gui_menu_profile2"},
      {4100, 134.0f, "gui_menu_about1", "gui_menu_about2"},
      {4101, 165.0f, "gui_menu_help1", "gui_menu_help2"},
      {4102, 206.0f, "gui_menu_exit1", "gui_menu_exit2"},
  };
  for (const MenuLine& l : lines) {
    vornSprite* normal = g_resMgr->GetSprite(l.normal);
    if (!normal) continue;
    m_gui->AddWidget(new GUIButton(l.id, window, 67.0f, l.y, normal, g_resMgr->GetSprite(l.hover), nullptr, 0, 0,
                                   false, -1));
  }
}

OysterObj::~OysterObj() { delete m_gui; }

bool OysterObj::WindowMayMove() {
  auto* window = static_cast<GUIWindow*>(m_gui->FindWidget(OYSTER_WINDOW));
  // The kind test keeps a running transition from being started again while the animation still
  // shows this frame. A true result also means that window is not null, which Update relies on.
  return m_animation && window && m_animation->currentFrame == kWindowFrame && window->kind == GUI_TRANSITION_NONE;
}

void OysterObj::Update(float dt, AquaList&) {
  if (m_animation) m_animation->Update(dt);
  // Taken before the switch, so the result trails the state: the update that goes from 2 to 3
  // reports 2.
  m_result = m_state;
  auto* window = static_cast<GUIWindow*>(m_gui->FindWidget(OYSTER_WINDOW));
  const bool playing = m_animation && m_animation->playing;
  switch (m_state) {
    case 1:
      m_timer += dt;
      if (m_timer > 1.0f) {
        m_state = 2;
        m_timer = 0.0f;
      }
      break;
    case 2:
      m_state = 3;
      if (m_animation) {
        m_animation->Play();
        m_animation->SetMode(0);
      }
      if (m_engine) m_engine->PlayStreamOnce("ls_splash.ogg", g_profile.soundVolume);
      break;
    case 3:
      if (WindowMayMove()) window->StartTransition(m_x + 5.0f, m_y - 120.0f, GUI_TRANSITION_FADE_JUMP, 2.0f, 100.0f);
      if (!playing) m_state = 6;
      UpdateGui(dt);
      break;
    case 4:
      m_state = 5;
      if (m_animation) {
        m_animation->Play();
        m_animation->SetMode(VORN_ANIM_REV);
      }
      break;
    case 5:
      UpdateGui(dt);
      if (WindowMayMove())
        window->StartTransition(m_x + 5.0f, m_y - 120.0f - kParkedAbove, GUI_TRANSITION_FADE_JUMP, 2.0f, 2.0f);
      if (!playing) m_state = 7;
      break;
    case 6: {
      const int id = UpdateGui(dt);
      // Buttons and results run in the same order, so 4099 gives 8 + (4099 - 4097) = 10,
      // OYSTER_PROFILES. The value lasts for one update, since m_result is set from m_state again
      // at the next.
      if (id >= OYSTER_BUTTON_PLAY && id <= OYSTER_BUTTON_EXIT) m_result = OYSTER_PLAY + (id - OYSTER_BUTTON_PLAY);
      break;
    }
    default: break;  // 0 holds still; 7 stays closed
  }
}

// States 3, 5 and 6 come through here, so the window is neither moved nor drawn during the first
// wait.
int OysterObj::UpdateGui(float dt) {
  const int id = m_gui->Update(dt);
  m_guiPlaced = true;
  return id;
}

void OysterObj::Render() {
  // Off for the rest of the frame: the menu is drawn over whatever follows.
  if (m_engine) m_engine->SetDepthTest(false);
  if (m_picture) m_picture->Draw(m_x - 148.0f, m_y - 55.0f);
  if (m_animation) m_animation->Draw(m_x, m_y);
  if (m_guiPlaced) m_gui->Render();
}

vornVec3& OysterObj::GetPosition(vornVec3& out) {
  out = vornVec3(m_x, m_y, m_depth);
  return out;
}

vornVec3& OysterObj::GetBounds(vornVec3& out) {
  // With m_x at 512 the first two values are 390 and 634, the left and right edges.
  out = vornVec3(m_x - 122.0f, m_x + 122.0f, 259.0f);
  return out;
}
