#include "game/app/shared_layers.h"

#include "game/app/app_globals.h"

// The transition layer (cTransition).
void CreateTransitionLayer() {}
void DeleteTransitionLayer() {}
void UpdateTransitionLayer(float) {}
void RenderTransitionLayer() {}
bool BeginTransitionCapture() { return false; }
void EndTransitionCapture() {}
bool TransitionRunning() { return false; }
void ArmTransitionCapture() {}

// The one aquarium scene (cAquarium).
void CreateAquarium() {}

// The game screen (cjGame).
bool GameScreenPlaying(vornWidget*) { return false; }
void ConfirmGameExit(vornWidget*) {}
