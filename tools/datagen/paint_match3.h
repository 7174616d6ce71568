// The pictures of the match-3 board: the sea-glass tiles and their borders,
// the gold, ice, shell, coin and chain covers, the shine, highlight and
// arrow, the pieces (sea creatures, shells and special pieces), the board's
// effects and the score and cover chips. Every cell is 64 x 64 with its hot
// spot at the centre; the arrow turns about its centre.
#pragma once

#include <cairo.h>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws the "match3" sheet named by kind= (tiles, covers, pieces, bolt,
// blast, board) over the w x h surface. False for an unknown kind.
bool DrawMatch3Recipe(cairo_t* cr, int w, int h, const RecipeLine& r);

}  // namespace datagen
