#include "game/screens/c_exit.h"

#include "game/app/shared_layers.h"

bool cExit::Update(float dt) {
  // A GUI window still closing keeps moving until the end.
  UpdateGuiWindowSet(dt);
  return !TransitionRunning();
}

bool cExit::Render() {
  m_engine->ClearBuffers(kBackdrop, true, false, false);
  return false;
}
