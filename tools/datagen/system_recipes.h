// The small particle emitter's ".psi" parameter blocks, written through the
// engine's own writer from "system" lines of the effect recipes.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// system FILE emission= lifetime= life=MIN,MAX direction= spread= speed=MIN,MAX
//        gravity=MIN,MAX radial=MIN,MAX tangential=MIN,MAX size=BIRTH,DEATH
//        spin=BIRTH,DEATH color=RRGGBB,RRGGBB alpha=BIRTH,DEATH
bool MakeParticleSystemFile(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                            std::string* error);

}  // namespace datagen
