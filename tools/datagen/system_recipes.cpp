/*
 * Turns one "system" recipe line into a particle parameter file. Values are read over defaults
 * into a vornParticleParams, which the engine's WriteParticleParams turns into bytes for a file
 * below outRoot. In both helpers a missing key counts as success and leaves its targets untouched,
 * so the defaults must be in place before they run. A file enters the written list after its write
 * has succeeded.
 */
#include "tools/datagen/system_recipes.h"

#include <cstdlib>

#include "engine/particles/particle_params.h"
#include "tools/datagen/file_util.h"

namespace datagen {

namespace {

// "a,b" as two floats; one number gives both.
bool Pair(const RecipeLine& r, const std::string& key, float* a, float* b, std::string* error) {
  if (!r.Has(key)) return true;
  const std::string v = r.Str(key);
  char* end = nullptr;
  *a = std::strtof(v.c_str(), &end);
  // strtof leaves end at the start when it finds no number. Otherwise end stands just behind the
  // first one: "80,120" gives 80 and 120, while "80" gives 80 twice.
  if (end == v.c_str()) {
    *error = r.Where() + ": bad " + key + " '" + v + "'";
    return false;
  }
  *b = *end == ',' ? std::strtof(end + 1, nullptr) : *a;
  return true;
}

bool Colors(const RecipeLine& r, vornColor* birth, vornColor* death, std::string* error) {
  if (!r.Has("color")) return true;
  const std::string v = r.Str("color");
  const size_t comma = v.find(',');
  // Without a comma both ends of the particle's life get the same colour.
  const std::string a = v.substr(0, comma), b = comma == std::string::npos ? a : v.substr(comma + 1);
  if (a.size() != 6 || b.size() != 6) {
    *error = r.Where() + ": color= is RRGGBB,RRGGBB";
    return false;
  }
  auto set = [](const std::string& hex, vornColor* c) {
    // "FF8000" becomes r = 1, g = 128 / 255 (about 0.5) and b = 0; alpha is left to the caller.
    unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    c->r = ((rgb >> 16) & 0xFF) / 255.0f;
    c->g = ((rgb >> 8) & 0xFF) / 255.0f;
    c->b = (rgb & 0xFF) / 255.0f;
  };
  set(a, birth);
  set(b, death);
  return true;
}

}  // namespace

bool MakeParticleSystemFile(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                            std::string* error) {
  if (r.args.empty()) {
    *error = r.Where() + ": no output file";
    return false;
  }
  vornParticleParams p;
  p.emission = static_cast<int32_t>(r.Num("emission", 50));
  p.lifetime = static_cast<float>(r.Num("lifetime", -1));
  p.direction = static_cast<float>(r.Num("direction", 0));
  p.spread = static_cast<float>(r.Num("spread", 6.2831855));
  p.colorBirth = vornColor{1, 1, 1, 1};
  p.colorDeath = vornColor{1, 1, 1, 0};
  float alphaBirth = 1, alphaDeath = 0;
  // The chain stops at the first key that fails, so the message is about that one.
  if (!Pair(r, "life", &p.lifeMin, &p.lifeMax, error) || !Pair(r, "speed", &p.speedMin, &p.speedMax, error) ||
      !Pair(r, "gravity", &p.gravityMin, &p.gravityMax, error) ||
      !Pair(r, "radial", &p.radialMin, &p.radialMax, error) ||
      !Pair(r, "tangential", &p.tangentialMin, &p.tangentialMax, error) ||
      !Pair(r, "size", &p.sizeBirth, &p.sizeDeath, error) || !Pair(r, "spin", &p.spinBirth, &p.spinDeath, error) ||
      !Pair(r, "alpha", &alphaBirth, &alphaDeath, error) || !Colors(r, &p.colorBirth, &p.colorDeath, error))
    return false;
  p.colorBirth.a = alphaBirth;
  p.colorDeath.a = alphaDeath;
  std::vector<uint8_t> bytes;
  WriteParticleParams(p, &bytes);
  if (!WriteWholeFile(JoinPath(outRoot, r.args[0]), bytes)) {
    *error = "cannot write " + r.args[0];
    return false;
  }
  written->push_back(r.args[0]);
  return true;
}

}  // namespace datagen
