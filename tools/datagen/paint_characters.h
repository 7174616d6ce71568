// The scene's characters: the heroine's four VAF animations (each a ".vaf"
// text and its page images) and the crab's parts on one atlas, laid out as
// data/script/characters.vrc declares them.
//
//   heroine image/characters/irvia0 pose=swim|enter|grab|leave frames=N fps=F mode=LOOP|FWD
//   crabparts image/characters/crab.png
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

// The crab atlas: every part is a cell of this size with the crab's anchor
// at the same point; animations run along a row, one row per part.
constexpr int kCrabCellW = 224;
constexpr int kCrabCellH = 160;
constexpr int kCrabHotX = 80;
constexpr int kCrabHotY = 112;

bool IsCharacterRecipe(const std::string& verb);

// Whole figures for pictures that show the characters (the comics): the
// heroine upright with her waist at (x, y), waving one arm when wave is set;
// the crab standing with its anchor at (x, y), mouth mood 0-2.
void DrawHeroineFigure(cairo_t* cr, double x, double y, double scale, double angle, bool wave);
void DrawCrabFigure(cairo_t* cr, double x, double y, double scale, int mood, bool clawsUp);
bool MakeCharacterRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                         std::string* error);

}  // namespace datagen
