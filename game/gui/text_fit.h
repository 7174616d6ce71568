// Texts drawn into fixed places (the speech bubble, the panels' rows and
// notes) are cut at a glyph boundary so they never run past their frame.
#pragma once

#include <string>

class vornBitmapFont;

// Each line cut to at most maxWidth at the font's current scale (as
// GetTextWidth measures); at most maxLines lines are kept (-1: all).
std::string FitText(vornBitmapFont* font, const char* text, float maxWidth, int maxLines = -1);
