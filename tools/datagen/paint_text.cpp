/*
 * Turns text into outlined, shaded shapes, using two font faces that are opened from files and
 * shared by the whole process. Init must succeed before text is drawn with them, and Shutdown
 * belongs after the last Cairo object is gone. Drawing gathers the lines into one path, which then
 * serves for shadow, outline and fill in turn.
 */
#include "tools/datagen/paint_text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace datagen {

namespace {

FT_Library g_ft = nullptr;
FT_Face g_regularFace = nullptr;
FT_Face g_boldFace = nullptr;
cairo_font_face_t* g_regular = nullptr;
cairo_font_face_t* g_bold = nullptr;

}  // namespace

// A regular face that is already set marks the work as done, so a second call returns true and
// ignores its paths. error must not be null, as a failure writes to it.
bool TextFaces::Init(const std::string& regularPath, const std::string& boldPath, std::string* error) {
  if (g_regular) return true;
  if (FT_Init_FreeType(&g_ft)) {
    *error = "FreeType does not start";
    return false;
  }
  if (FT_New_Face(g_ft, regularPath.c_str(), 0, &g_regularFace) ||
      FT_New_Face(g_ft, boldPath.c_str(), 0, &g_boldFace)) {
    *error = "cannot open the text faces " + regularPath + ", " + boldPath;
    return false;
  }
  g_regular = cairo_ft_font_face_create_for_ft_face(g_regularFace, 0);
  g_bold = cairo_ft_font_face_create_for_ft_face(g_boldFace, 0);
  return true;
}

cairo_font_face_t* TextFaces::Regular() { return g_regular; }
cairo_font_face_t* TextFaces::Bold() { return g_bold; }

// The Cairo faces use the FreeType faces without owning them, and Cairo's caches may still hold
// them, so both are dropped before FT_Done_Face.
void TextFaces::Shutdown() {
  if (g_regular) cairo_font_face_destroy(g_regular);
  if (g_bold) cairo_font_face_destroy(g_bold);
  g_regular = g_bold = nullptr;
  cairo_debug_reset_static_data();
  if (g_regularFace) FT_Done_Face(g_regularFace);
  if (g_boldFace) FT_Done_Face(g_boldFace);
  if (g_ft) FT_Done_FreeType(g_ft);
  g_regularFace = g_boldFace = nullptr;
  g_ft = nullptr;
}

void DrawTextCentered(cairo_t* cr, int surfaceW, int surfaceH, const std::string& text, double cx, double cy,
                      const TextStyle& style) {
  // Empty text still gives one line, so the line count is never zero in the divisions below.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  cairo_save(cr);
  cairo_set_font_face(cr, style.bold ? TextFaces::Bold() : TextFaces::Regular());
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double lineH = style.size * style.lineGap;
  double top = cy - lineH * static_cast<double>(lines.size()) / 2;
  cairo_new_path(cr);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, lines[i].c_str(), &te);
    // Centres the font's ascent and descent in the line's slot: a slot of 28.8 with ascent 22 and
    // descent 6 puts the baseline 22.4 down.
    double baseline = top + lineH * static_cast<double>(i) + (lineH + fe.ascent - fe.descent) / 2;
    cairo_move_to(cr, cx - te.x_advance / 2, baseline);
    cairo_text_path(cr, lines[i].c_str());
  }
  if (style.shadowAlpha > 0) SoftShadow(cr, surfaceW, surfaceH, 2, 3, style.shadowBlur, style.shadowAlpha);
  if (style.outlineWidth > 0) {
    SetColor(cr, style.outline);
    // Doubled because the fill covers the inner half of the stroke.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + lineH * static_cast<double>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    double a = static_cast<double>(i) / static_cast<double>(lines.size());
    double b = static_cast<double>(i + 1) / static_cast<double>(lines.size());
    // Each line gets its own shading: with two lines the stops fall at 0.1 and 0.425, then 0.6 and
    // 0.925.
    AddStop(fill, a + (b - a) * 0.2, style.fillTop);
    AddStop(fill, a + (b - a) * 0.85, style.fillBottom);
  }
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
}

}  // namespace datagen
