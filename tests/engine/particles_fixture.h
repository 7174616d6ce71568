// Effect definitions built in the test for the particle effect's tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles/effect_definition.h"
#include "engine/particles/mask_walker.h"

namespace effect_test {

using Keys = std::vector<std::pair<float, float>>;  // (value, time)

inline void SetKeys(vornEffectDefinition& d, int id, const Keys& keys, bool perParticle = false) {
  vornEffectCurve& c = d.curves[id];
  c.count = static_cast<uint8_t>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) c.keys[i] = {keys[i].first, keys[i].second};
  c.perParticle = perParticle ? 1 : 0;
}

// Endless, up to 1000 particles born at the emitter, life 1 s, still, opaque white.
inline vornEffectDefinition Basic() {
  vornEffectDefinition d;
  SetEffectDefaults(&d);
  d.lifetime = -1.0f;
  d.maxParticles = 1000;
  d.spawnShape = 9;
  SetKeys(d, CURVE_LIFE_MIN, {{1, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{1, 0}});
  SetKeys(d, CURVE_SIZE, {{1, 0}});
  SetKeys(d, CURVE_SIZE_FACTOR, {{1, 0}});
  SetKeys(d, CURVE_ALPHA, {{255, 0}});
  d.curves[CURVE_COLOR].SetColorAt(0, 0xFFFFFF);
  return d;
}

// A mask image drawn in text, row by row: '#' path, 'R' red crossing,
// 'S' start, anything else transparent.
inline std::vector<uint32_t> MaskPixels(const std::vector<std::string>& rows) {
  std::vector<uint32_t> px;
  for (const std::string& row : rows)
    for (char c : row) px.push_back(c == '#' ? kMaskPath : c == 'R' ? kMaskPreferred : c == 'S' ? kMaskStart : 0u);
  return px;
}

}  // namespace effect_test
