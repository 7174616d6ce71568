// Carrying an emitter to a new place, the same for particle systems and
// particle effects.
#pragma once

#include "engine/util/geometry.h"

// With moveParticles the live particles and the previous emitter position
// shift by the move, so the cloud goes along rigidly and nothing is born
// along the jump. Without it the previous position stays where the emitter
// was (or, while stopped, becomes (x, y)), so the next update's births spread
// along the jump. The caller then places the emitter itself.
template <class Particle>
void vornCarryEmitter(float x, float y, bool moveParticles, bool stopped, const vornVec2& position,
                      vornVec2* previousPosition, Particle* particles, int count) {
  if (moveParticles) {
    const float dx = x - position.x;
    const float dy = y - position.y;
    for (int i = 0; i < count; ++i) {
      particles[i].position.x += dx;
      particles[i].position.y += dy;
    }
    previousPosition->x += dx;
    previousPosition->y += dy;
  } else {
    *previousPosition = stopped ? vornVec2(x, y) : position;
  }
}
