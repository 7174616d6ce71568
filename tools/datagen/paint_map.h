// The level map's own pictures: the pearls that stand for the levels (one
// frame per cup), the ring that glows round a pearl, and the octopus (its
// frames as a VAF with a page image).
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws one image line whose verb belongs to the map and sets handled; lines
// of other verbs are left alone (handled false, true returned). Every file
// written is appended to written.
bool PaintMapRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                    std::string* error, bool* handled);

}  // namespace datagen
