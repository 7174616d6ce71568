// Pictures of the game's own GUI: the heroine's speech bubble, the cups of
// the level result, the result sparks, the eight puzzle-help pages and the
// level-start banner.
#pragma once

#include <cairo.h>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws the recipe's shape into the w x h surface; false when the verb is
// none of speechbubble, cups, sparks, helppage or banner.
bool DrawKitShape(cairo_t* cr, const RecipeLine& r, int w, int h);

}  // namespace datagen
