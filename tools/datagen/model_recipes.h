// Writes the skinned models (".vbm") a recipe file lists, through the engine's
// own model writer, each with the skin texture its material names.
//
//   fish FILE skin=DATA_NAME size=256x128 length=40 body=RRGGBB band=RRGGBB
//        fin=RRGGBB fps=30 frames=17 sway=0.2 rings=18 around=14
//
// A fish is a lofted body of elliptic rings with flat dorsal, anal and tail
// fins, on a spine of three bones whose keys swing the tail in one loop of
// the model's frames. DATA_NAME is the texture name the material holds (the
// skin is written to the image pack under it).
#pragma once

#include <string>
#include <vector>

#include "engine/model/vbm_writer.h"
#include "tools/datagen/fish_shape.h"
#include "tools/datagen/recipe.h"

namespace datagen {

// The fish mesh with its bones and keys, length model units from nose to
// tail, its body rings cross-sections of around vertices each; the material
// names skin.
vbmSource BuildFishModel(const FishShape& shape, double length, const std::string& skin, float fps, int frames,
                         double sway, int rings = 18, int around = 14);

bool MakeModels(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                std::vector<std::string>* written, std::string* error);

}  // namespace datagen
