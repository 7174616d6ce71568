// The oysters of the demo data: the big pearl oyster of the main menu (its
// resting picture and its opening frames as a VAF with a page image) and the
// small memory oysters (shell, halo and opening strip).
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws one image line whose verb belongs to the oysters and sets handled;
// lines of other verbs are left alone (handled false, true returned).
// Every file written is appended to written.
bool PaintOysterRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                       std::string* error, bool* handled);

}  // namespace datagen
