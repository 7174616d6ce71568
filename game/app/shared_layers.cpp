/*
 * Forwards plain function calls to the global transition object, creates the global aquarium and
 * reaches the game screen through its widget pointer. The transition calls test the global first,
 * so they do nothing before creation or after deletion.
 */
#include "game/app/shared_layers.h"

#include "game/app/app_globals.h"
#include "game/app/transition.h"
#include "game/scene/aquarium.h"
#include "game/screens/game_screen.h"

// The transition layer (cTransition).
void CreateTransitionLayer() {
  delete g_transition;
  g_transition = new cTransition;
}
void DeleteTransitionLayer() {
  delete g_transition;
  g_transition = nullptr;
}
void UpdateTransitionLayer(float dt) {
  if (g_transition) g_transition->Update(dt);
}
void RenderTransitionLayer() {
  if (g_transition) g_transition->Render();
}
bool BeginTransitionCapture() {
  if (!g_transition) return false;
  // BeginCapture refuses unless armed, so arming has to come first.
  g_transition->ArmCapture();
  return g_transition->BeginCapture();
}
void EndTransitionCapture() {
  if (g_transition) g_transition->EndCapture();
}
bool TransitionRunning() { return g_transition && g_transition->running; }
void ArmTransitionCapture() {
  if (g_transition) g_transition->ArmCapture();
}

// The one aquarium scene: lives until the process ends.
void CreateAquarium() {
  g_aquarium = new cAquarium;
}

// The game screen (cjGame).
bool GameScreenPlaying(vornWidget* gameScreen) { return IsGameScreenPlaying(gameScreen); }
void ConfirmGameExit(vornWidget* gameScreen) {
  // A null pointer or a widget of another class makes the cast null, and nothing is asked.
  if (auto* game = dynamic_cast<cjGame*>(gameScreen)) game->ConfirmExit();
}
