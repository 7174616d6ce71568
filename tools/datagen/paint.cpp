/*
 * Paints the demo data's images with cairo: underwater backdrops, widgets, text, ornaments and a
 * fish texture. Callers pass a cairo context, mostly with the surface's size, and each painter
 * builds a path, fills or strokes it from a gradient and leaves the pixels on that surface.
 * Colours are 0xAARRGGBB words, mixed by small helpers and passed to cairo as fractions. Widgets
 * lay down a blurred shadow first, then the body, the border and the text. Text needs the two
 * global font faces, so TextFaces::Init must succeed before any painter that writes text, and
 * Shutdown must come after the last one.
 */
#include "tools/datagen/paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

namespace {

// These five handles are filled by TextFaces::Init and cleared by TextFaces::Shutdown. No lock
// guards them, so loading, text drawing and shutdown must not overlap on different threads.
FT_Library g_ft = nullptr;
FT_Face g_regularFace = nullptr;
FT_Face g_boldFace = nullptr;
cairo_font_face_t* g_regular = nullptr;
cairo_font_face_t* g_bold = nullptr;

// The shift picks the byte of a 0xAARRGGBB colour: 24 is alpha, 16 red, 8 green and 0 blue. The
// result runs from 0 to 1, as cairo expects.
double Channel(unsigned argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; }

// alphaScale multiplies the alpha byte the colour already has. An opaque 0xFF colour with a scale
// of 0.20 gives a stop of alpha 0.2, while a half transparent one would give about 0.1.
void AddStop(cairo_pattern_t* p, double at, unsigned argb, double alphaScale = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, at, Channel(argb, 16), Channel(argb, 8), Channel(argb, 0),
                                    Channel(argb, 24) * alphaScale);
}

// Blends all four bytes separately, alpha included, so t = 0 gives a and t = 1 gives b. A byte
// going from 0x00 to 0xFF at t = 0.5 is 127.5 and rounds to 0x80. The clamp keeps a t outside 0 to
// 1 from spilling one byte into its neighbour.
unsigned Mix(unsigned a, unsigned b, double t) {
  unsigned out = 0;
  for (int s = 0; s < 32; s += 8) {
    double v = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    out |= static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 255.0))) << s;
  }
  return out;
}

// Box blur of one channel row set, radius r, with clamped edges.
void BoxBlurPass(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
  // One routine serves both directions: a line is a row or a column, and len is the number of
  // pixels along it.
  int len = horizontal ? w : h;
  int lines = horizontal ? h : w;
  float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    // Reads past either end return the end pixel, which lets the window hang over the border
    // without special cases and keeps edges from darkening.
    auto at = [&](int i) -> float& {
      i = std::clamp(i, 0, len - 1);
      return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
    };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < len; ++i) {
      float& out = horizontal ? dst[static_cast<size_t>(l) * w + i] : dst[static_cast<size_t>(i) * w + l];
      out = sum * norm;
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

// Opens both font files and wraps each for cairo. On failure it returns false and writes the
// reason to error, which must then not be null.
bool TextFaces::Init(const std::string& regularPath, const std::string& boldPath, std::string* error) {
  // Once the faces are loaded, further calls succeed at once and ignore their paths. Other fonts
  // need a Shutdown first.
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
  // The cairo face refers to the FreeType face and does not own it, so the FreeType face must
  // outlive every cairo use of it. Shutdown's order depends on this.
  g_regular = cairo_ft_font_face_create_for_ft_face(g_regularFace, 0);
  g_bold = cairo_ft_font_face_create_for_ft_face(g_boldFace, 0);
  return true;
}

cairo_font_face_t* TextFaces::Regular() { return g_regular; }
cairo_font_face_t* TextFaces::Bold() { return g_bold; }

// Tears down in the reverse order of Init. The null checks and the resets make a second call
// harmless to the handles, and let Init load faces again afterwards.
void TextFaces::Shutdown() {
  if (g_regular) cairo_font_face_destroy(g_regular);
  if (g_bold) cairo_font_face_destroy(g_bold);
  g_regular = g_bold = nullptr;
  // Cairo's font caches can still hold scaled fonts built on the FreeType faces after our own
  // references are gone. Emptying them here, before FT_Done_Face, keeps cairo from touching a
  // freed face. No cairo context or surface may still be in use at this point.
  cairo_debug_reset_static_data();
  if (g_regularFace) FT_Done_Face(g_regularFace);
  if (g_boldFace) FT_Done_Face(g_boldFace);
  if (g_ft) FT_Done_FreeType(g_ft);
  g_regularFace = g_boldFace = nullptr;
  g_ft = nullptr;
}

void SetColor(cairo_t* cr, unsigned argb, double alphaScale) {
  cairo_set_source_rgba(cr, Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24) * alphaScale);
}

// Both mix towards an opaque colour and then put back the alpha bits of the input, so an opaque
// colour stays opaque. An amount of 0 leaves the colour alone and 1 gives white or black.
unsigned Lighten(unsigned argb, double amount) { return Mix(argb, 0xFFFFFFFFu, amount) | (argb & 0xFF000000u); }
unsigned Darken(unsigned argb, double amount) { return Mix(argb, 0xFF000000u, amount) | (argb & 0xFF000000u); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side, so a caller can ask for more and get a pill. A
  // 100 by 20 box with r = 26 gets corners of 10.
  r = std::min({r, w / 2, h / 2});
  // Starts a separate subpath, as cairo_arc would otherwise draw a line from the current point to
  // the first corner. Whatever is already in the path stays there. The arcs then run clockwise on
  // screen from the top right corner, and cairo joins them with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Blurs an image surface in place. Three box passes in each direction come close to a Gaussian,
// and spread the picture by up to three times the radius. A radius below 1 leaves the surface as
// it is.
void BlurSurface(cairo_surface_t* surface, int radius) {
  if (radius < 1) return;
  // Cairo may have drawing pending, so it is flushed before the bytes are read directly. The
  // mark_dirty at the end is the other half: without it cairo could go on using stale cached
  // content.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // A8 has one byte per pixel, and any other format is handled as four. Blurring the four bytes
  // independently works because cairo stores ARGB32 colours premultiplied by alpha.
  int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<float> a(static_cast<size_t>(w) * h), b(a.size());
  for (int ch = 0; ch < channels; ++ch) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = data[y * stride + x * channels + ch];
    // The horizontal pass goes from a to b and the vertical one back from b to a, so the result of
    // every round is in a again.
    for (int pass = 0; pass < 3; ++pass) {
      BoxBlurPass(a, b, w, h, radius, true);
      BoxBlurPass(b, a, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Adding 0.5 rounds to nearest, and the clamp keeps the largest value at 255.5, which
        // still truncates to 255.
        float v = std::clamp(a[static_cast<size_t>(y) * w + x], 0.f, 255.f);
        data[y * stride + x * channels + ch] = static_cast<unsigned char>(v + 0.5f);
      }
  }
  cairo_surface_mark_dirty(surface);
}

// Draws a blurred, offset, dark copy of the context's current path. The path must be set up
// beforehand and is still there afterwards, since cairo_save and cairo_restore do not cover it and
// nothing here clears it. DrawTextCentered relies on this to outline and fill the same glyphs.
// width and height are those of the target surface in pixels, and so are dx, dy and radius,
// whatever transform the caller has set.
void SoftShadow(cairo_t* cr, int width, int height, double dx, double dy, int radius, double alpha) {
  // Only the shape's box (grown by the blur) is blurred, in one channel.
  double x1, y1, x2, y2;
  cairo_save(cr);
  // With the identity matrix the copied path and its extents come out in device pixels, so they
  // can be replayed on a scratch surface that has no transform.
  cairo_identity_matrix(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  // Each of the three blur passes spreads the shape by radius, and 2 more pixels cover rounding. A
  // radius of 2 gives a margin of 8.
  int margin = radius * 3 + 2;
  int bx = std::max(0, static_cast<int>(std::floor(x1 + dx)) - margin);
  int by = std::max(0, static_cast<int>(std::floor(y1 + dy)) - margin);
  int ex = std::min(width, static_cast<int>(std::ceil(x2 + dx)) + margin);
  int ey = std::min(height, static_cast<int>(std::ceil(y2 + dy)) + margin);
  // The shadow lies wholly outside the surface, so there is nothing to draw. The copied path still
  // has to be released on this way out.
  if (ex <= bx || ey <= by) {
    cairo_path_destroy(path);
    return;
  }
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, ex - bx, ey - by);
  cairo_t* s = cairo_create(scratch);
  // Moves the shape by the shadow offset and into the scratch surface's own origin. With a left
  // edge at 20, dx = 2 and radius 1, the margin is 5 and bx is 17, so the edge lands at 5, leaving
  // exactly the margin for the blur.
  cairo_translate(s, dx - bx, dy - by);
  cairo_append_path(s, path);
  cairo_set_source_rgba(s, 0, 0, 0, 1);
  cairo_fill(s);
  cairo_path_destroy(path);
  cairo_destroy(s);
  BlurSurface(scratch, radius);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, 0.01, 0.05, 0.1, alpha);
  // The scratch surface holds only coverage, and the colour comes from the source set above. Its
  // alpha scales the whole shadow.
  cairo_mask_surface(cr, scratch, bx, by);
  cairo_restore(cr);
  cairo_surface_destroy(scratch);
}

// Draws the text with its block of lines centred on (cx, cy). All lines go into one path, which is
// then used for the shadow, the outline and the fill in that order, each covering part of the one
// before. TextFaces must be loaded.
void DrawTextCentered(cairo_t* cr, int surfaceW, int surfaceH, const std::string& text, double cx, double cy,
                      const TextStyle& style) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at line feeds and keeps empty pieces. An empty text gives one empty line, and a
  // trailing line feed adds a blank line that counts in the vertical centring.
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
  // Without hinting, glyph shapes and advances are not snapped to whole pixels, so the measured
  // widths used for centring match the outlines at any size.
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double lineH = style.size * style.lineGap;
  double top = cy - lineH * static_cast<double>(lines.size()) / 2;
  // Drops anything the caller left in the path, which would otherwise be shadowed and filled along
  // with the glyphs.
  cairo_new_path(cr);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, lines[i].c_str(), &te);
    // Centres the font's ascent plus descent within the line. With lineH 40, ascent 30 and descent
    // 8 the baseline is 31 below the line's top, so the glyph box runs from 1 to 39. Font metrics
    // rather than the ink are used, so lines with and without descenders keep an even spacing.
    double baseline = top + lineH * static_cast<double>(i) + (lineH + fe.ascent - fe.descent) / 2;
    cairo_move_to(cr, cx - te.x_advance / 2, baseline);
    cairo_text_path(cr, lines[i].c_str());
  }
  if (style.shadowAlpha > 0) SoftShadow(cr, surfaceW, surfaceH, 2, 3, style.shadowBlur, style.shadowAlpha);
  if (style.outlineWidth > 0) {
    SetColor(cr, style.outline);
    // A stroke is centred on the glyph edge and the fill painted later hides its inner half.
    // Doubling the width leaves outlineWidth visible outside the letters.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // One gradient spans the whole block but repeats the top and bottom colours for every line. With
  // two lines the stops fall at 0.1 and 0.425, then at 0.6 and 0.925, and the gap between the
  // lines hides the jump back to the top colour.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + lineH * static_cast<double>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    double a = static_cast<double>(i) / static_cast<double>(lines.size());
    double b = static_cast<double>(i + 1) / static_cast<double>(lines.size());
    AddStop(fill, a + (b - a) * 0.2, style.fillTop);
    AddStop(fill, a + (b - a) * 0.85, style.fillBottom);
  }
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
}

// Paints a see-through ball: faint in the middle, bright at 0.92 of the radius and gone at the
// edge, which gives a soft rim. The path must be empty on entry, because cairo_arc connects to an
// existing current point.
void DrawBubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.3, r * 0.1, cx, cy, r);
  AddStop(body, 0.0, 0xFFDFF8FF, 0.20 * alpha);
  AddStop(body, 0.70, 0xFF9FE3F0, 0.18 * alpha);
  AddStop(body, 0.92, 0xFFEFFFFF, 0.75 * alpha);
  AddStop(body, 1.0, 0xFFEFFFFF, 0.0);
  cairo_set_source(cr, body);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Pearly highlight up left and a faint one down right.
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.38, cy - r * 0.42);
  cairo_rotate(cr, -0.6);
  // A unit circle under this scale becomes a tilted ellipse, and the radial gradient is stretched
  // with it. The transform is restored before the arc below is stroked, so that line keeps an even
  // width.
  cairo_scale(cr, r * 0.32, r * 0.18);
  cairo_pattern_t* hi = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(hi, 0, 0xFFFFFFFF, 0.95 * alpha);
  AddStop(hi, 1, 0xFFFFFFFF, 0);
  cairo_set_source(cr, hi);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(hi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * alpha);
  cairo_set_line_width(cr, std::max(1.0, r * 0.06));
  cairo_arc(cr, cx, cy, r * 0.72, 0.15 * M_PI, 0.45 * M_PI);
  cairo_stroke(cr);
}

// Layers a shaded ball, a thin coloured rim and a highlight, all lit from the upper left by moving
// the gradient centres. As in DrawBubble, the path must be empty on entry.
void DrawPearl(cairo_t* cr, double cx, double cy, double r, unsigned tint) {
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  AddStop(body, 0.0, 0xFFFFFFFF);
  AddStop(body, 0.35, tint);
  AddStop(body, 0.8, Mix(tint, palette::kPearlPink, 0.6));
  AddStop(body, 1.0, Darken(Mix(tint, 0xFF9DB8C8, 0.5), 0.25));
  cairo_set_source(cr, body);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Iridescent rim: a thin band of teal and pink.
  cairo_pattern_t* rim = cairo_pattern_create_linear(cx - r, cy + r, cx + r, cy - r);
  AddStop(rim, 0, 0xFF7FD6D0, 0.5);
  AddStop(rim, 0.5, 0xFFF3B8C8, 0.35);
  AddStop(rim, 1, 0xFFFFFFFF, 0.1);
  cairo_set_source(cr, rim);
  // For larger pearls the rim stays inside the ball: at r = 50 the line is 6 wide around a radius
  // of 46, so it covers 43 to 49. The minimum of 1 keeps it visible on small ones.
  cairo_set_line_width(cr, std::max(1.0, r * 0.12));
  cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  cairo_pattern_t* hi = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, 0, cx - r * 0.35, cy - r * 0.4,
                                                    r * 0.35);
  AddStop(hi, 0, 0xFFFFFFFF, 0.95);
  AddStop(hi, 1, 0xFFFFFFFF, 0);
  cairo_set_source(cr, hi);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(hi);
}

// Draws the shell upright around (0, 0) and lets the transform place and turn it. The hinge is
// 0.75 r below the centre, and angle is in radians.
void DrawShell(cairo_t* cr, double cx, double cy, double r, unsigned color, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // A scallop: a fan of ribs from the hinge at the bottom.
  const int ribs = 9;
  double hingeY = r * 0.75;
  cairo_new_path(cr);
  cairo_move_to(cr, -r * 0.22, hingeY);
  // The rim runs from 1.1 pi to 1.9 pi, the upper side as y points down, in nine lobes of 16
  // degrees. Each lobe is a curve between two points at radius r, pulled outward by a doubled
  // control point at 1.08 r halfway between them. The tenth turn of the loop only reaches the
  // break, and the last lobe has then already ended at the right side.
  for (int i = 0; i <= ribs; ++i) {
    double a0 = M_PI * (1.1 + 0.8 * i / ribs);
    double a1 = M_PI * (1.1 + 0.8 * (i + 0.5) / ribs);
    if (i == ribs) break;
    double x0 = std::cos(a0) * r, y0 = std::sin(a0) * r + hingeY * 0.35;
    double x1 = std::cos(a1) * r * 1.08, y1 = std::sin(a1) * r * 1.08 + hingeY * 0.35;
    double a2 = M_PI * (1.1 + 0.8 * (i + 1.0) / ribs);
    double x2 = std::cos(a2) * r, y2 = std::sin(a2) * r + hingeY * 0.35;
    if (i == 0) cairo_line_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x1, y1, x2, y2);
  }
  cairo_line_to(cr, r * 0.22, hingeY);
  cairo_close_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_radial(0, hingeY, r * 0.1, 0, hingeY, r * 1.3);
  AddStop(body, 0, Lighten(palette::kGold, 0.3));
  AddStop(body, 0.45, color);
  AddStop(body, 1, Darken(color, 0.2));
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetColor(cr, Darken(color, 0.45), 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  // Ribs.
  cairo_set_line_width(cr, std::max(0.8, r * 0.035));
  // Ribs run from the hinge to the eight notches between the lobes, stopping at 0.95 r to stay
  // inside the outline. They share one path and one stroke, so the translucent lines do not add up
  // to a dark spot where they meet.
  for (int i = 1; i < ribs; ++i) {
    double a = M_PI * (1.1 + 0.8 * i / ribs);
    cairo_move_to(cr, 0, hingeY);
    cairo_line_to(cr, std::cos(a) * r * 0.95, std::sin(a) * r * 0.95 + hingeY * 0.35);
  }
  SetColor(cr, Darken(color, 0.35), 0.55);
  cairo_stroke(cr);
  // Hinge.
  RoundedRect(cr, -r * 0.3, hingeY - r * 0.08, r * 0.6, r * 0.22, r * 0.08);
  SetColor(cr, Darken(color, 0.1));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints from back to front: water, light shafts, glints, the optional seabed, bubbles and a
// vignette over everything. depth is meant to run from 0 to 1 and moves the palette towards the
// dark end while dimming the shafts.
void DrawWaterBackdrop(cairo_t* cr, int w, int h, unsigned seed, double depth, int bubbles, bool seabed) {
  // Every random value below comes from this one generator, in sequence. Adding, removing or
  // reordering a Range call therefore changes all shapes drawn after it, and turning the seabed
  // off changes the bubbles too.
  Rng rng(seed);
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, h);
  // Each stop moves one colour down the scale as depth grows. At 0 the gradient goes from surface
  // teal through mid teal to deep blue, at 1 from mid teal through deep blue to abyss.
  AddStop(water, 0, Mix(palette::kSurfaceTeal, palette::kMidTeal, depth));
  AddStop(water, 0.45, Mix(palette::kMidTeal, palette::kDeepBlue, depth));
  AddStop(water, 1, Mix(palette::kDeepBlue, palette::kAbyss, depth));
  cairo_set_source(cr, water);
  cairo_paint(cr);
  cairo_pattern_destroy(water);

  // Light shafts from the surface.
  for (int i = 0; i < 7; ++i) {
    double x = rng.Range(-0.1, 1.0) * w;
    double top = rng.Range(0.03, 0.09) * w;
    double spread = rng.Range(0.12, 0.3) * w;
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, 0, 0, h * 0.85);
    AddStop(shaft, 0, 0xFFE8FFF8, rng.Range(0.10, 0.22) * (1 - depth * 0.6));
    AddStop(shaft, 1, 0xFFE8FFF8, 0);
    // The shafts lean right and widen downward. With w = 1000, x = 100, top = 50 and spread = 200,
    // the upper edge runs from 100 to 150 and the lower one from 180 to 350.
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + top, 0);
    cairo_line_to(cr, x + top + spread, h * 0.85);
    cairo_line_to(cr, x + spread * 0.4, h * 0.85);
    cairo_close_path(cr);
    cairo_set_source(cr, shaft);
    cairo_fill(cr);
    cairo_pattern_destroy(shaft);
  }
  // Caustic glints near the surface.
  for (int i = 0; i < 40; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h * 0.18), r = rng.Range(0.01, 0.04) * w;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.35);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    AddStop(g, 0, 0xFFFFFFFF, 0.10);
    AddStop(g, 1, 0xFFFFFFFF, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  if (seabed) {
    // Far and near dunes, seaweed, shells and pearls.
    for (int layer = 0; layer < 2; ++layer) {
      double base = h * (layer == 0 ? 0.80 : 0.88);
      cairo_move_to(cr, 0, h);
      cairo_line_to(cr, 0, base);
      double x = 0;
      // Joins random curves until the right edge is reached. The last one usually ends beyond w,
      // where the surface cuts it off, and the line to (w, h) then closes the shape.
      while (x < w) {
        double step = rng.Range(0.12, 0.25) * w;
        cairo_curve_to(cr, x + step * 0.3, base - rng.Range(0, 0.06) * h, x + step * 0.7,
                       base + rng.Range(-0.03, 0.03) * h, x + step, base + rng.Range(-0.02, 0.02) * h);
        x += step;
      }
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      // The gradient starts 0.06 h above the base line, the greatest height the control points
      // above allow, so the crests stay within its range.
      cairo_pattern_t* sand = cairo_pattern_create_linear(0, base - h * 0.06, 0, h);
      unsigned top = layer == 0 ? Mix(palette::kSeaweed, palette::kDeepBlue, 0.5) : Darken(palette::kSand, 0.35);
      AddStop(sand, 0, Mix(top, palette::kDeepBlue, depth * 0.5));
      AddStop(sand, 1, Mix(palette::kAbyss, top, 0.3));
      cairo_set_source(cr, sand);
      cairo_fill(cr);
      cairo_pattern_destroy(sand);
      // Seaweed belongs to the far layer and is drawn before the near dune, which then covers
      // whatever part lies behind it.
      if (layer == 0) {
        for (int s = 0; s < 14; ++s) {
          double sx = rng.Range(0, w), len = rng.Range(0.12, 0.3) * h, sway = rng.Range(-0.05, 0.05) * w;
          double sy = base + rng.Range(0, 0.05) * h;
          cairo_move_to(cr, sx, sy);
          cairo_curve_to(cr, sx + sway, sy - len * 0.4, sx - sway, sy - len * 0.7, sx + sway * 0.5, sy - len);
          SetColor(cr, Mix(palette::kSeaweed, palette::kDeepBlue, 0.2 + depth * 0.4), 0.9);
          // The widths are given for a picture 1024 pixels wide and scale with w, so at 2048 they
          // range from 8 to 18.
          cairo_set_line_width(cr, rng.Range(4, 9) * w / 1024.0);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(cr);
        }
      }
    }
    for (int s = 0; s < 6; ++s) {
      double sx = rng.Range(0.05, 0.95) * w, sy = h * rng.Range(0.9, 0.97), r = rng.Range(0.018, 0.03) * w;
      // Of the six items, numbers 2 and 5 are pearls. Shells 1 and 3 are plain coral, and 0 and 4
      // are mixed half way to gold.
      if (s % 3 == 2)
        DrawPearl(cr, sx, sy, r * 0.6);
      else
        DrawShell(cr, sx, sy, r, s % 2 ? palette::kCoral : Mix(palette::kCoral, palette::kGold, 0.5),
                  rng.Range(-0.4, 0.4));
    }
  }
  for (int i = 0; i < bubbles; ++i) {
    double r = rng.Range(0.004, 0.018) * w;
    DrawBubble(cr, rng.Range(0, w), rng.Range(0.05, 0.9) * h, r, rng.Range(0.5, 1.0));
  }
  // Vignette towards the deep.
  cairo_pattern_t* vig = cairo_pattern_create_radial(w / 2.0, h * 0.4, h * 0.3, w / 2.0, h * 0.45, w * 0.75);
  AddStop(vig, 0, palette::kAbyss, 0);
  AddStop(vig, 1, palette::kAbyss, 0.55);
  cairo_set_source(cr, vig);
  cairo_paint(cr);
  cairo_pattern_destroy(vig);
}

// Fills a widening beam and then erases its sides. The erasing affects everything already on the
// surface, so the ray needs a transparent surface of its own, with an alpha channel.
void DrawLightRay(cairo_t* cr, int w, int h) {
  // Base at the top centre (the hot spot), widening and fading outward.
  cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(along, 0, 0xFFFFF6D8, 0.0);
  AddStop(along, 0.12, 0xFFFFF6D8, 0.30);
  AddStop(along, 1, 0xFFBFF4FF, 0.0);
  cairo_move_to(cr, w * 0.46, 0);
  cairo_line_to(cr, w * 0.54, 0);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_set_source(cr, along);
  cairo_fill(cr);
  cairo_pattern_destroy(along);
  // Soft side edges: fade the outer columns.
  cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
  AddStop(across, 0, 0xFF000000, 1);
  AddStop(across, 0.35, 0xFF000000, 0);
  AddStop(across, 0.65, 0xFF000000, 0);
  AddStop(across, 1, 0xFF000000, 1);
  // DEST_OUT removes existing pixels in proportion to the source's alpha, and the source's colour
  // does not matter. Columns at 0 and w vanish completely, those from 0.35 w to 0.65 w are
  // untouched. OVER must be set again, or later drawing on this context would erase as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source(cr, across);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(across);
}

void DrawButton(cairo_t* cr, int w, int h, const std::string& text, unsigned color, bool hover, double textSize) {
  double pad = 5;
  // The body sits 4 pixels from the top and 6 from the bottom, since its shadow is shifted 2
  // pixels down.
  double bx = pad, by = pad - 1, bw = w - 2 * pad, bh = h - 2 * pad;
  RoundedRect(cr, bx, by, bw, bh, bh / 2);
  // The shadow is painted under the whole shape, so it has to come before the body, which leaves
  // only the blurred border showing.
  SoftShadow(cr, w, h, 0, 2, 2, 0.6);
  unsigned base = hover ? Lighten(color, 0.18) : color;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, by, 0, by + bh);
  AddStop(body, 0, Lighten(base, 0.35));
  AddStop(body, 0.5, base);
  AddStop(body, 1, Darken(base, 0.3));
  RoundedRect(cr, bx, by, bw, bh, bh / 2);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetColor(cr, hover ? Lighten(palette::kGold, 0.3) : palette::kGold);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // Gloss on the upper half.
  RoundedRect(cr, bx + bh * 0.25, by + 2.5, bw - bh * 0.5, bh * 0.42, bh * 0.2);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, by, 0, by + bh * 0.45);
  AddStop(gloss, 0, 0xFFFFFFFF, hover ? 0.55 : 0.4);
  AddStop(gloss, 1, 0xFFFFFFFF, 0.02);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  TextStyle ts;
  // A textSize of 0 or less means half the body height. A button 50 pixels high has a body of 40
  // and gets text of size 20.
  ts.size = textSize > 0 ? textSize : bh * 0.5;
  ts.fillTop = 0xFFFFFFFF;
  ts.fillBottom = hover ? 0xFFFFF3D0 : palette::kPearl;
  // Derived from color rather than from the lightened base, so the outline does not change between
  // the normal and the hover picture.
  ts.outline = Darken(color, 0.6);
  ts.outlineWidth = 1.6;
  ts.shadowAlpha = 0.35;
  ts.shadowBlur = 1;
  DrawTextCentered(cr, w, h, text, w / 2.0, by + bh / 2.0, ts);
}

namespace {

// The panels' frame: a gold gradient edge and a fine pearl line inside it.
void StrokeGoldPearlBorder(cairo_t* cr, double x, double y, double pw, double ph, double r, double innerWidth,
                           double innerAlpha) {
  // A 3 pixel line centred 1.5 inside the edge covers exactly the outer 3 pixels and never leaves
  // the panel. Reducing the radius by the same 1.5 keeps the corners concentric, and the inner
  // line below does likewise with 6.
  RoundedRect(cr, x + 1.5, y + 1.5, pw - 3, ph - 3, r - 1.5);
  cairo_set_line_width(cr, 3);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, y, 0, y + ph);
  AddStop(gold, 0, Lighten(palette::kGold, 0.35));
  AddStop(gold, 0.5, palette::kGold);
  AddStop(gold, 1, palette::kDeepGold);
  cairo_set_source(cr, gold);
  cairo_stroke(cr);
  cairo_pattern_destroy(gold);
  RoundedRect(cr, x + 6, y + 6, pw - 12, ph - 12, r - 6);
  cairo_set_line_width(cr, innerWidth);
  SetColor(cr, palette::kPearl, innerAlpha);
  cairo_stroke(cr);
}

}  // namespace

// Builds the panel in layers: shadow, glass, waves, border, pearls, then the title and body if
// they are not empty. titleY is a fraction of the panel's inner height, and a titleSize of 0 or
// less picks a size from h.
void DrawPanel(cairo_t* cr, int w, int h, const std::string& title, const std::string& body, double titleY,
               double titleSize) {
  double pad = 8, r = 26;
  double x = pad, y = pad, pw = w - 2 * pad, ph = h - 2 * pad;
  RoundedRect(cr, x, y, pw, ph, r);
  SoftShadow(cr, w, h, 0, 3, 4, 0.7);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, y, 0, y + ph);
  AddStop(glass, 0, Mix(palette::kSurfaceTeal, palette::kMidTeal, 0.3), 0.96);
  AddStop(glass, 0.55, palette::kMidTeal, 0.96);
  AddStop(glass, 1, palette::kDeepBlue, 0.97);
  RoundedRect(cr, x, y, pw, ph, r);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  // Gentle wave pattern inside.
  cairo_save(cr);
  RoundedRect(cr, x, y, pw, ph, r);
  // The clip cuts the waves at the rounded corners. It can only be widened again by the restore
  // after the loop, and the border has to come after that.
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < 6; ++i) {
    double wy = y + ph * (0.25 + 0.13 * i);
    cairo_move_to(cr, x, wy);
    // Points 8 pixels apart are close enough for a smooth look, as one wave is about 180 pixels
    // long. The i * 37 shifts each line sideways so that they do not run parallel.
    for (double wx = x; wx <= x + pw; wx += 8) cairo_line_to(cr, wx, wy + std::sin((wx + i * 37) * 0.035) * 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.045);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Double border: gold outside, pearl inside.
  StrokeGoldPearlBorder(cr, x, y, pw, ph, r, 1.2, 0.45);
  // Pearls at the corners and a shell on top.
  double inset = r * 0.55;
  DrawPearl(cr, x + inset, y + inset, 6);
  DrawPearl(cr, x + pw - inset, y + inset, 6);
  DrawPearl(cr, x + inset, y + ph - inset, 6);
  DrawPearl(cr, x + pw - inset, y + ph - inset, 6);
  if (!title.empty()) {
    TextStyle ts;
    ts.size = titleSize > 0 ? titleSize : std::min(30.0, h * 0.13);
    ts.fillTop = Lighten(palette::kGold, 0.55);
    ts.fillBottom = palette::kGold;
    ts.outline = palette::kInk;
    ts.outlineWidth = 2.5;
    // titleY marks roughly the top of a one-line title, so half the text size is added to get its
    // centre. With h = 316 the inner height is 300 and the size 30, and titleY = 0.1 puts the
    // centre at 8 + 30 + 15 = 53.
    DrawTextCentered(cr, w, h, title, w / 2.0, y + ph * titleY + ts.size * 0.5, ts);
  }
  if (!body.empty()) {
    TextStyle ts;
    ts.size = std::min(22.0, h * 0.095);
    ts.bold = false;
    ts.fillTop = 0xFFFFFFFF;
    ts.fillBottom = palette::kPearl;
    ts.outline = palette::kInk;
    ts.outlineWidth = 1.5;
    ts.shadowAlpha = 0.3;
    // The point given is the centre of the body text, so extra lines extend it upward towards the
    // title as well as downward.
    DrawTextCentered(cr, w, h, body, w / 2.0, y + ph * (title.empty() ? 0.35 : 0.45), ts);
  }
}

// The track is centred on (cx, cy) with a fixed height of 12, whereas DrawInsetField takes its top
// left corner. Both run from dark at the top to lighter below, which makes them look sunken.
void DrawSliderTrack(cairo_t* cr, double cx, double cy, double w) {
  double h = 12;
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  cairo_pattern_t* well = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
  AddStop(well, 0, palette::kAbyss);
  AddStop(well, 1, palette::kMidTeal);
  cairo_set_source(cr, well);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(well);
  SetColor(cr, palette::kGold, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DrawInsetField(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, 8);
  cairo_pattern_t* well = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(well, 0, palette::kAbyss, 0.9);
  AddStop(well, 1, palette::kDeepBlue, 0.9);
  cairo_set_source(cr, well);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(well);
  SetColor(cr, palette::kPearl, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DrawCheck(cairo_t* cr, int size, bool checked) {
  // The box keeps a margin of 12 percent for its shadow. At size 50 it starts at 6 and is 38 wide,
  // and the tick's points are fractions of that 38.
  double p = size * 0.12, s = size - 2 * p;
  RoundedRect(cr, p, p, s, s, s * 0.25);
  SoftShadow(cr, size, size, 0, 1.5, 2, 0.5);
  cairo_pattern_t* well = cairo_pattern_create_linear(0, p, 0, p + s);
  AddStop(well, 0, palette::kDeepBlue);
  AddStop(well, 1, palette::kMidTeal);
  RoundedRect(cr, p, p, s, s, s * 0.25);
  cairo_set_source(cr, well);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(well);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  if (checked) {
    cairo_move_to(cr, p + s * 0.2, p + s * 0.52);
    cairo_line_to(cr, p + s * 0.42, p + s * 0.75);
    cairo_line_to(cr, p + s * 0.85, p + s * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, palette::kInk, 0.8);
    cairo_set_line_width(cr, s * 0.2);
    // The tick is stroked twice along one path, first wide in ink and then narrower in coral. That
    // leaves an ink edge of 0.04 s on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, palette::kCoral);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
  }
}

void DrawKnob(cairo_t* cr, int w, int h, unsigned color) {
  double rx = w * 0.42, ry = h * 0.42;
  // The ellipse is built as a unit circle under a scale. Cairo fixes path points when they are
  // added, so restoring the matrix keeps the shape, while the later stroke gets an even width
  // instead of a stretched one.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SoftShadow(cr, w, h, 0, 1.5, 2, 0.55);
  cairo_pattern_t* body = cairo_pattern_create_radial(w * 0.38, h * 0.32, 1, w / 2.0, h / 2.0, std::max(rx, ry));
  AddStop(body, 0, 0xFFFFFFFF);
  AddStop(body, 0.35, Lighten(color, 0.25));
  AddStop(body, 1, Darken(color, 0.35));
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

void DrawSelectSlot(cairo_t* cr, int w, int h, bool on) {
  double p = 4;
  RoundedRect(cr, p, p, w - 2 * p, h - 2 * p, (h - 2 * p) / 2);
  if (on) {
    SoftShadow(cr, w, h, 0, 0, 3, 0.0);
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, p, 0, h - p);
    AddStop(glow, 0, Lighten(palette::kCoral, 0.35), 0.85);
    AddStop(glow, 1, Darken(palette::kCoral, 0.2), 0.85);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    SetColor(cr, Lighten(palette::kGold, 0.3));
    cairo_set_line_width(cr, 2.5);
  } else {
    SetColor(cr, palette::kDeepBlue, 0.45);
    cairo_fill_preserve(cr);
    SetColor(cr, palette::kPearl, 0.5);
    cairo_set_line_width(cr, 1.5);
  }
  // Both branches keep the slot's path and only choose the fill, then the border's colour and
  // width, which this stroke uses.
  cairo_stroke(cr);
}

// Everything is drawn relative to the tip and scaled by size. The ink outline is stroked before
// the fill, so about 1.3 units of it remain visible around the shape and extend past the tip.
void DrawPointer(cairo_t* cr, double x, double y, double size, double shimmer) {
  // An arrow with a rounded fin body; the tip at (x, y).
  cairo_save(cr);
  cairo_translate(cr, x, y);
  double s = size;
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, s * 0.08, s * 0.3, s * 0.12, s * 0.55, s * 0.1, s * 0.78);
  cairo_curve_to(cr, s * 0.22, s * 0.66, s * 0.3, s * 0.6, s * 0.4, s * 0.58);
  cairo_curve_to(cr, s * 0.5, s * 0.72, s * 0.55, s * 0.8, s * 0.6, s * 0.9);
  cairo_line_to(cr, s * 0.72, s * 0.84);
  cairo_curve_to(cr, s * 0.68, s * 0.72, s * 0.62, s * 0.62, s * 0.55, s * 0.52);
  cairo_curve_to(cr, s * 0.66, s * 0.5, s * 0.74, s * 0.5, s * 0.82, s * 0.52);
  cairo_curve_to(cr, s * 0.55, s * 0.3, s * 0.3, s * 0.12, 0, 0);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, palette::kInk, 0.9);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, s * 0.7, s * 0.8);
  double t = shimmer;
  AddStop(body, 0, Lighten(palette::kGold, 0.45));
  // shimmer moves a white glint along the arrow: its stop goes from 0.15 at 0 to 0.75 at 1, with
  // the gold stop 0.15 behind. The clamps hold both between the end stops and in the right order
  // even for values outside 0 to 1.
  AddStop(body, std::clamp(0.15 + 0.6 * t, 0.05, 0.9), 0xFFFFFFFF);
  AddStop(body, std::clamp(0.3 + 0.6 * t, 0.1, 0.95), palette::kGold);
  AddStop(body, 1, palette::kCoral);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  DrawPearl(cr, s * 0.12, s * 0.14, s * 0.07);
  cairo_restore(cr);
}

void DrawCaret(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  RoundedRect(cr, x, y, w, h, w / 2);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(g, 0, 0xFFFFFFFF, alpha);
  AddStop(g, 1, palette::kGold, alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawEar(cairo_t* cr, int w, int h, bool right) {
  cairo_save(cr);
  // The ornament is laid out for the left corner. For the right one this transform maps x to w -
  // x, so both sides come from the same numbers.
  if (right) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  // Corner ornament: a curling frond from the corner, a shell and pearls.
  for (int i = 0; i < 3; ++i) {
    // The three fronds shrink by the factors 1, 0.78 and 0.56. Their ink lines are 9, 7 and 5 wide
    // and the coloured ones 5, 4 and 3, so the ink edge thins from 2 to 1 as well.
    double k = 1.0 - i * 0.22;
    cairo_move_to(cr, 0, h * 0.05 * i);
    cairo_curve_to(cr, w * 0.55 * k, h * 0.1, w * 0.75 * k, h * 0.55 * k, w * 0.35 * k, h * 0.8 * k);
    cairo_curve_to(cr, w * 0.2 * k, h * 0.9 * k, w * 0.12 * k, h * 0.7 * k, w * 0.22 * k, h * 0.62 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, palette::kInk, 0.7);
    cairo_set_line_width(cr, 9 - 2 * i);
    cairo_stroke_preserve(cr);
    SetColor(cr, i == 1 ? palette::kCoral : Mix(palette::kSeaweed, palette::kSurfaceTeal, 0.4 + 0.2 * i));
    cairo_set_line_width(cr, 5 - i);
    cairo_stroke(cr);
  }
  DrawShell(cr, w * 0.24, h * 0.22, std::min(w, h) * 0.2, palette::kCoral, 0.6);
  DrawPearl(cr, w * 0.52, h * 0.14, std::min(w, h) * 0.07);
  DrawPearl(cr, w * 0.12, h * 0.5, std::min(w, h) * 0.05);
  cairo_restore(cr);
}

// All text sizes follow h alone, so w must leave enough room for the title. At h = 200 the title
// has size 100 and is centred at 80, with the subtitle of size 30 at 160. Without a subtitle the
// title moves down to 96.
void DrawLogo(cairo_t* cr, int w, int h, const std::string& title, const std::string& subtitle) {
  // A soft glow behind the title, shells either side.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h * 0.45);
  cairo_scale(cr, w * 0.48, h * 0.42);
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(glow, 0, palette::kSurfaceTeal, 0.55);
  AddStop(glow, 1, palette::kSurfaceTeal, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);
  DrawShell(cr, w * 0.09, h * 0.5, h * 0.2, palette::kCoral, -0.5);
  DrawShell(cr, w * 0.91, h * 0.5, h * 0.2, palette::kCoral, 0.5);
  TextStyle ts;
  ts.size = h * 0.5;
  ts.fillTop = Lighten(palette::kGold, 0.6);
  ts.fillBottom = palette::kDeepGold;
  ts.outline = palette::kInk;
  ts.outlineWidth = h * 0.03;
  ts.shadowAlpha = 0.6;
  ts.shadowBlur = 4;
  DrawTextCentered(cr, w, h, title, w / 2.0, subtitle.empty() ? h * 0.48 : h * 0.4, ts);
  if (!subtitle.empty()) {
    TextStyle st;
    st.size = h * 0.15;
    st.bold = false;
    st.fillTop = 0xFFFFFFFF;
    st.fillBottom = palette::kPearlPink;
    st.outline = palette::kInk;
    st.outlineWidth = 1.5;
    DrawTextCentered(cr, w, h, subtitle, w / 2.0, h * 0.8, st);
  }
  DrawPearl(cr, w * 0.2, h * 0.78, h * 0.05);
  DrawPearl(cr, w * 0.8, h * 0.78, h * 0.05);
}

void DrawIcon(cairo_t* cr, int size) {
  double c = size / 2.0;
  cairo_pattern_t* disc = cairo_pattern_create_radial(c * 0.8, c * 0.7, size * 0.05, c, c, c);
  AddStop(disc, 0, palette::kSurfaceTeal);
  AddStop(disc, 1, palette::kDeepBlue);
  cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
  cairo_set_source(cr, disc);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(disc);
  SetColor(cr, palette::kGold);
  // Below 25 pixels the rim would get thinner than one pixel, so it is held at 1.
  cairo_set_line_width(cr, std::max(1.0, size * 0.04));
  cairo_stroke(cr);
  DrawShell(cr, c, c * 0.95, size * 0.3, palette::kCoral);
  DrawPearl(cr, c, c * 1.3, size * 0.12);
}

void DrawMenuPlaque(cairo_t* cr, int w, int h, double separatorY) {
  // The 12 pixels above the plaque are for the crest. Its shell has radius 13 and is centred at
  // 11, and its highest lobe reaches to about 0.7, so a larger crest or a smaller top would be cut
  // off.
  double pad = 5, top = 12, r = 24;
  double x = pad, pw = w - 2 * pad, ph = h - top - pad;
  RoundedRect(cr, x, top, pw, ph, r);
  SoftShadow(cr, w, h, 0, 3, 3, 0.7);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, top, 0, top + ph);
  AddStop(glass, 0, Mix(palette::kSurfaceTeal, palette::kMidTeal, 0.2), 0.94);
  AddStop(glass, 0.5, palette::kMidTeal, 0.94);
  AddStop(glass, 1, Mix(palette::kMidTeal, palette::kDeepBlue, 0.7), 0.96);
  RoundedRect(cr, x, top, pw, ph, r);
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  // A pearly sheen down the left, as on the inside of a shell.
  cairo_save(cr);
  RoundedRect(cr, x, top, pw, ph, r);
  cairo_clip(cr);
  cairo_pattern_t* sheen = cairo_pattern_create_linear(x, 0, x + pw, 0);
  AddStop(sheen, 0, palette::kPearlPink, 0.22);
  AddStop(sheen, 0.35, palette::kPearl, 0.06);
  AddStop(sheen, 1, palette::kPearl, 0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
  StrokeGoldPearlBorder(cr, x, top, pw, ph, r, 1.0, 0.4);
  // separatorY is measured from the top of the surface, not of the plaque. A value of 0 or less
  // means no separator.
  if (separatorY > 0) {
    cairo_pattern_t* line = cairo_pattern_create_linear(x + 14, 0, x + pw - 14, 0);
    AddStop(line, 0, palette::kPearl, 0);
    AddStop(line, 0.5, palette::kPearl, 0.7);
    AddStop(line, 1, palette::kPearl, 0);
    cairo_set_source(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x + 14, separatorY);
    cairo_line_to(cr, x + pw - 14, separatorY);
    cairo_stroke(cr);
    cairo_pattern_destroy(line);
    DrawPearl(cr, w / 2.0, separatorY, 3.5);
  }
  // The crest: a small scallop over the top edge, pearls at the lower corners.
  DrawShell(cr, w / 2.0, top - 1, 13, palette::kCoral);
  DrawPearl(cr, x + r * 0.5, top + ph - r * 0.5, 4.5);
  DrawPearl(cr, x + pw - r * 0.5, top + ph - r * 0.5, 4.5);
}

// Without hover only the text is painted and the rest of the surface is left as it was. A textSize
// of 0 or less gives 0.6 of the height.
void DrawMenuItem(cairo_t* cr, int w, int h, const std::string& text, bool hover, double textSize) {
  if (hover) {
    double p = 2;
    RoundedRect(cr, p, p, w - 2 * p, h - 2 * p, (h - 2 * p) / 2);
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, p, 0, h - p);
    AddStop(glow, 0, Lighten(palette::kCoral, 0.4), 0.9);
    AddStop(glow, 0.55, palette::kCoral, 0.85);
    AddStop(glow, 1, Darken(palette::kCoral, 0.25), 0.9);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    SetColor(cr, Lighten(palette::kGold, 0.25));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    RoundedRect(cr, h * 0.4, p + 1.5, w - h * 0.8, (h - 2 * p) * 0.4, h * 0.15);
    SetColor(cr, 0xFFFFFFFF, 0.3);
    cairo_fill(cr);
  }
  TextStyle ts;
  ts.size = textSize > 0 ? textSize : h * 0.6;
  ts.fillTop = hover ? 0xFFFFFFFF : Lighten(palette::kGold, 0.7);
  ts.fillBottom = hover ? 0xFFFFF3D0 : palette::kGold;
  ts.outline = hover ? Darken(palette::kCoral, 0.6) : palette::kInk;
  ts.outlineWidth = 1.8;
  ts.shadowAlpha = hover ? 0.3 : 0.5;
  ts.shadowBlur = 1;
  DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0, ts);
}

void DrawShadowBlob(cairo_t* cr, int w, int h, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // The unit circle is stretched to touch all four sides. Since the alpha falls to 0 at its edge,
  // no hard border shows where it meets them.
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(g, 0, palette::kAbyss, alpha);
  AddStop(g, 0.55, palette::kAbyss, alpha * 0.6);
  AddStop(g, 1, palette::kAbyss, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

namespace {

// Replaces the current path with a closed polygon through the points in their given order.
// DrawFishSkin calls it twice per fin, as filling and stroking uses up the first path before the
// clip needs it.
void FishOutline(cairo_t* cr, const std::vector<FishPoint>& pts) {
  cairo_new_path(cr);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, pts[i].x, pts[i].y);
    else
      cairo_line_to(cr, pts[i].x, pts[i].y);
  }
  cairo_close_path(cr);
}

// Traces the upper edge from nose to tail and the mirrored lower edge back, sampling HalfHeight at
// 65 points each way. grow pushes both edges outward and moves the nose tip forward by the same
// amount, but does not lengthen the tail end, which stops 1.5 units before bodyEnd.
void FishBodyPath(cairo_t* cr, const FishShape& f, double grow) {
  const int steps = 64;
  cairo_new_path(cr);
  double x1 = f.bodyEnd - 1.5;
  for (int i = 0; i <= steps; ++i) {
    double x = f.nose + (x1 - f.nose) * i / steps;
    double y = f.HalfHeight(x) + grow;
    if (i == 0) cairo_move_to(cr, x - grow, 0);
    cairo_line_to(cr, x, y);
  }
  for (int i = steps; i >= 0; --i) {
    double x = f.nose + (x1 - f.nose) * i / steps;
    cairo_line_to(cr, x, -(f.HalfHeight(x) + grow));
  }
  cairo_close_path(cr);
}

// Fin rays from a root point across the current clip.
void FinRays(cairo_t* cr, double rx, double ry, double len, double from, double to, int count, unsigned color) {
  // Draws count + 1 rays spread evenly between the two angles. They may overshoot the fin, so the
  // caller has to set a clip first. One common stroke keeps the translucent rays from building up
  // at the root.
  cairo_set_line_width(cr, 0.35);
  SetColor(cr, color, 0.55);
  for (int i = 0; i <= count; ++i) {
    double a = from + (to - from) * i / count;
    cairo_move_to(cr, rx, ry);
    cairo_line_to(cr, rx + std::cos(a) * len, ry + std::sin(a) * len);
  }
  cairo_stroke(cr);
}

}  // namespace

// Paints the fish from the side so that it fills the whole texture: fins, then the body over their
// roots, then the markings clipped to the body, then the eye and mouth. The shape's extents must
// be non-zero, with tailEnd beyond nose and top above bottom. Line widths and radii from here on
// are in model units.
void DrawFishSkin(cairo_t* cr, int w, int h, const FishShape& f, unsigned body, unsigned band, unsigned fin) {
  cairo_save(cr);
  // Model units to pixels: x from the nose rightward, y upward.
  cairo_scale(cr, w / (f.tailEnd - f.nose), h / (f.top - f.bottom));
  cairo_translate(cr, -f.nose, f.top);
  // Cairo applies the last transform first: y is flipped, then the nose and top are moved to the
  // origin, then units become pixels. So nose maps to 0, tailEnd to w, top to row 0 and bottom to
  // row h. With y upward, positive angles below point towards the back.
  cairo_scale(cr, 1, -1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Fins first: translucent gold with darker rays and a coral rim.
  const std::vector<FishPoint>* fins[3] = {nullptr, nullptr, nullptr};
  std::vector<FishPoint> dorsal = f.DorsalFin(), tail = f.TailFin(), anal = f.AnalFin();
  fins[0] = &dorsal;
  fins[1] = &tail;
  fins[2] = &anal;
  for (int i = 0; i < 3; ++i) {
    FishOutline(cr, *fins[i]);
    // Each gradient runs outward from the body: along the fish for the tail, up to the top for the
    // dorsal fin and down to the bottom for the anal fin. The index also selects the rays below,
    // so the order of the array matters.
    cairo_pattern_t* g = i == 1 ? cairo_pattern_create_linear(f.bodyEnd - 3, 0, f.tailEnd, 0)
                                : cairo_pattern_create_linear(0, 0, 0, i == 0 ? f.top : f.bottom);
    AddStop(g, 0, Lighten(fin, 0.2), 0.95);
    AddStop(g, 0.7, fin, 0.9);
    AddStop(g, 1, palette::kCoral, 0.85);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Darken(palette::kCoral, 0.35), 0.9);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    cairo_save(cr);
    FishOutline(cr, *fins[i]);
    cairo_clip(cr);
    if (i == 0) FinRays(cr, f.widest - 2, 3, 16, 0.35 * M_PI, 0.85 * M_PI, 9, palette::kDeepGold);
    if (i == 1) FinRays(cr, f.bodyEnd - 3, 0, 16, -0.45 * M_PI, 0.45 * M_PI, 11, palette::kDeepGold);
    if (i == 2) FinRays(cr, f.widest + 8, -3, 14, -0.85 * M_PI, -0.35 * M_PI, 7, palette::kDeepGold);
    cairo_restore(cr);
  }

  // The body: an ink rim a little outside the mesh's outline, so the edge the
  // mesh samples is always opaque, then the coral body over it.
  FishBodyPath(cr, f, 0.6);
  SetColor(cr, Darken(body, 0.6));
  cairo_fill(cr);
  FishBodyPath(cr, f, 0.0);
  // Runs from the back at +height to the belly at -height, so the fish is dark on top and pale
  // below.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, f.height, 0, -f.height);
  AddStop(g, 0, Darken(body, 0.3));
  AddStop(g, 0.35, body);
  AddStop(g, 0.75, Lighten(body, 0.25));
  AddStop(g, 1, Mix(body, palette::kPearlPink, 0.7));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);

  cairo_save(cr);
  FishBodyPath(cr, f, 0.0);
  // Scales, bands, pectoral fin, gill line and highlight are all cut to the body by this clip,
  // which lets them overshoot it freely.
  cairo_clip(cr);
  // Scales: faint arcs in rows.
  cairo_set_line_width(cr, 0.25);
  SetColor(cr, 0xFFFFFFFF, 0.16);
  for (double y = -f.height; y <= f.height; y += 2.2)
    for (double x = f.nose + 8 + (static_cast<int>((y + 20) / 2.2) % 2) * 1.3; x < f.bodyEnd; x += 2.6) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 1.4, -0.5 * M_PI, 0.5 * M_PI);
    }
  cairo_stroke(cr);
  // Three pearly bands edged in ink, curving with the body.
  const double bands[3][2] = {{f.nose + 8.5, 2.6}, {f.widest + 5, 2.3}, {f.bodyEnd - 5.5, 1.7}};
  for (const auto& b : bands) {
    double cx = b[0], half = b[1];
    cairo_new_path(cr);
    // The ends lie 1 unit beyond the body, so the clip hides the ink along them. Both long edges
    // bow towards the nose, the front one a little more, which makes the band slightly wider in
    // the middle.
    cairo_move_to(cr, cx - half, f.height + 1);
    cairo_curve_to(cr, cx - half - 1.6, f.height * 0.4, cx - half - 1.6, -f.height * 0.4, cx - half, -f.height - 1);
    cairo_line_to(cr, cx + half, -f.height - 1);
    cairo_curve_to(cr, cx + half - 1.2, -f.height * 0.4, cx + half - 1.2, f.height * 0.4, cx + half, f.height + 1);
    cairo_close_path(cr);
    SetColor(cr, palette::kInk, 0.85);
    cairo_set_line_width(cr, 0.9);
    // Inking first and filling afterwards covers the inner half of the line, leaving 0.45 units of
    // ink on each side.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* bg = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
    AddStop(bg, 0, band);
    AddStop(bg, 0.5, 0xFFFFFFFF);
    AddStop(bg, 1, Mix(band, palette::kPearlPink, 0.5));
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
  }
  // Pectoral fin on the flank behind the gill.
  double px = f.nose + 13, py = -1.5;
  cairo_new_path(cr);
  cairo_move_to(cr, px, py + 1.2);
  cairo_curve_to(cr, px + 3, py + 3.5, px + 7.5, py + 1, px + 8, py - 2.5);
  cairo_curve_to(cr, px + 5, py - 2, px + 2, py - 1.5, px, py - 0.8);
  cairo_close_path(cr);
  SetColor(cr, Lighten(fin, 0.15), 0.8);
  cairo_fill_preserve(cr);
  SetColor(cr, Darken(palette::kCoral, 0.3), 0.8);
  cairo_set_line_width(cr, 0.35);
  cairo_stroke(cr);
  // Gill line.
  cairo_new_path(cr);
  cairo_arc(cr, f.nose + 3, 0, 8.2, -0.32 * M_PI, 0.3 * M_PI);
  SetColor(cr, Darken(body, 0.45), 0.7);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  // A soft pearly highlight along the back.
  cairo_save(cr);
  cairo_translate(cr, f.widest - 4, f.height * 0.55);
  cairo_scale(cr, 14, 2.2);
  cairo_pattern_t* hi = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(hi, 0, 0xFFFFFFFF, 0.35);
  AddStop(hi, 1, 0xFFFFFFFF, 0);
  cairo_set_source(cr, hi);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(hi);
  cairo_restore(cr);
  // Ends the body clip, so the eye and mouth are drawn whole and on top of the bands.
  cairo_restore(cr);

  // Eye and mouth.
  double ex = f.nose + 5.2, ey = 2.6;
  cairo_new_path(cr);
  cairo_arc(cr, ex, ey, 2.3, 0, 2 * M_PI);
  SetColor(cr, palette::kPearl);
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 0.45);
  cairo_stroke(cr);
  cairo_arc(cr, ex + 0.25, ey - 0.1, 1.5, 0, 2 * M_PI);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
  // The glint goes on after the pupil, up and towards the nose, since y still points upward here.
  cairo_arc(cr, ex - 0.35, ey + 0.55, 0.55, 0, 2 * M_PI);
  SetColor(cr, 0xFFFFFFFF);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, f.nose + 0.6, -1.3);
  cairo_curve_to(cr, f.nose + 1.6, -1.9, f.nose + 2.6, -1.8, f.nose + 3.2, -1.1);
  SetColor(cr, Darken(body, 0.6));
  cairo_set_line_width(cr, 0.45);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace datagen
