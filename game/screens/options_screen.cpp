/*
 * Turns the options controls into engine settings and fields of g_profile. Showing the window
 * loads both sliders and the full-screen button from the profile, and each Update then handles the
 * control id the GUI manager reports. A volume change only raises m_unsaved, and SaveIfChanged
 * writes it once no slider is held, on OK or on hide; the full-screen switch is written at once.
 */
#include "game/screens/options_screen.h"

#include "engine/app/vorn_engine.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_window.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/profile/profile_files.h"
#include "game/screens/main_menu.h"

namespace {

constexpr int kSound = 4104;
constexpr int kMusic = 4105;
constexpr int kFullScreen = 4106;
constexpr int kOk = 4107;

template <typename T>
T* Find(int id) {
  // Null without a GUI manager, for an unknown id or for a widget of another type, so callers test
  // the result.
  return g_guiMgr ? dynamic_cast<T*>(g_guiMgr->FindWidget(id)) : nullptr;
}

}  // namespace

void cjOptions::OnShow() {
  m_engine->PlayStreamOnce("options.ogg", g_profile.soundVolume);
  if (auto* w = Find<GUIWindow>(GUI_OPTIONS)) {
    w->ResetAt(kGuiOpenX, 900.0f);
    w->StartTransition(kGuiOpenX, kGuiOpenY, GUI_TRANSITION_BOUNCE, 0.4f, 0.4f);
  }
  if (auto* s = Find<GUISlider>(kMusic)) s->SetValue(g_profile.musicVolume);
  if (auto* s = Find<GUISlider>(kSound)) s->SetValue(g_profile.soundVolume);
  if (auto* b = Find<GUIButton>(kFullScreen)) b->SetDown(g_profile.fullscreen != 0);
  m_unsaved = false;
}

void cjOptions::SaveIfChanged() {
  if (!m_unsaved) return;
  // Cleared before the write, so a later call with no new change writes nothing.
  m_unsaved = false;
  SaveUserData();
}

bool cjOptions::Update(float dt) {
  if (cMainMenu* menu = MainMenuScreen()) menu->UpdateBackground(dt);
  const int id = g_guiMgr ? g_guiMgr->Update(dt) : 0;
  switch (id) {
    case kSound:
      if (auto* s = Find<GUISlider>(kSound)) {
        // A slider reading of 0.50 is applied and stored as 0.52.
        const float v = s->GetValue() + kVolumeLift;
        m_engine->SetSampleMasterVolume(v);
        g_profile.soundVolume = v;
        m_unsaved = true;
      }
      break;
    case kMusic:
      if (auto* s = Find<GUISlider>(kMusic)) {
        const float v = s->GetValue() + kVolumeLift;
        m_engine->SetStreamMasterVolume(v);
        g_profile.musicVolume = v;
        m_unsaved = true;
      }
      break;
    case kFullScreen:
      if (auto* b = Find<GUIButton>(kFullScreen)) {
        const bool d = b->IsDown();
        m_engine->SetState(VORN_FULLSCREEN, d);
        g_profile.fullscreen = d;
        SaveUserData();
      }
      break;
    case kOk:
      SaveIfChanged();
      if (m_owner) m_owner->HideScreen(m_id);
      return false;
    default:
      break;
  }
  // The drag is over once neither slider holds the mouse.
  const auto* sound = Find<GUISlider>(kSound);
  const auto* music = Find<GUISlider>(kMusic);
  // Also runs in frames where no control was activated, so the end of a drag needs no id of its
  // own. A missing slider counts as not held.
  if (!(sound && sound->dragging) && !(music && music->dragging)) SaveIfChanged();
  return false;
}

void cjOptions::OnHide() {
  SaveIfChanged();
  if (auto* w = Find<GUIWindow>(GUI_OPTIONS)) w->StartTransition(kGuiOpenX, kGuiOpenY, GUI_TRANSITION_GROW_VANISH, 6.0f, 1.0f);
}
