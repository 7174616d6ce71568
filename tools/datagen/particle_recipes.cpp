/*
 * Turns one parsed recipe line into a binary particle parameter block on disk. A table pairs float
 * keys with fields of the parameter struct, and supplies both the values and most of the accepted
 * key names. Checks come before writing, so a rejected line leaves no file and adds nothing to the
 * written list.
 */
#include "tools/datagen/particle_recipes.h"

#include <set>

#include "engine/particles/particle_params.h"
#include "tools/datagen/file_util.h"

namespace datagen {

bool MakeParticleBlock(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                       std::string* error) {
  if (r.args.empty()) {
    *error = r.Where() + ": no output file";
    return false;
  }
  vornParticleParams p;
  struct Field {
    const char* key;
    float* value;
  } fields[] = {
      {"lifetime", &p.lifetime},           {"life_min", &p.lifeMin},
      {"life_max", &p.lifeMax},            {"direction", &p.direction},
      {"spread", &p.spread},               {"speed_min", &p.speedMin},
      {"speed_max", &p.speedMax},          {"gravity_min", &p.gravityMin},
      {"gravity_max", &p.gravityMax},      {"radial_min", &p.radialMin},
      {"radial_max", &p.radialMax},        {"tangential_min", &p.tangentialMin},
      {"tangential_max", &p.tangentialMax}, {"size_birth", &p.sizeBirth},
      {"size_death", &p.sizeDeath},        {"size_variation", &p.sizeVariation},
      {"spin_birth", &p.spinBirth},        {"spin_death", &p.spinDeath},
      {"spin_variation", &p.spinVariation}, {"color_variation", &p.colorVariation},
      {"alpha_variation", &p.alphaVariation},
  };
  // These four are read separately below, as they are not plain floats; a key handled there must
  // be listed here or it is refused as unknown.
  std::set<std::string> known = {"emission", "relative", "color_birth", "color_death"};
  for (const Field& f : fields) {
    // A key left out sets its field to 0, so life_min has to be given to pass the check below.
    known.insert(f.key);
    *f.value = static_cast<float>(r.Num(f.key, 0));
  }
  for (const auto& kv : r.keys)
    if (!known.count(kv.first)) {
      *error = r.Where() + ": unknown key '" + kv.first + "'";
      return false;
    }
  p.emission = static_cast<int32_t>(r.Num("emission", 0));
  p.relative = r.Num("relative", 0) != 0 ? 1 : 0;
  p.colorBirth.SetARGB(r.Color("color_birth", 0xFFFFFFFFu));
  p.colorDeath.SetARGB(r.Color("color_death", 0x00FFFFFFu));
  // The negated comparison also refuses a life_min that parses as NaN.
  if (!(p.lifeMin > 0) || p.lifeMax < p.lifeMin || p.emission < 0) {
    *error = r.Where() + ": particles need life_min above 0, life_max at least life_min and emission of 0 or more";
    return false;
  }
  std::vector<uint8_t> bytes;
  WriteParticleParams(p, &bytes);
  const std::string& file = r.args[0];
  if (!WriteWholeFile(JoinPath(outRoot, file), bytes)) {
    *error = "cannot write " + file;
    return false;
  }
  written->push_back(file);
  return true;
}

}  // namespace datagen
