// The pictures of the two quieter game modes: the findable items of the
// hidden-object levels (one page, see kModeItems), the sail their list hangs
// on, and the card pictures of the memory levels that the scene's effects do
// not already draw (an oyster with its pearl and three sea urchins).
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws one image line whose verb belongs to the modes (modes_items,
// modes_sail, modes_cards) and sets handled; other verbs are left alone
// (handled false, true returned). Every file written is appended to written.
bool PaintModesRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                      std::string* error, bool* handled);

}  // namespace datagen
