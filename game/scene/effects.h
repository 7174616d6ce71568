// Short-lived scene objects the game modes release: a jellyfish drifting
// away, a falling coin, a shell chip carried up by a bubble, a hidden pearl
// waiting for the heroine, a treasure chest opened by a key, and that key.
// Each removes itself when its show is over.
#pragma once

#include <cstdint>

#include "game/scene/aqua_obj.h"
#include "game/scene/decor.h"
#include "game/scene/pearl_fetch.h"

class vornAnimation;
class vornSprite;
class vornParticleEffect;

// The class-wide depth creep: objects of one class made at the same place get
// depths 0.001 apart, so they keep one drawing order.
struct EffectDepthCounters {
  float jellyfish = 0.0f;
  float coin = 0.0f;
  float chip = 0.0f;
  float pearl = 0.0f;
};
extern EffectDepthCounters g_effectDepth;
// Back to the start of the program (for tests).
void ResetEffectDepthCounters();

// A shell chip (or a memory card's picture) rising with its carrier bubble.
class BubbleChipObj : public AquaObj {
 public:
  BubbleChipObj(float x, float y, float depth, const vornAnimation* chip);
  ~BubbleChipObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;

  vornAnimation* chip = nullptr;  // owned copy; null when none was given
  float x, y, depth;
  bool dead = false;
  Bubble* carrier;
};
