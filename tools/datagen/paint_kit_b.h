// The top bars' art (carved driftwood strips with coral ends and pearl
// inlays, their buttons, the time window's water and glass) and the ray glow.
#pragma once

#include <cairo.h>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws the recipe's shape into the w x h surface; false when the verb is
// not one of these.
bool DrawKitBImage(cairo_t* cr, const RecipeLine& r, int w, int h);

}  // namespace datagen
