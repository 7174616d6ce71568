// The decor of the scene script: the caustic band, the sun rays, fixed
// pictures, floor shadows, waving seaweed and the bubble sources with their
// bursts. None of them dies on its own and none is drawn on top.
#pragma once

#include <cstdint>

#include "engine/draw/sprite.h"
#include "engine/util/tick_timer.h"
#include "game/scene/aqua_obj.h"

class vornAnimation;

// One rising bubble: a copy of the bubble sprite that wobbles, grows and
// fades. Also carries the shell chips.
class Bubble : public vornSprite {
 public:
  // sprite may be null: the bubble then moves but draws nothing.
  Bubble(const vornSprite* sprite, float x, float y, float size);

  // A bubble of a burst: random phase, speed, drift, scale and delay.
  void InitRandom();
  // The one bubble that carries a chip: starts at once and is large. Leaves
  // "active" as InitRandom set it.
  void InitCarrier();
  // True when it has faded out or risen above the screen.
  bool Update(float dt);
  void Render();

  float x, y;  // where its hot spot lies
  float phase = 0.0f;
  float scale = 0.0f;
  float size;
  float riseSpeed = 0.0f;  // pixels per second
  float alpha = 1.0f;
  float drift = 0.0f;       // pixels per second in x
  float startDelay = 0.0f;  // in phase units
  bool active = false;
  bool hasPicture;
};

// A burst: 50 to 150 bubbles of "ls_bubble" rising from one point.
class Bubbles : public vornBasic {
 public:
  Bubbles(float x, float y, float size);
  ~Bubbles() override;
  Bubbles(const Bubbles&) = delete;
  Bubbles& operator=(const Bubbles&) = delete;

  // True when no bubble is left.
  bool Update(float dt);
  void Render();
  int Count() const { return bubbles.Count(); }

  vornArray<Bubble*> bubbles;
};

// The moving light pattern on the water: four stretched copies of "caustic".
class CausticObj : public AquaObj {
 public:
  CausticObj(float y, int alpha);
  ~CausticObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  vornAnimation* animation = nullptr;  // owned copy; null when undeclared
  float y;
  uint32_t bottomColor;
};

// Five sun rays that flare up at random from (x, -50).
class SunRayObj : public AquaObj {
 public:
  static constexpr int kRays = 5;

  SunRayObj(float x, float angleDegrees);

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  vornSprite* sprite;  // shared "sunlight"
  float phase[kRays] = {};
  vornTickTimer timers[kRays];
  bool active[kRays] = {};
  float x;
  float angle;  // degrees
};

// A fixed picture such as a rock or a coral. Its flip is its own: it draws a
// copy of the shared sprite.
class StaticObj : public AquaObj {
 public:
  StaticObj(const char* sprite, float x, float height, float depth, float scale, bool flip);
  ~StaticObj() override;

  void Render() override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  vornSprite* sprite = nullptr;  // owned copy; null when undeclared
  float x, row, depth, scale;
};

// A shadow on the sea floor.
class ShadowObj : public AquaObj {
 public:
  ShadowObj(const char* sprite, float x, float height, float depth);

  void Render() override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  vornSprite* sprite;  // shared
  float x, row, depth;
};

// Seaweed waved row by row: each pixel row above the root (the hot spot row)
// is one quad shifted by a sine that runs up the plant, growing toward the top.
class AlgaeObj : public AquaObj {
 public:
  AlgaeObj(const char* sprite, float x, float height, float depth, float amplitude);

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  void DrawWave(float left, float top, float wavePhase, float texelX, float texelY);
  // One quad of w x h texels from (tx, ty) with its top-left corner at (x, y),
  // placed on whole pixels so each row samples its own texels unblurred.
  void DrawSlice(float x, float y, float tx, float ty, float w, float h);

  vornSprite* sprite;  // shared
  float x, row, depth;
  float amplitude;  // pixels
  float hotX = 0.0f, hotY = 0.0f;
  float phase = 0.0f;
};

// A bubble source: now and then a burst, never two at once.
class BubbleObj : public AquaObj {
 public:
  BubbleObj(float x, float height, float depth, float size, int firstDelayMs, int shortestMs, int longestMs);
  ~BubbleObj() override;

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  float x, row, depth;
  uint32_t lastBurst;
  int32_t interval;  // ms until the next burst, counted from the last one's start
  int32_t firstDelay, shortest, longest;
  Bubbles* burst = nullptr;
  float size;
};
