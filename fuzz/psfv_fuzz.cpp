// ".psfv" effect definitions: the reader must stay within the buffer, keep at
// most 50 keys per curve and 63 characters per name, and what it read must
// write back and read again to the same definition.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/draw/animation.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/file_reader.h"
#include "engine/particles/particle_effect.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Read(const uint8_t* data, size_t size, vornEffectDefinition* def) {
  SetEffectDefaults(def);
  vornFileReader reader;
  reader.OpenMemory(data, static_cast<uint32_t>(size));
  return ReadEffectDefinition(reader, def);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static c_VORN* engine = AcquireEngine(1);  // one instance for the whole run
  (void)engine;
  if (size > (1u << 20)) return 0;
  vornEffectDefinition def;
  if (!Read(data, size, &def)) return 0;
  for (const vornEffectCurve& c : def.curves) Check(c.count >= 1 && c.count <= kEffectCurveKeys);
  Check(std::memchr(def.birthImage, 0, sizeof def.birthImage) != nullptr);
  Check(std::memchr(def.pathName, 0, sizeof def.pathName) != nullptr);
  uint16_t version = 0;
  if (size >= 6) std::memcpy(&version, data + 4, 2);
  if (version == 10 || version == 11) {
    std::vector<uint8_t> again;
    WriteEffectDefinition(def, version, &again);
    vornEffectDefinition back;
    Check(Read(again.data(), again.size(), &back));
    for (int i = 0; i < CURVE_COUNT; ++i) Check(back.curves[i].count == def.curves[i].count);
    Check(std::strcmp(back.pathName, def.pathName) == 0);
  }
  // The runtime over whatever the curves hold: a short run, few particles.
  static vornAnimation anim(nullptr, 1, 0.0f, 0, 0, 8, 8);
  vornParticleEffect effect(nullptr, &anim);
  effect.def = def;
  effect.def.maxParticles = def.maxParticles < 200 ? def.maxParticles : 200;
  effect.particles.resize(effect.def.maxParticles > 0 ? static_cast<size_t>(effect.def.maxParticles) : 0);
  effect.StartAt(100, 100);
  for (int u = 0; u < 20; ++u) {
    effect.Update(u % 3 ? 1.0f / 60.0f : 0.05f);
    if (u == 10) effect.MoveTo(200, 50, true);
    effect.Render();
  }
  Check(effect.count >= 0 && effect.count <= effect.Capacity());
  return 0;
}
