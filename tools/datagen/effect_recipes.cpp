/*
 * Walks the recipe lines once, in order, building one effect at a time in a single working
 * definition. An effect line resets that definition and reads its header, and the curve lines
 * below it fill in curves. The file is written only when the next effect line or the end of the
 * list shows that the effect is complete. Lines for particle blocks and systems go straight to
 * their own makers and leave the open effect untouched. The first bad line ends the run with a
 * message, and files written before it stay on disk and in the list.
 */
#include "tools/datagen/effect_recipes.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/particles/effect_definition.h"
#include "tools/datagen/file_util.h"
#include "tools/datagen/particle_recipes.h"
#include "tools/datagen/system_recipes.h"

namespace datagen {

namespace {

// Curve names in vornEffectCurveId order.
const char* const kCurveNames[CURVE_COUNT] = {
    "life_min",      "life_max",       "speed_life",    "gravity_min",    "gravity_max",     "gravity_life",
    "radial_min",    "radial_max",     "radial_life",   "tangential_min", "tangential_max",  "tangential_life",
    "size",          "size_variation", "size_factor",   "spin",           "spin_variation",  "color",
    "alpha",         "frame_rate",     "emission",      "direction",      "spread",          "speed_min",
    "speed_max",     "area_width",     "area_height",   "ring_arc",       "path_extent_x",   "path_extent_y",
    "line_angle",    "path_speed",
};

constexpr float kPi = 3.1415927f;

int CurveId(const std::string& name) {
  for (int i = 0; i < CURVE_COUNT; ++i)
    if (name == kCurveNames[i]) return i;
  return -1;
}

// Reads the whole text as a number, or fails and leaves *out alone. "0.5pi" loses its suffix,
// reads as 0.5 and is multiplied by kPi, giving about 1.5708.
bool ParseNumber(const std::string& text, float* out) {
  // Without this test an empty text would pass as 0, because the check on the parsed end below
  // applies only to non-empty digits.
  if (text.empty()) return false;
  std::string digits = text;
  bool pi = digits.size() >= 2 && digits.compare(digits.size() - 2, 2, "pi") == 0;
  if (pi) digits.resize(digits.size() - 2);
  char* end = nullptr;
  // A lone "pi" has no digits left and counts as 1. There must be a digit after a sign, so "-1pi"
  // is read but "-pi" is refused.
  double v = digits.empty() && pi ? 1.0 : std::strtod(digits.c_str(), &end);
  if (!digits.empty() && (end == digits.c_str() || *end != '\0')) return false;
  *out = pi ? static_cast<float>(v) * kPi : static_cast<float>(v);
  return true;
}

// Stores the position of the matched name, so each caller must list the names in the order of the
// enum it fills. An absent key succeeds and keeps the value already in *out, which therefore has
// to be set beforehand.
bool Choice(const RecipeLine& r, const char* key, const std::vector<std::string>& names, uint8_t* out,
            std::string* error) {
  if (!r.Has(key)) return true;
  std::string v = r.Str(key);
  for (size_t i = 0; i < names.size(); ++i)
    if (v == names[i]) {
      *out = static_cast<uint8_t>(i);
      return true;
    }
  *error = r.Where() + ": unknown " + key + " '" + v + "'";
  return false;
}

bool CopyName(const RecipeLine& r, const char* key, char* field, std::string* error) {
  std::string v = r.Str(key);
  // The test is >= because the terminating zero needs a place too. The field must hold
  // kEffectNameLength bytes.
  if (v.size() >= static_cast<size_t>(kEffectNameLength)) {
    *error = r.Where() + ": the " + key + " name is longer than 63 characters";
    return false;
  }
  std::memcpy(field, v.c_str(), v.size() + 1);
  return true;
}

bool ReadHeader(const RecipeLine& r, vornEffectDefinition* def, int* version, std::string* error) {
  *version = static_cast<int>(r.Num("version", 11));
  // The values stay doubles until the range test has passed. Casting first could wrap a number
  // that is too large into one that looks valid.
  double lifetime = r.Num("lifetime", 1), max = r.Num("max", 100), first = r.Num("first", 0);
  double blend = r.Num("blend", 2), steps = r.Num("steps", 0);
  // The limits match the narrow fields filled below: first fits 16 signed bits and steps fits 8
  // unsigned bits. A lifetime is either positive or exactly -1, and version 10 accepts no angle
  // steps.
  if ((*version != 10 && *version != 11) || !(lifetime == -1 || lifetime > 0) || max < 1 || max > 10000 ||
      first < 0 || first > 32767 || blend < 0 || blend > 7 || steps < 0 || steps > 255 ||
      (*version == 10 && steps != 0)) {
    *error = r.Where() + ": bad effect header";
    return false;
  }
  def->blend = static_cast<uint8_t>(blend);
  def->firstFrame = static_cast<int16_t>(first);
  def->keepParticles = r.Num("keep", 0) != 0;
  def->lifetime = static_cast<float>(lifetime);
  def->loop = r.Num("loop", 0) != 0;
  def->maxParticles = static_cast<int16_t>(max);
  def->angleSteps = static_cast<uint8_t>(steps);
  // These two are the defaults that Choice keeps when the recipe names no shape or emitter.
  def->spawnShape = SPAWN_RING;
  def->emitterMode = EMITTER_NONE;
  if (!Choice(r, "shape", {"ring", "rect", "image", "point"}, &def->spawnShape, error) ||
      !Choice(r, "emitter", {"none", "orbit", "line", "mask", "spline"}, &def->emitterMode, error) ||
      !CopyName(r, "image", def->birthImage, error) || !CopyName(r, "path", def->pathName, error))
    return false;
  // Each != compares two yes/no answers, so it catches both a name without the shape or emitter
  // that uses it and the reverse. For example, emitter=spline without a path fails, and so does a
  // path with emitter=orbit.
  if ((def->spawnShape == SPAWN_IMAGE) != (def->birthImage[0] != 0) ||
      ((def->emitterMode == EMITTER_MASK || def->emitterMode == EMITTER_SPLINE) != (def->pathName[0] != 0))) {
    *error = r.Where() + ": a birth image goes with shape=image, a path with emitter=mask or spline";
    return false;
  }
  return true;
}

// Fills one curve of the open effect. The header must have been read first, since the version
// decides which curves exist. A second line for the same curve replaces the first, as keys are
// stored from index 0 and the count and per-particle flag are set anew.
bool ReadCurve(const RecipeLine& r, int version, vornEffectDefinition* def, std::string* error) {
  if (r.args.size() < 2) {
    *error = r.Where() + ": a curve needs a name and at least one VALUE@TIME key";
    return false;
  }
  int id = CurveId(r.args[0]);
  if (id < 0) {
    *error = r.Where() + ": unknown curve '" + r.args[0] + "'";
    return false;
  }
  if (version == 10 && (id == CURVE_SIZE_FACTOR || id == CURVE_RING_ARC)) {
    *error = r.Where() + ": a version-10 file has no curve '" + r.args[0] + "'";
    return false;
  }
  // The first argument is the curve's name and the rest are keys.
  size_t count = r.args.size() - 1;
  // Has to come before the loop, which writes into the curve's fixed key array. It also keeps the
  // count small enough for its 8-bit field.
  if (count > static_cast<size_t>(kEffectCurveKeys)) {
    *error = r.Where() + ": more than 50 keys";
    return false;
  }
  vornEffectCurve& c = def->curves[id];
  // Starting below 0 lets the first key sit at time 0. Later keys must come strictly after the one
  // before, so two bare values on one line fail: both mean time 0.
  float lastTime = -1;
  for (size_t k = 0; k < count; ++k) {
    // A bare value is a key at time 0.
    const std::string key = r.args[k + 1].find('@') == std::string::npos ? r.args[k + 1] + "@0" : r.args[k + 1];
    size_t at = key.find('@');
    float value = 0, time = 0;
    bool ok = at != std::string::npos && ParseNumber(key.substr(at + 1), &time) && time >= 0 && time <= 1 &&
              time > lastTime;
    if (ok && id == CURVE_COLOR) {
      char* end = nullptr;
      std::string hex = key.substr(0, at);
      unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
      ok = hex.size() == 6 && *end == '\0';
      c.SetColorAt(static_cast<int>(k), static_cast<int32_t>(rgb));
    } else if (ok) {
      ok = ParseNumber(key.substr(0, at), &value);
      c.keys[k].value = value;
    }
    if (!ok) {
      *error = r.Where() + ": bad key '" + key + "' (VALUE@TIME, times rising within 0..1)";
      return false;
    }
    c.keys[k].time = time;
    lastTime = time;
  }
  c.count = static_cast<uint8_t>(count);
  std::string per = r.Str("per", "effect");
  if (per != "effect" && per != "particle") {
    *error = r.Where() + ": per= is effect or particle";
    return false;
  }
  c.perParticle = per == "particle";
  return true;
}

// Serialises the finished definition in the layout of the given version. The name joins the
// written list only after the file is on disk.
bool Finish(const std::string& file, const vornEffectDefinition& def, int version, const std::string& outRoot,
            std::vector<std::string>* written, std::string* error) {
  std::vector<uint8_t> bytes;
  WriteEffectDefinition(def, static_cast<uint16_t>(version), &bytes);
  if (!WriteWholeFile(JoinPath(outRoot, file), bytes)) {
    *error = "cannot write " + file;
    return false;
  }
  written->push_back(file);
  return true;
}

}  // namespace

bool MakeEffects(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                 std::vector<std::string>* written, std::string* error) {
  auto def = std::make_unique<vornEffectDefinition>();
  std::string file;
  int version = 11;
  for (const RecipeLine& r : recipes) {
    if (r.verb == "effect") {
      // A new effect line is what closes the previous effect, so that one is written before its
      // definition is reused.
      if (!file.empty() && !Finish(file, *def, version, outRoot, written, error)) return false;
      if (r.args.empty()) {
        *error = r.Where() + ": no output file";
        return false;
      }
      // A non-empty name also marks that an effect is open, which the curve branch and the final
      // return rely on.
      file = r.args[0];
      // The same object serves every effect, so without this reset curves of the previous effect
      // would carry over into this one.
      SetEffectDefaults(def.get());
      if (!ReadHeader(r, def.get(), &version, error)) return false;
    } else if (r.verb == "curve") {
      if (file.empty()) {
        *error = r.Where() + ": a curve before any effect";
        return false;
      }
      if (!ReadCurve(r, version, def.get(), error)) return false;
    } else if (r.verb == "particles") {
      if (!MakeParticleBlock(r, outRoot, written, error)) return false;
    } else if (r.verb == "system") {
      if (!MakeParticleSystemFile(r, outRoot, written, error)) return false;
    } else {
      *error = r.Where() + ": unknown recipe '" + r.verb + "'";
      return false;
    }
  }
  // No further effect line follows the last effect, so it is written here. A list without effects
  // has nothing pending and succeeds.
  return file.empty() || Finish(file, *def, version, outRoot, written, error);
}

}  // namespace datagen
