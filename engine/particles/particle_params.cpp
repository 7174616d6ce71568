/*
 * Converts the small emitter's parameter block between its 128-byte little-endian form and the
 * struct. Reading and writing both run through one list of offsets and fields, so the two
 * directions cannot disagree about the layout. The width of each access comes from the field's own
 * type.
 */
#include "engine/particles/particle_params.h"

#include <type_traits>

#include "engine/util/byte_io.h"

namespace {

// Every field of the file with its offset; the pointer slot at 0 and the
// padding after the relative flag are not fields.
template <class P, class F>
void VisitParams(P& p, F&& field) {
  field(4, p.emission);
  field(8, p.lifetime);
  field(12, p.lifeMin);
  field(16, p.lifeMax);
  field(20, p.direction);
  field(24, p.spread);
  // One byte wide: offsets 29 to 31 are skipped, and the next float starts at 32.
  field(28, p.relative);
  field(32, p.speedMin);
  field(36, p.speedMax);
  field(40, p.gravityMin);
  field(44, p.gravityMax);
  field(48, p.radialMin);
  field(52, p.radialMax);
  field(56, p.tangentialMin);
  field(60, p.tangentialMax);
  field(64, p.sizeBirth);
  field(68, p.sizeDeath);
  field(72, p.sizeVariation);
  field(76, p.spinBirth);
  field(80, p.spinDeath);
  field(84, p.spinVariation);
  field(88, p.colorBirth.r);
  field(92, p.colorBirth.g);
  field(96, p.colorBirth.b);
  field(100, p.colorBirth.a);
  field(104, p.colorDeath.r);
  field(108, p.colorDeath.g);
  field(112, p.colorDeath.b);
  field(116, p.colorDeath.a);
  field(120, p.colorVariation);
  field(124, p.alphaVariation);
}

}  // namespace

bool ReadParticleParams(const uint8_t* data, size_t size, vornParticleParams* params) {
  // Held aside because the reset below also clears the pointer, and it must survive even when the
  // block is too short.
  vornSprite* sprite = params->sprite;
  *params = vornParticleParams();
  params->sprite = sprite;
  if (!data || size < kParticleParamsSize) return false;
  VisitParams(*params, [&](size_t offset, auto& field) {
    field = vorn::GetLE<std::remove_reference_t<decltype(field)>>(data + offset);
  });
  return true;
}

void WriteParticleParams(const vornParticleParams& params, std::vector<uint8_t>* out) {
  const size_t base = out->size();
  // The zero fill supplies the bytes no field covers: the sprite slot and the padding.
  out->resize(base + kParticleParamsSize, 0);
  uint8_t* block = out->data() + base;
  VisitParams(params, [&](size_t offset, const auto& field) { vorn::PutLE(block + offset, field); });
}
