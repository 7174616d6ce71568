#include "game/app/shared_layers.h"

#include "game/app/app_globals.h"

#if __has_include("engine/gui/gui_manager.h")
#include "engine/gui/gui_manager.h"
#define NEREON_HAS_GUI_MGR 1
#endif

// The transition layer (cTransition).
void CreateTransitionLayer() {}
void DeleteTransitionLayer() {}
void UpdateTransitionLayer(float) {}
void RenderTransitionLayer() {}
bool BeginTransitionCapture() { return false; }
void EndTransitionCapture() {}
bool TransitionRunning() { return false; }

// The one aquarium scene (cAquarium).
void CreateAquarium() {}

void UpdateGuiWindowSet([[maybe_unused]] float dt) {
#ifdef NEREON_HAS_GUI_MGR
  if (g_guiMgr) g_guiMgr->Update(dt);
#endif
}

// The game screen (cjGame).
bool GameScreenPlaying(vornWidget*) { return false; }
void ConfirmGameExit(vornWidget*) {}
