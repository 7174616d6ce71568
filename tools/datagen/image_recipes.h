// Draws the images a recipe file lists, each to a PNG under the output folder.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// Every written file is appended to written (relative to outRoot).
bool DrawImageRecipes(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                      std::vector<std::string>* written, std::string* error);

// Writes an ARGB32 Cairo surface as PNG bytes (no time stamps, so the bytes
// depend on the pixels only).
bool WritePng(const std::string& path, void* surface, std::string* error);

}  // namespace datagen
