#include "game/screens/c_exit.h"

#include "engine/gui/gui_manager.h"
#include "game/app/app_globals.h"
#include "game/app/shared_layers.h"

bool cExit::Update(float dt) {
  // A GUI window still closing keeps moving until the end.
  if (g_guiMgr) g_guiMgr->Update(dt);
  return !TransitionRunning();
}

bool cExit::Render() {
  m_engine->ClearBuffers(kBackdrop, true, false, false);
  return false;
}
