/*
 * Paints a side view of the fish into an image whose full width and height match the extents of
 * FishShape. DrawFishSkin sets up one transform from model units to pixels and then works from
 * back to front: fins, ink rim, body, markings clipped to the body, and last the eye and mouth.
 * The two outline helpers only replace cairo's current path; their caller decides whether to fill,
 * stroke or clip it.
 */
#include "tools/datagen/paint_fish.h"

#include <cmath>
#include <vector>

#include "tools/datagen/paint_primitives.h"

namespace datagen {

namespace {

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

// Walks the upper edge from nose to tail in 64 steps, then the mirrored lower edge back, so both
// sides use the same HalfHeight samples. The path stops 1.5 units short of bodyEnd. A grow above
// zero moves the edges outward vertically and the nose tip forward by the same amount.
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
  cairo_set_line_width(cr, 0.35);
  SetColor(cr, color, 0.55);
  // Draws count + 1 rays, both end angles included, so count must not be zero. The caller's y axis
  // points up, so positive angles rise toward the top of the image.
  for (int i = 0; i <= count; ++i) {
    double a = from + (to - from) * i / count;
    cairo_move_to(cr, rx, ry);
    cairo_line_to(cr, rx + std::cos(a) * len, ry + std::sin(a) * len);
  }
  cairo_stroke(cr);
}

}  // namespace

void DrawFishSkin(cairo_t* cr, int w, int h, const FishShape& f, unsigned body, unsigned band, unsigned fin) {
  cairo_save(cr);
  // Model units to pixels: x from the nose rightward, y upward.
  cairo_scale(cr, w / (f.tailEnd - f.nose), h / (f.top - f.bottom));
  // Together the three calls put model point (x, y) at column (x - nose) * sx and row (top - y) *
  // sy, where sx and sy are the two scale factors. The nose falls on column 0 and f.top on row 0.
  cairo_translate(cr, -f.nose, f.top);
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
    // The stroke has used up the path, so the outline is built again for the clip. A clip can only
    // shrink until a restore, hence the save around each fin.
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
  FillLinear(cr, 0, f.height, 0, -f.height,
             {{0, Darken(body, 0.3)},
              {0.35, body},
              {0.75, Lighten(body, 0.25)},
              {1, Mix(body, palette::kPearlPink, 0.7)}});

  cairo_save(cr);
  FishBodyPath(cr, f, 0.0);
  cairo_clip(cr);
  // Scales: faint arcs in rows.
  cairo_set_line_width(cr, 0.25);
  SetColor(cr, 0xFFFFFFFF, 0.16);
  // Adding 20 keeps the value positive for heights under 20, so the remainder is 0 or 1. Row y =
  // -2 gives 18 / 2.2 = 8, even, no shift; the next row, 0.2, gives 9 and moves by 1.3, half the
  // spacing.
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
    cairo_move_to(cr, cx - half, f.height + 1);
    cairo_curve_to(cr, cx - half - 1.6, f.height * 0.4, cx - half - 1.6, -f.height * 0.4, cx - half, -f.height - 1);
    cairo_line_to(cr, cx + half, -f.height - 1);
    cairo_curve_to(cr, cx + half - 1.2, -f.height * 0.4, cx + half - 1.2, f.height * 0.4, cx + half, f.height + 1);
    cairo_close_path(cr);
    SetColor(cr, palette::kInk, 0.85);
    cairo_set_line_width(cr, 0.9);
    // Ink goes first; the fill then hides the inner half of the 0.9 line and leaves about 0.45
    // showing outside the band.
    cairo_stroke_preserve(cr);
    FillLinear(cr, cx - half, 0, cx + half, 0,
               {{0, band}, {0.5, 0xFFFFFFFF}, {1, Mix(band, palette::kPearlPink, 0.5)}});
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
  FillSoftEllipse(cr, f.widest - 4, f.height * 0.55, 14, 2.2, 0, {{0, 0xFFFFFFFF, 0.35}, {1, 0xFFFFFFFF, 0}});
  // Ends the body clip. The eye has to follow the bands, because the first band starts at nose +
  // 5.9 while the eye spans nose + 2.9 to nose + 7.5.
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
