// The ".psi" parameter blocks of the small particle emitter:
//
//   particles FILE key=value...
//
// keys: emission lifetime life_min life_max direction spread relative
// speed_min speed_max gravity_min gravity_max radial_min radial_max
// tangential_min tangential_max size_birth size_death size_variation
// spin_birth spin_death spin_variation color_birth color_death (AARRGGBB)
// color_variation alpha_variation. Angles in radians, 0 straight up.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

bool MakeParticleBlock(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                       std::string* error);

}  // namespace datagen
