/*
 * Adds up glyph advances and leaves out the first one that would cross maxWidth: with 20-wide
 * glyphs and a limit of 50, two stay.
 */
#include "game/gui/text_fit.h"

#include "engine/draw/bitmap_font.h"

std::string FitText(vornBitmapFont* font, const char* text, float maxWidth, int maxLines) {
  std::string out;
  if (!font || !text) return out;
  int lines = 1;
  float width = 0.0f;
  bool full = false;  // the current line has reached its width
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      if (maxLines >= 0 && lines >= maxLines) break;
      ++lines;
      out += '\n';
      width = 0.0f;
      full = false;
      continue;
    }
    // Skips to the next line break, so a narrower later glyph cannot slip in after the cut.
    if (full) continue;
    const char one[2] = {*p, 0};
    const float advance = font->GetTextWidth(one, false);
    if (width + advance > maxWidth) {
      full = true;
      continue;
    }
    width += advance;
    out += *p;
  }
  return out;
}
