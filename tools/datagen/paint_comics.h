// The story's pictures: the comic pages (panels of scene backgrounds with
// the heroine, the crab and the reef's pearls, caption boxes where the
// screens print their captions), the comic backdrop, the main menu's two
// help pages and the achievement medals.
//
//   comic   image/comix1.png 1024 768 page=intro1|intro2|hog|brief1|brief2|final1|final2|backdrop
//   mmhelp  image/help_page_01.png 1024 768 page=1|2
//   medal   image/panels/medal_dolphin_gold.png 150 150 animal=dolphin|seahorse|seastar|turtle metal=gray|bronze|silver|gold
#pragma once

#include <cairo.h>

#include "tools/datagen/recipe.h"

namespace datagen {

// Draws the recipe's picture into the w x h surface; false when the verb is
// not one of these.
bool DrawComicImage(cairo_t* cr, const RecipeLine& r, int w, int h);

}  // namespace datagen
