// Under-sea scenery and the small sea things the other painters place: water
// backdrops, light, bubbles, pearls, shells and shadows on the sand.
#pragma once

#include <cairo.h>

#include "tools/datagen/paint_primitives.h"

namespace datagen {

// Each draws into the given box of the current surface.
void DrawWaterBackdrop(cairo_t* cr, int w, int h, unsigned seed, double depth, int bubbles, bool seabed);
void DrawBubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
void DrawPearl(cairo_t* cr, double cx, double cy, double r, unsigned tint = palette::kPearl);
void DrawShell(cairo_t* cr, double cx, double cy, double r, unsigned color, double angle = 0);
void DrawLightRay(cairo_t* cr, int w, int h);
// A soft dark ellipse filling the box, for shadows on the sea floor.
void DrawShadowBlob(cairo_t* cr, int w, int h, double alpha);

}  // namespace datagen
