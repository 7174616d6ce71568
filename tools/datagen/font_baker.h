// Bakes bitmap fonts: each recipe line gives a TrueType face, a pixel size and
// colours; the result is a VFNT glyph file and its page image (same name,
// ".png"), with a glyph for every character of the given set.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

bool BakeFonts(const std::vector<RecipeLine>& recipes, const std::string& faceDir, const std::string& charset,
               const std::string& outRoot, std::vector<std::string>* written, std::string* error);

}  // namespace datagen
