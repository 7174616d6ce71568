/*
 * Passes show, update and draw on to the shared g_aquarium, and does nothing for NO_SCENE or while
 * there is no aquarium.
 */
#include "game/screens/placeholder_screen.h"

#include <cstring>

#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"

void cPlaceholderScreen::OnShow() {
  if (m_source == NO_SCENE || !g_aquarium) return;
  if (m_source == NAMED_SCENE) {
    g_aquarium->Load(m_sceneName);
    return;
  }
  // The level's scene name as the profile keeps it, terminated here whatever
  // the record holds.
  char scene[sizeof g_profile.scene];
  std::memcpy(scene, g_profile.scene, sizeof scene);
  scene[sizeof scene - 1] = '\0';
  // An empty scene name clears the aquarium, so the scene of an earlier screen does not stay in
  // it.
  if (scene[0])
    g_aquarium->Load(scene);
  else
    g_aquarium->Clear();
}

bool cPlaceholderScreen::Update(float dt) {
  if (m_source != NO_SCENE && g_aquarium) g_aquarium->Update(dt);
  return false;
}

bool cPlaceholderScreen::Render() {
  if (m_source != NO_SCENE && g_aquarium) g_aquarium->Render();
  return false;
}
