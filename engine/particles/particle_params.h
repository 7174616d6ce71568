// The ".psi" parameter block of vornParticleSystem: 128 little-endian bytes,
// read and written field by field. The file's first four bytes are a slot for
// the sprite that the system puts there itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/util/color.h"

class vornSprite;

constexpr size_t kParticleParamsSize = 128;

struct vornParticleParams {
  vornSprite* sprite = nullptr;  // not from the file
  int32_t emission = 0;          // particles per second
  float lifetime = 0.0f;         // exactly -1 = endless
  float lifeMin = 0.0f;
  float lifeMax = 0.0f;
  float direction = 0.0f;
  float spread = 0.0f;
  uint8_t relative = 0;
  float speedMin = 0.0f;
  float speedMax = 0.0f;
  float gravityMin = 0.0f;
  float gravityMax = 0.0f;
  float radialMin = 0.0f;
  float radialMax = 0.0f;
  float tangentialMin = 0.0f;
  float tangentialMax = 0.0f;
  float sizeBirth = 0.0f;
  float sizeDeath = 0.0f;
  float sizeVariation = 0.0f;
  float spinBirth = 0.0f;
  float spinDeath = 0.0f;
  float spinVariation = 0.0f;
  vornColor colorBirth;  // a red below 0 keeps the sprite's own colour
  vornColor colorDeath;
  float colorVariation = 0.0f;
  float alphaVariation = 0.0f;
};

// Reads the first 128 bytes. A shorter block gives false and a zeroed block
// (the sprite is left as it was).
bool ReadParticleParams(const uint8_t* data, size_t size, vornParticleParams* params);

// 128 bytes, the sprite slot written as zero.
void WriteParticleParams(const vornParticleParams& params, std::vector<uint8_t>* out);
