/*
 * Reads and writes effect definitions as packed little-endian fields in two layouts: version 10
 * stores curve keys as doubles, version 11 as floats. Both directions go through magic, version,
 * header, curves and the two names in the same order, and share VisitHeader and the curve order
 * tables, so a change to one side must be matched in the other. A curve that has been read ends
 * with 1 to 50 keys.
 */
#include "engine/particles/effect_definition.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/particles/file_reader.h"
#include "engine/util/byte_io.h"

// Indexed by file position, giving the curve id. Positions 13 and 14 hold curves 14 and 13; the
// rest are in id order.
const int kEffectCurveOrder11[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 13, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
// Leaves out curves 14 and 27, which a version-10 file does not store.
const int kEffectCurveOrder10[30] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31};

int32_t vornEffectCurve::ColorAt(int key) const { return std::bit_cast<int32_t>(keys[key].value); }
void vornEffectCurve::SetColorAt(int key, int32_t color) { keys[key].value = std::bit_cast<float>(color); }

namespace {

// The header fields at offsets 6 to 18, in file order.
template <class Def, class F>
void VisitHeader(Def& d, F&& field) {
  // Visited one by one because the file has no padding: firstFrame sits at offset 7, right after
  // the one-byte blend, unlike in the struct.
  field(d.blend);
  field(d.firstFrame);
  field(d.keepParticles);
  field(d.lifetime);
  field(d.loop);
  field(d.maxParticles);
  field(d.spawnShape);
  field(d.emitterMode);
}

void SingleKey(vornEffectCurve* c, float value) {
  c->keys[0] = {value, 0.0f};
  c->count = 1;
  c->cursor = 0;
  c->perParticle = 0;
}

float NarrowToFloat(double d) {
  if (std::isnan(d)) return static_cast<float>(d);
  // Converting a double beyond float's range is undefined in C++, so 1e39 is turned into infinity
  // here.
  if (d > FLT_MAX) return INFINITY;
  if (d < -FLT_MAX) return -INFINITY;
  return static_cast<float>(d);
}

int32_t TruncateToInt(double d) {
  if (std::isnan(d)) return 0;
  // Saturates for the same reason: 3e9 gives INT32_MAX, while -1.9 only loses its fraction and
  // gives -1.
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

void ReadName(vornFileReader& reader, char* name) {
  uint8_t length = 0;
  reader.ReadField(length);
  // The length byte can say up to 255, but 63 characters fit. A length of 100 keeps 63 and skips
  // 37, which leaves the reader at the next field.
  const uint32_t kept = length < kEffectNameLength - 1 ? length : kEffectNameLength - 1;
  reader.Read(name, kept);
  name[kept] = '\0';
  reader.Skip(length - kept);
}

void WriteName(std::vector<uint8_t>* out, const char* name) {
  const size_t n = strnlen(name, kEffectNameLength - 1);
  out->push_back(static_cast<uint8_t>(n));
  out->insert(out->end(), name, name + n);
}

}  // namespace

void SetEffectDefaults(vornEffectDefinition* def) {
  std::memset(def, 0, sizeof *def);
  for (vornEffectCurve& c : def->curves) SingleKey(&c, 0.0f);
}

void ReadEffectCurve(vornFileReader& reader, int version, bool colour, double scratch[2], vornEffectCurve* c) {
  c->keys[0] = {0.0f, 0.0f};
  c->cursor = 0;
  c->perParticle = 0;
  c->count = 1;
  if (version != 10 && version != 11) return;
  reader.ReadField(c->perParticle);
  reader.ReadField(c->count);
  const int stored = c->count < kEffectCurveKeys ? c->count : kEffectCurveKeys;
  // Runs over the file's own count, not stored, so that the reader ends at the next curve. With a
  // count of 60, keys 0 to 49 are kept, 50 to 59 are consumed, and count drops to 50 only after
  // the loop.
  for (int i = 0; i < c->count; ++i) {
    if (version == 10) {
      reader.ReadField(scratch[0]);
      reader.ReadField(scratch[1]);
      if (i >= stored) continue;
      if (colour) {
        c->SetColorAt(i, TruncateToInt(scratch[0]));
      } else {
        c->keys[i].value = NarrowToFloat(scratch[0]);
      }
      c->keys[i].time = NarrowToFloat(scratch[1]);
    } else if (i < stored) {
      reader.ReadField(c->keys[i].value);
      reader.ReadField(c->keys[i].time);
    } else {
      reader.Skip(8);  // keys past the 50th are passed over
    }
  }
  c->count = static_cast<uint8_t>(stored);
  if (c->count == 0) {
    c->count = 1;
    c->keys[0] = {0.0f, 0.0f};
  }
}

bool ReadEffectDefinition(vornFileReader& reader, vornEffectDefinition* def) {
  // Zeroed so that a file too short to fill it fails the comparison.
  char magic[4] = {0, 0, 0, 0};
  reader.Read(magic, 4);
  if (std::memcmp(magic, "PSFV", 4) != 0) return false;
  uint16_t version = 0;
  reader.ReadField(version);
  VisitHeader(*def, [&](auto& field) { reader.ReadField(field); });
  if (version == 10) {
    def->angleSteps = 0;
  } else {
    reader.ReadField(def->angleSteps);
  }
  // Declared outside the loops, so key values carry over from one curve to the next as well.
  double scratch[2] = {0.0, 0.0};
  if (version == 11) {
    for (int id : kEffectCurveOrder11) ReadEffectCurve(reader, 11, id == CURVE_COLOR, scratch, &def->curves[id]);
  } else if (version == 10) {
    for (int id : kEffectCurveOrder10) ReadEffectCurve(reader, 10, id == CURVE_COLOR, scratch, &def->curves[id]);
    // Stand in for the two curves version 10 lacks: a constant factor of 1 and a full turn in
    // radians.
    SingleKey(&def->curves[CURVE_SIZE_FACTOR], 1.0f);
    SingleKey(&def->curves[CURVE_RING_ARC], kTwoPi);
  }
  ReadName(reader, def->birthImage);
  ReadName(reader, def->pathName);
  return true;
}

void WriteEffectDefinition(const vornEffectDefinition& def, uint16_t version, std::vector<uint8_t>* out) {
  out->insert(out->end(), {'P', 'S', 'F', 'V'});
  vorn::AppendLE(out, version);
  VisitHeader(def, [&](const auto& field) { vorn::AppendLE(out, field); });
  if (version != 10) vorn::AppendLE(out, def.angleSteps);
  auto writeCurve = [&](int id) {
    const vornEffectCurve& c = def.curves[id];
    const uint8_t count = c.count < kEffectCurveKeys ? c.count : kEffectCurveKeys;
    out->push_back(c.perParticle);
    out->push_back(count);
    for (int i = 0; i < count; ++i) {
      if (version == 10) {
        // Version 10 stores a colour as a number, not as bits: 0x000000FF goes out as 255.0. A
        // double holds every int32 exactly, so TruncateToInt gets the same colour back.
        const double value = id == CURVE_COLOR ? static_cast<double>(c.ColorAt(i)) : c.keys[i].value;
        vorn::AppendLE(out, value);
        vorn::AppendLE(out, static_cast<double>(c.keys[i].time));
      } else {
        vorn::AppendLE(out, c.keys[i].value);
        vorn::AppendLE(out, c.keys[i].time);
      }
    }
  };
  if (version == 11) {
    for (int id : kEffectCurveOrder11) writeCurve(id);
  } else if (version == 10) {
    for (int id : kEffectCurveOrder10) writeCurve(id);
  }
  WriteName(out, def.birthImage);
  WriteName(out, def.pathName);
}
