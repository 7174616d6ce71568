/*
 * Paints the sea-floor backdrop and its small props with Cairo gradients and paths, straight onto
 * the caller's context. The backdrop is built back to front, later layers covering earlier ones:
 * water, light shafts, glints, dunes with weeds, shells and pearls, bubbles, then a vignette over
 * the lot. It calls the bubble, pearl and shell painters, which also work alone. Its random
 * choices come from one generator, so adding or dropping a draw changes what is painted later.
 * Callers should leave no unfinished path on the context, since an arc is joined by a line to an
 * existing current point.
 */
#include "tools/datagen/paint_scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/recipe.h"

namespace datagen {

// The alpha stops make the bubble look hollow: about 0.2 through the middle, up to 0.75 at 92% of
// the radius for the bright skin, then 0 at the edge so that the disc ends without a hard line.
// The caller's alpha multiplies these values, so 0.5 gives a skin of 0.375.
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
  FillSoftEllipse(cr, cx - r * 0.38, cy - r * 0.42, r * 0.32, r * 0.18, -0.6,
                  {{0, 0xFFFFFFFF, 0.95 * alpha}, {1, 0xFFFFFFFF, 0}});
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * alpha);
  cairo_set_line_width(cr, std::max(1.0, r * 0.06));
  // Cairo's y axis points down, so this arc lies at the lower right, from 27 to 81 degrees below
  // the horizontal.
  cairo_arc(cr, cx, cy, r * 0.72, 0.15 * M_PI, 0.45 * M_PI);
  cairo_stroke(cr);
}

// The rim is a stroke centred at 0.92 r and 0.12 r wide, so it covers 0.86 r to 0.98 r and stays
// inside the body. Below a radius of about 8 the one pixel minimum takes over and the rim grows
// heavier in proportion.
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
  cairo_set_line_width(cr, std::max(1.0, r * 0.12));
  cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  cairo_pattern_t* hi = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, 0, cx - r * 0.35, cy - r * 0.4,
                                                    r * 0.35);
  AddStop(hi, 0, 0xFFFFFFFF, 0.95);
  AddStop(hi, 1, 0xFFFFFFFF, 0);
  cairo_set_source(cr, hi);
  // The whole disc is filled, but the gradient is transparent from 0.35 r outwards, so the rest of
  // the pearl keeps its shading.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(hi);
}

// The shape is built around the origin after the axes are moved and turned; a positive angle turns
// it clockwise on screen. The hinge lies 0.75 r below the centre and the fan rises about 0.8 r
// above it.
void DrawShell(cairo_t* cr, double cx, double cy, double r, unsigned color, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // A scallop: a fan of ribs from the hinge at the bottom.
  const int ribs = 9;
  double hingeY = r * 0.75;
  cairo_new_path(cr);
  cairo_move_to(cr, -r * 0.22, hingeY);
  // Nine lobes of 16 degrees each cover 198 to 342 degrees, the upper side because y points down.
  // Both control points sit at the lobe's middle, 8% further out, which makes the edge bulge
  // between two notches. Lobe 0 runs from 1.1 pi to 1.189 pi with its bulge at 1.144 pi.
  for (int i = 0; i <= ribs; ++i) {
    double a0 = M_PI * (1.1 + 0.8 * i / ribs);
    double a1 = M_PI * (1.1 + 0.8 * (i + 0.5) / ribs);
    if (i == ribs) break;
    double x0 = std::cos(a0) * r, y0 = std::sin(a0) * r + hingeY * 0.35;
    double x1 = std::cos(a1) * r * 1.08, y1 = std::sin(a1) * r * 1.08 + hingeY * 0.35;
    double a2 = M_PI * (1.1 + 0.8 * (i + 1.0) / ribs);
    double x2 = std::cos(a2) * r, y2 = std::sin(a2) * r + hingeY * 0.35;
    // The first lobe needs a line up from the hinge; the later curves start where the one before
    // ended.
    if (i == 0) cairo_line_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x1, y1, x2, y2);
  }
  cairo_line_to(cr, r * 0.22, hingeY);
  cairo_close_path(cr);
  FillRadial(cr, 0, hingeY, r * 0.1, 0, hingeY, r * 1.3,
             {{0, Lighten(palette::kGold, 0.3)}, {0.45, color}, {1, Darken(color, 0.2)}}, KeepPath::Yes);
  SetColor(cr, Darken(color, 0.45), 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  // Ribs.
  cairo_set_line_width(cr, std::max(0.8, r * 0.035));
  // These angles are the notches between the lobes, so the ribs stop just short of them. They are
  // stroked as one path, so the translucent colour does not build up where they meet.
  for (int i = 1; i < ribs; ++i) {
    double a = M_PI * (1.1 + 0.8 * i / ribs);
    cairo_move_to(cr, 0, hingeY);
    cairo_line_to(cr, std::cos(a) * r * 0.95, std::sin(a) * r * 0.95 + hingeY * 0.35);
  }
  SetColor(cr, Darken(color, 0.35), 0.55);
  cairo_stroke(cr);
  // Hinge.
  RoundedRect(cr, -r * 0.3, hingeY - r * 0.08, r * 0.6, r * 0.22, r * 0.08);
  // Painted last because it hides the point where the ribs meet.
  SetColor(cr, Darken(color, 0.1));
  cairo_fill(cr);
  cairo_restore(cr);
}

// depth is a mixing weight from 0 to 1 that also dims the light: at 1 the shafts keep 40% of their
// alpha. The seabed takes numbers from the same generator, so switching it off also moves the
// bubbles for a given seed.
void DrawWaterBackdrop(cairo_t* cr, int w, int h, unsigned seed, double depth, int bubbles, bool seabed) {
  Rng rng(seed);
  PaintLinear(cr, 0, 0, 0, h,
              {{0, Mix(palette::kSurfaceTeal, palette::kMidTeal, depth)},
               {0.45, Mix(palette::kMidTeal, palette::kDeepBlue, depth)},
               {1, Mix(palette::kDeepBlue, palette::kAbyss, depth)}});

  // Light shafts from the surface.
  for (int i = 0; i < 7; ++i) {
    double x = rng.Range(-0.1, 1.0) * w;
    double top = rng.Range(0.03, 0.09) * w;
    double spread = rng.Range(0.12, 0.3) * w;
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, 0, 0, h * 0.85);
    AddStop(shaft, 0, 0xFFE8FFF8, rng.Range(0.10, 0.22) * (1 - depth * 0.6));
    AddStop(shaft, 1, 0xFFE8FFF8, 0);
    // The shaft leans right and widens: top = 50 and spread = 200 make it 50 wide at the surface
    // and 170 wide at its foot.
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
    // Squashes the round glow into a flat ellipse; the restore keeps the next glint out of the
    // squashed axes.
    cairo_scale(cr, 1, 0.35);
    FillGlowDisc(cr, 0, 0, r, {{0, 0xFFFFFFFF, 0.10}, {1, 0xFFFFFFFF, 0}});
    cairo_restore(cr);
  }
  if (seabed) {
    // Far and near dunes, seaweed, shells and pearls.
    for (int layer = 0; layer < 2; ++layer) {
      double base = h * (layer == 0 ? 0.80 : 0.88);
      cairo_move_to(cr, 0, h);
      cairo_line_to(cr, 0, base);
      double x = 0;
      // Each curve starts at the end of the last, so the crest has no breaks. Steps of 12% to 25%
      // of the width need four to nine curves. The last may pass the right edge, and the line back
      // to the corner then lies outside the picture, leaving no gap.
      while (x < w) {
        double step = rng.Range(0.12, 0.25) * w;
        cairo_curve_to(cr, x + step * 0.3, base - rng.Range(0, 0.06) * h, x + step * 0.7,
                       base + rng.Range(-0.03, 0.03) * h, x + step, base + rng.Range(-0.02, 0.02) * h);
        x += step;
      }
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      cairo_pattern_t* sand = cairo_pattern_create_linear(0, base - h * 0.06, 0, h);
      unsigned top = layer == 0 ? Mix(palette::kSeaweed, palette::kDeepBlue, 0.5) : Darken(palette::kSand, 0.35);
      AddStop(sand, 0, Mix(top, palette::kDeepBlue, depth * 0.5));
      AddStop(sand, 1, Mix(palette::kAbyss, top, 0.3));
      cairo_set_source(cr, sand);
      cairo_fill(cr);
      cairo_pattern_destroy(sand);
      // The weeds go in with the far dune so that the near one, painted next, covers whatever part
      // of them it reaches.
      if (layer == 0) {
        for (int s = 0; s < 14; ++s) {
          double sx = rng.Range(0, w), len = rng.Range(0.12, 0.3) * h, sway = rng.Range(-0.05, 0.05) * w;
          double sy = base + rng.Range(0, 0.05) * h;
          cairo_move_to(cr, sx, sy);
          cairo_curve_to(cr, sx + sway, sy - len * 0.4, sx - sway, sy - len * 0.7, sx + sway * 0.5, sy - len);
          SetColor(cr, Mix(palette::kSeaweed, palette::kDeepBlue, 0.2 + depth * 0.4), 0.9);
          cairo_set_line_width(cr, rng.Range(4, 9) * w / 1024.0);
          // The round cap stays set on the context, so later strokes inherit it.
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(cr);
        }
      }
    }
    for (int s = 0; s < 6; ++s) {
      double sx = rng.Range(0.05, 0.95) * w, sy = h * rng.Range(0.9, 0.97), r = rng.Range(0.018, 0.03) * w;
      // Indexes 2 and 5 become pearls and the other four shells.
      if (s % 3 == 2)
        DrawPearl(cr, sx, sy, r * 0.6);
      else
        DrawShell(cr, sx, sy, r, s % 2 ? palette::kCoral : Mix(palette::kCoral, palette::kGold, 0.5),
                  rng.Range(-0.4, 0.4));
    }
  }
  // Bubbles float in front of the sand but come before the vignette, which darkens them too.
  for (int i = 0; i < bubbles; ++i) {
    double r = rng.Range(0.004, 0.018) * w;
    DrawBubble(cr, rng.Range(0, w), rng.Range(0.05, 0.9) * h, r, rng.Range(0.5, 1.0));
  }
  // Vignette towards the deep.
  PaintRadial(cr, w / 2.0, h * 0.4, h * 0.3, w / 2.0, h * 0.45, w * 0.75,
              {{0, palette::kAbyss, 0}, {1, palette::kAbyss, 0.55}});
}

// Needs a surface with alpha and nothing else on it, because the edge fade rubs out whatever is
// there, not just the ray.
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
  // DEST_OUT multiplies the existing pixels by one minus the source alpha, so the black itself
  // does not show. With w = 200, columns 70 to 130 are untouched, column 35 keeps half and column
  // 0 is cleared.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source(cr, across);
  cairo_paint(cr);
  // The operator is lasting state; without this, later drawing would erase instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(across);
}

// The ellipse touches the box edges just where its alpha reaches 0, so no cut shows. An alpha of
// 0.5 gives 0.5 in the middle and 0.3 at 55% of the way out.
void DrawShadowBlob(cairo_t* cr, int w, int h, double alpha) {
  FillSoftEllipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0,
                  {{0, palette::kAbyss, alpha}, {0.55, palette::kAbyss, alpha * 0.6}, {1, palette::kAbyss, 0}});
}

}  // namespace datagen
