// The pictures of the scene's light and of the level effects: the caustic
// band, the sun ray, the jellyfish, the spinning coin, the shell chip, the
// treasure chest, the key, the ray glow and the hidden pearl.
#pragma once

#include <cairo.h>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws the "fx" recipe named by its kind= key over the whole w x h surface;
// frames= cuts it into that many equal cells side by side. False for an
// unknown kind.
bool DrawFxRecipe(cairo_t* cr, int w, int h, const RecipeLine& r);

}  // namespace datagen
