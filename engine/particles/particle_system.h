// The small particle emitter: one sprite drawn up to 500 times, every
// behaviour taken from a ".psi" parameter block.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/particles/particle_params.h"
#include "engine/util/color.h"
#include "engine/util/geometry.h"

class vornSprite;

constexpr int kMaxSystemParticles = 500;

struct vornParticle {
  vornVec2 position;
  vornVec2 velocity;
  float gravity;
  float radial;
  float tangential;
  float spin;  // drawn rotation is spin x age
  float spinRate;
  float size;
  float sizeRate;
  vornColor color;
  vornColor colorRate;
  float age;
  float terminalAge;
};

class vornParticleSystem {
 public:
  // Reads the parameter block from the packs; a missing or short file gives a
  // zeroed block. The sprite stays with its owner.
  vornParticleSystem(const char* file, vornSprite* sprite);
  ~vornParticleSystem();
  vornParticleSystem(const vornParticleSystem&) = delete;
  vornParticleSystem& operator=(const vornParticleSystem&) = delete;

  void Update(float dt);
  void MoveTo(float x, float y, bool moveParticles);
  // Restarts the lifetime; live particles stay.
  void Start();
  void Stop(bool kill);
  // A fresh burst at a new place that does not smear from the old one.
  void StartAt(float x, float y);
  void Render();

  // Public: users change the block between updates.
  vornParticleParams params;
  float age = -2.0f;  // -2 stopped, -1 endless, else seconds since Start
  float emissionRemainder = 0.0f;
  vornVec2 previousPosition;
  vornVec2 position;
  int32_t count = 0;
  vornParticle particles[kMaxSystemParticles];

 private:
  void MakeParticle(vornParticle& p);

  c_VORN* m_engine;
};
