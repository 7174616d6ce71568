#include "game/app/shared_layers.h"

#include "engine/gui/gui_manager.h"
#include "game/app/app_globals.h"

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

void UpdateGuiWindowSet(float dt) {
  if (g_guiMgr) g_guiMgr->Update(dt);
}

// The game screen (cjGame).
bool GameScreenPlaying(vornWidget*) { return false; }
void ConfirmGameExit(vornWidget*) {}
