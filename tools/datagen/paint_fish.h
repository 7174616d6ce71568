// The skin of the scene's fish model.
#pragma once

#include <cairo.h>

#include "tools/datagen/fish_shape.h"

namespace datagen {

// The fish's skin seen from the side, laid out by the shape's U and V over
// the whole w x h image: fins, body, bands and eye.
void DrawFishSkin(cairo_t* cr, int w, int h, const FishShape& shape, unsigned body, unsigned band, unsigned fin);

}  // namespace datagen
