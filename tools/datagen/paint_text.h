// Text inside images: the faces it is drawn with and outlined, shaded lines.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/datagen/paint_primitives.h"

namespace datagen {

// Text faces used inside images, loaded from font files (not looked up), so
// that every machine draws the same pixels.
class TextFaces {
 public:
  static bool Init(const std::string& regularPath, const std::string& boldPath, std::string* error);
  static cairo_font_face_t* Regular();
  static cairo_font_face_t* Bold();
  static void Shutdown();
};

struct TextStyle {
  double size = 24;
  bool bold = true;
  unsigned fillTop = palette::kPearl;
  unsigned fillBottom = palette::kPearl;
  unsigned outline = palette::kInk;
  double outlineWidth = 3;
  double shadowAlpha = 0.45;
  int shadowBlur = 3;
  double lineGap = 1.2;
};
// Multi-line text ('\n') centred on (cx, cy).
void DrawTextCentered(cairo_t* cr, int surfaceW, int surfaceH, const std::string& text, double cx, double cy,
                      const TextStyle& style);

}  // namespace datagen
