// Writes the particle effect files (".psfv") a recipe file lists, through the
// engine's own definition writer.
//
//   effect FILE version=11 blend=0 first=0 keep=0 lifetime=1 loop=0 max=150
//          shape=ring|rect|image|point emitter=none|orbit|line|mask|spline
//          steps=0 image=NAME path=NAME
//   curve  NAME VALUE@TIME... [per=particle]   (a bare VALUE is VALUE@0)
//
// Each curve line sets one curve of the effect above it; curves not given keep
// the single key (0, 0). NAME is a curve's name (life_min ... path_speed, as
// in vornEffectCurveId); a value ending in "pi" is a multiple of the
// single-precision pi; colour values are RRGGBB.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

bool MakeEffects(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                 std::vector<std::string>* written, std::string* error);

}  // namespace datagen
