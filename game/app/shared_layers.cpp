#include "game/app/shared_layers.h"

#include "game/app/app_globals.h"
#include "game/scene/aquarium.h"

// The transition layer (cTransition).
void CreateTransitionLayer() {}
void DeleteTransitionLayer() {}
void UpdateTransitionLayer(float) {}
void RenderTransitionLayer() {}
bool BeginTransitionCapture() { return false; }
void EndTransitionCapture() {}
bool TransitionRunning() { return false; }

// The one aquarium scene: lives until the process ends.
void CreateAquarium() {
  g_aquarium = new cAquarium;
}

// The game screen (cjGame).
bool GameScreenPlaying(vornWidget*) { return false; }
void ConfirmGameExit(vornWidget*) {}
