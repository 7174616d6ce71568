/*
 * Drives the profile windows from the control id the GUI manager returns each frame, closing one
 * window as the next opens. Both screens work on the shared g_profile, which holds one slot at a
 * time, and on g_saveTable.currentSlot, so a changed profile has to be saved before another slot
 * is loaded over it. A typed name is checked, copied into g_profile and written by a later save.
 * Once a profile is accepted, its volumes and full-screen setting go to the engine.
 */
#include "game/screens/profiles_screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/app/vorn_engine.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/profile/profile_files.h"
#include "game/screens/main_menu.h"

namespace {

// Slot 3 has toggle 4119 and label 4129. With ten slots the toggles end right below the labels and
// the labels right below kCreate, so an eleventh slot would need new ids.
constexpr int kSlotToggle = 4116;  // + slot
constexpr int kSlotLabel = 4126;   // + slot
constexpr int kCreate = 4136;
constexpr int kDelete = 4137;
constexpr int kDeleteYes = 4139;
constexpr int kDeleteNo = 4140;
constexpr int kOk = 4141;
constexpr int kNameEntry = 4143;
constexpr int kNameOk = 4144;
constexpr int kBadNameOk = 4146;

template <typename T>
T* Find(int id) {
  return g_guiMgr ? dynamic_cast<T*>(g_guiMgr->FindWidget(id)) : nullptr;
}

void Open(int window) {
  if (auto* w = Find<GUIWindow>(window))
    w->StartTransition(kGuiProfilesOpenX, kGuiOpenY, GUI_TRANSITION_BOUNCE, 0.4f, 0.4f);
}

void Close(int window) {
  if (auto* w = Find<GUIWindow>(window))
    w->StartTransition(kGuiProfilesOpenX, kGuiOpenY, GUI_TRANSITION_GROW_VANISH, 6.0f, 1.0f);
}

// Guards the widget ids built from currentSlot, and tells cjProfiles2 whether it has to look for a
// slot.
bool CurrentSlotValid() { return g_saveTable.currentSlot >= 0 && g_saveTable.currentSlot < kProfileSlots; }

void ApplyProfileSettings(c_VORN* engine) {
  engine->SetState(VORN_FULLSCREEN, g_profile.fullscreen);
  engine->SetStreamMasterVolume(g_profile.musicVolume);
  engine->SetSampleMasterVolume(g_profile.soundVolume);
}

const char* EntryText() {
  auto* e = Find<GUIEdit>(kNameEntry);
  return e ? e->GetText() : "";
}

void SetName(const char* name) {
  CopyName(g_profile.name, sizeof g_profile.name, name);
}

}  // namespace

bool IsEmptyProfileName(const char* name) {
  // Null and empty names are settled before the empty-slot text is fetched; without a resource
  // manager they are the only empty ones.
  if (!name || name[0] == '\0') return true;
  const char* empty = g_resMgr ? g_resMgr->GetText("Emptily") : "";
  return std::strcmp(name, empty) == 0;
}

int FreeProfileSlot() {
  const char* folder = GetProfileFolder();
  for (int slot = 0; slot < kProfileSlots; ++slot) {
    char path[4096];
    const int n = std::snprintf(path, sizeof path, "%sUser_%i.dat", folder ? folder : "", slot);
    // A path that was cut off would name another file, so the search ends here with slot 0 as the
    // answer.
    if (n <= 0 || n >= static_cast<int>(sizeof path)) break;
    // F_OK asks only whether the file exists, so a file that is there but cannot be read still
    // keeps its slot taken.
    if (access(path, F_OK) != 0) return slot;
  }
  return 0;
}

// The profile screen.

void cjProfiles::RefreshLabels() {
  // Each name is read by loading its slot into g_profile, which is overwritten once per slot
  // before the current one is loaded back. Callers save first, or unsaved changes are lost.
  for (int slot = 0; slot < kProfileSlots; ++slot) {
    LoadUserProfile(slot);
    if (auto* label = Find<GUIText2>(kSlotLabel + slot)) label->SetText(g_profile.name);
  }
  LoadUserProfile(g_saveTable.currentSlot);
}

void cjProfiles::OnShow() {
  SaveUserData();
  m_engine->PlayStreamOnce("options.ogg", g_profile.soundVolume);
  Open(GUI_PROFILES);
  for (int slot = 0; slot < kProfileSlots; ++slot) {
    if (auto* t = Find<GUIButton>(kSlotToggle + slot)) t->SetDown(slot == g_saveTable.currentSlot);
  }
  // Reloading every slot replaces g_profile, so a name typed but not yet
  // written would be lost: it was written above.
  RefreshLabels();
}

// The first save runs while currentSlot still names the old slot, the second after the new one is
// loaded, so g_profile and currentSlot belong together at both. The toggles have to follow the
// choice because CheckName reads them.
void cjProfiles::ChooseSlot(int slot) {
  for (int k = 0; k < kProfileSlots; ++k) {
    if (auto* t = Find<GUIButton>(kSlotToggle + k)) t->SetDown(k == slot);
  }
  SaveUserData();
  g_saveTable.currentSlot = slot;
  LoadUserProfile(slot);
  SaveUserData();
}

// Compares with the names on the labels, not with the files, so the labels must be up to date;
// RefreshLabels and the accepted-name step see to that.
NameCheck cjProfiles::CheckName(const char* name) {
  if (IsEmptyProfileName(name)) return NAME_IGNORED;
  // A name of exactly kNameSize characters is already too long, as the terminator needs a byte of
  // the field.
  if (std::strlen(name) >= static_cast<size_t>(kNameSize)) return NAME_TOO_LONG;
  for (int slot = 0; slot < kProfileSlots; ++slot) {
    auto* t = Find<GUIButton>(kSlotToggle + slot);
    // The slot whose toggle is down is the one being named, so its own label is no duplicate.
    if (t && t->IsDown()) continue;
    auto* label = Find<GUIText2>(kSlotLabel + slot);
    if (label && std::strcmp(label->GetText(), name) == 0) return NAME_DUPLICATE;
  }
  return NAME_OK;
}

bool cjProfiles::Update(float dt) {
  if (cMainMenu* menu = MainMenuScreen()) menu->UpdateBackground(dt);
  const int id = g_guiMgr ? g_guiMgr->Update(dt) : 0;
  if (id >= kSlotToggle && id < kSlotToggle + kProfileSlots) {
    ChooseSlot(id - kSlotToggle);
    return false;
  }
  switch (id) {
    case kCreate:
      // Create works only on an empty slot, while delete and OK need a named one.
      if (!IsEmptyProfileName(g_profile.name)) break;
      if (CurrentSlotValid()) {
        // Pressed down again so that CheckName leaves out this slot and no other.
        if (auto* t = Find<GUIButton>(kSlotToggle + g_saveTable.currentSlot)) t->SetDown(true);
      }
      if (auto* e = Find<GUIEdit>(kNameEntry)) e->SetText("");
      Open(GUI_NAME);
      Close(GUI_PROFILES);
      break;
    case kDelete:
      if (IsEmptyProfileName(g_profile.name)) break;
      Open(GUI_DELETE);
      Close(GUI_PROFILES);
      break;
    case kDeleteYes:
      ResetUserProfile();
      // Saved before the labels are rebuilt, since RefreshLabels reloads every slot and would
      // replace the reset profile in g_profile.
      SaveUserData();
      RefreshLabels();
      Open(GUI_PROFILES);
      Close(GUI_DELETE);
      break;
    case kDeleteNo:
      Open(GUI_PROFILES);
      Close(GUI_DELETE);
      break;
    case kOk:
      if (IsEmptyProfileName(g_profile.name)) break;
      SaveUserData();
      if (m_owner) m_owner->HideScreen(m_id);
      ApplyProfileSettings(m_engine);
      break;
    case kNameOk: {
      const char* name = EntryText();
      switch (CheckName(name)) {
        case NAME_IGNORED:
          // The entry window stays open; the other refusals switch to the bad-name window, whose
          // OK leads back to the entry.
          break;
        case NAME_TOO_LONG:
        case NAME_DUPLICATE:
          Close(GUI_NAME);
          Open(GUI_BADNAME);
          break;
        case NAME_OK:
          // The name is only in memory here and is written by the next save, in OnHide at the
          // latest.
          SetName(name);
          Close(GUI_NAME);
          Open(GUI_PROFILES);
          if (CurrentSlotValid()) {
            if (auto* label = Find<GUIText2>(kSlotLabel + g_saveTable.currentSlot)) label->SetText(g_profile.name);
          }
          break;
      }
      break;
    }
    case kBadNameOk:
      Open(GUI_NAME);
      Close(GUI_BADNAME);
      break;
    default:
      break;
  }
  return false;
}

void cjProfiles::OnHide() {
  SaveUserData();
  Close(GUI_PROFILES);
}

// The first-name screen.

void cjProfiles2::OnShow() {
  m_engine->PlayStreamOnce("options.ogg", g_profile.soundVolume);
  if (auto* e = Find<GUIEdit>(kNameEntry)) e->SetText("");
  Open(GUI_NAME);
}

bool cjProfiles2::Update(float dt) {
  if (cMainMenu* menu = MainMenuScreen()) menu->UpdateBackground(dt);
  if (!g_guiMgr || g_guiMgr->Update(dt) != kNameOk) return false;
  const char* name = EntryText();
  // A refused name brings no message: the entry window stays open until a usable one is confirmed.
  if (IsEmptyProfileName(name) || std::strlen(name) >= static_cast<size_t>(kNameSize)) return false;
  // A current slot left empty (its profile deleted) is taken again;
  // otherwise a slot without a file, so no saved profile is written over.
  if (!CurrentSlotValid()) g_saveTable.currentSlot = FreeProfileSlot();
  // Slot and name are both set before the save, which takes no arguments and finds them in the
  // shared globals.
  SetName(name);
  Close(GUI_NAME);
  SaveUserData();
  if (m_owner) m_owner->HideScreen(m_id);
  ApplyProfileSettings(m_engine);
  return false;
}

void cjProfiles2::OnHide() { SaveUserData(); }
