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

// A jellyfish drifting across the scene, bobbing with its horizontal speed;
// gone once it leaves the screen sideways.
class Meduse2Obj : public AquaObj {
 public:
  Meduse2Obj(float x, float y, float depth);
  ~Meduse2Obj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;

  vornAnimation* animation = nullptr;  // owned copy of "aniMeduza"
  float phase = 60000.0f;
  float x, y, depth;
  float amplitude = 0.0f;
  bool dead = false;
  float timer = 0.0f;
  float driftX = 0.0f, driftY = 0.0f;
};

// A coin that falls, accelerating, to its floor line, lies there 10 s on one
// of its flat frames (19 or 20) and fades out in a second.
class MonetObj : public AquaObj {
 public:
  MonetObj(float x, float y, float depth, const vornAnimation* coin);
  ~MonetObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;

  float x, y, depth;
  vornAnimation* animation = nullptr;  // owned copy of the coin given
  float fallSpeed = 0.0f;
  bool dead = false;
  float timer = 0.0f;
  float opacity = 1.0f;
  float driftX = 0.0f;
};

// A pearl revealed under a gold tile: it spirals out and grows (state 0),
// falls to its floor line shedding bubbles (1), its glow fades (2), then it
// waits (3) until the heroine carries it off.
class HiddenPearlObj : public AquaObj, public FetchablePearl {
 public:
  HiddenPearlObj(float x, float y, float depth);
  ~HiddenPearlObj() override;

  void Render() override;
  void RenderShadow() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  bool IsWaiting() const override { return state == 3; }
  void MoveTo(float px, float py) override {
    x = px;
    y = py;
  }
  void SetDead() override { dead = true; }

  vornSprite* pearl = nullptr;   // owned copy of "HiddenPearl"
  vornSprite* glow = nullptr;    // owned copy of "RayGlow"
  vornSprite* shadow = nullptr;  // shared "fish_shadow"
  float x, y, depth;
  vornVec2 offset;
  int32_t state = 0;
  bool dead = false;
  float scale = 0.1f;
  float finalScale = 0.0f;
  float glowAngle = 0.0f;
  float spiralAngle = 0.0f;
  float fallSpeed = 0.0f;
  float radius = 0.0f;
  float glowAlpha = 0.0f;
  float driftX = 0.0f;
  vornParticleEffect* bubbles = nullptr;
};

// A treasure chest: the key slides in (state 0), its glow fades (1), the lid
// opens and the chest jumps to its floor line (2), the shine fades (3), it
// rests 20 s (4), fades (5) and is gone (6).
class SundukObj : public AquaObj {
 public:
  SundukObj(float x, float y, float depth);
  ~SundukObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;
  // 5 when the level is lost: it fades out where it is.
  void SetState(int32_t s) { state = s; }

  vornAnimation* chest = nullptr;  // owned copy of "sunduk": frame 1 closed, 0 open
  vornAnimation* key = nullptr;    // owned copy of "key"
  vornSprite* glow = nullptr;      // owned copy of "RayGlow"
  float x, y, depth;
  int32_t state = 0;
  bool dead = false;
  float scale = 0.45f;
  float glowAngle = 0.0f, secondAngle = 0.0f;
  float timer = 0.0f;
  float jumpSpeed = 0.0f;
  float glowAlpha = 0.0f;
  float opacity = 1.0f;
  float keyOffset;
};

// A key that grows with a glow, then shrinks and fades, flying all the while
// toward its target by an exponential approach.
class KeyObj : public AquaObj {
 public:
  KeyObj(float x, float y, float depth, float targetX, float targetY);
  ~KeyObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return dead; }
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  vornAnimation* key = nullptr;  // owned copy of "key"
  vornSprite* glow = nullptr;    // owned copy of "RayGlow"
  float x, y, depth;
  float targetX, targetY;
  int32_t state = 0;
  bool dead = false;
  float scale = 1.0f;
  float glowAngle = 0.0f, secondAngle = 0.0f;
  float timer = 0.0f;
  float glowAlpha = 0.0f;
  float opacity = 1.0f;
};
