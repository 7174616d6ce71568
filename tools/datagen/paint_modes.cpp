/*
 * Paints two kinds of picture with Cairo and saves them as PNG: a page of twelve small treasure
 * items, and a canvas sail of a requested size. PaintModesRecipe is the entry point and picks the
 * picture by the recipe verb. For the page, DrawItems walks a size table and a painter table in
 * step, gives each painter a small surface, puts a blurred dark rim behind the result and copies
 * both into a grid cell. The painters work through the Cairo context's current path: lay an
 * outline, fill it with a shading helper that keeps the path, then stroke it with Ink, which
 * empties the path for the next shape. Later shapes cover earlier ones, so the drawing order
 * matters.
 */
#include "tools/datagen/paint_modes.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <tuple>
#include <numbers>

#include "tools/datagen/image_files.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Angles are in radians and y grows downwards, so rising angles turn clockwise on screen and -kPi
// / 2 points straight up.
constexpr double kPi = std::numbers::pi;

// The item page: 96 x 96 cells, four to a row; each item is drawn into the
// top-left w x h of its cell and declared with that rectangle in
// data/script/modes.vrc (hot spot in the middle).
struct ItemCell {
  const char* name;
  int w, h;
};
// Entries pair by index with kItemPainters, and the index also fixes the grid cell. A side may be
// at most kCell; the longest here is 92, which leaves at least 4 clear pixels before the next
// cell.
constexpr ItemCell kModeItems[] = {
    {"starfish", 76, 76}, {"seahorse", 52, 88}, {"anchor", 72, 84}, {"compass", 68, 68},
    {"bottle", 44, 88},   {"trident", 48, 92},  {"crown", 76, 56},  {"conch", 80, 60},
    {"lantern", 52, 84},  {"teapot", 84, 64},   {"spyglass", 92, 40}, {"ring", 56, 56},
};
constexpr int kCell = 96;
constexpr int kColumns = 4;

// Fills the current path lit from the upper left: a light top, the base
// colour and a dark rim below; keeps the path.
void Shade(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned base) {
  // The two points are the ends of the gradient axis, so the caller chooses the light. Equal y
  // values give a left-to-right gradient that makes an upright bar look round; equal x values give
  // a top-to-bottom one. The path has to survive because Ink normally strokes it next.
  FillLinear(cr, x0, y0, x1, y1, {{0.0, Lighten(base, 0.45)}, {0.45, base}, {1.0, Darken(base, 0.45)}}, KeepPath::Yes);
}

// A round, lit volume: radial light off centre.
void ShadeRound(cairo_t* cr, double cx, double cy, double r, unsigned base) {
  // The small inner circle sits up and to the left, about 0.53 r from the centre, so it stays
  // inside the outer one. The outer circle is 1.1 r wide, so a disc of radius r stops just short
  // of the darkest stop.
  FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.1,
             {{0.0, Lighten(base, 0.55)}, {0.5, base}, {1.0, Darken(base, 0.5)}}, KeepPath::Yes);
}

// Strokes the current path and clears it, so it belongs after the fill. Half the width falls
// outside the outline. The round caps, round joins and line width stay set on the context and
// affect later plain strokes until they are changed.
void Ink(cairo_t* cr, unsigned base, double width) {
  SetColor(cr, Darken(base, 0.65), 0.9);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A soft specular streak.
void Gleam(cairo_t* cr, double x, double y, double rx, double ry, double angle, double alpha = 0.75) {
  // White that fades to nothing at the edge of the ellipse, laid over finished shapes.
  FillSoftEllipse(cr, x, y, rx, ry, angle, {{0, 0xFFFFFFFF, alpha}, {1, 0xFFFFFFFF, 0}});
}

// ------------------------------------------------------------ the items

void Starfish(cairo_t* cr, double w, double h) {
  // A five-pointed star reaches R above its centre but only about 0.81 R below it, so the centre
  // is moved down 2 pixels to balance it. For the 76 x 76 cell R is 35.7, and the star spans about
  // y 4 to 69.
  const double cx = w / 2, cy = h / 2 + 2, R = w * 0.47, r = w * 0.2;
  cairo_new_path(cr);
  // Ten corners, 36 degrees apart, starting at the top: even ones are arm tips at R, odd ones the
  // notches at r.
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5;
    const double rad = i % 2 ? r : R;
    const double x = cx + rad * std::cos(a), y = cy + rad * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      // Both control points fall on one spot, halfway in angle between the corners and three
      // quarters of the way towards the radius of the corner being left. With R 35.7 and r 15.2
      // that is 30.6 when leaving a tip and 20.3 when leaving a notch, which bends the sides of
      // the arms.
      const double pa = -kPi / 2 + (i - 0.5) * kPi / 5;
      const double pr = (i % 2 ? R : r) * 0.75 + (i % 2 ? r : R) * 0.25;
      cairo_curve_to(cr, cx + pr * std::cos(pa), cy + pr * std::sin(pa), cx + pr * std::cos(pa), cy + pr * std::sin(pa),
                     x, y);
    }
  }
  cairo_close_path(cr);
  ShadeRound(cr, cx, cy, R, 0xFFF07A3C);
  Ink(cr, 0xFFF07A3C, 1.6);
  // Bumps along the arms.
  for (int arm = 0; arm < 5; ++arm) {
    const double a = -kPi / 2 + arm * 2 * kPi / 5;
    for (int k = 1; k <= 4; ++k) {
      // The bumps run from 0.37 R to 0.94 R while their radius falls from 2.2 to 1.0, so they
      // taper with the arm.
      const double d = R * (0.18 + 0.19 * k);
      const double br = 2.6 - 0.4 * k;
      cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), br, 0, 2 * kPi);
      SetColor(cr, 0xFFFFD9A8, 0.9);
      cairo_fill(cr);
    }
  }
  cairo_arc(cr, cx, cy, 4, 0, 2 * kPi);
  SetColor(cr, 0xFFFFE2B8);
  cairo_fill(cr);
  Gleam(cr, cx - R * 0.3, cy - R * 0.35, 9, 4, -0.6);
}

// The coordinates are fixed for the 52 x 88 entry in kModeItems and the size arguments are
// ignored. Changing that entry does not resize the figure to match; the numbers here have to be
// changed with it.
void Seahorse(cairo_t* cr, double, double) {
  const unsigned body = 0xFFF2B23A;
  cairo_new_path(cr);
  // Snout, head, the arched back, the belly and the curled tail.
  cairo_move_to(cr, 4, 20);
  cairo_curve_to(cr, 10, 15, 16, 15, 20, 14);
  cairo_curve_to(cr, 22, 4, 38, 2, 40, 14);
  cairo_curve_to(cr, 44, 26, 46, 40, 44, 52);
  cairo_curve_to(cr, 42, 64, 34, 70, 32, 76);
  cairo_curve_to(cr, 30, 86, 18, 86, 18, 78);
  cairo_curve_to(cr, 18, 72, 26, 72, 26, 77);
  cairo_curve_to(cr, 27, 70, 28, 66, 24, 58);
  cairo_curve_to(cr, 16, 48, 20, 34, 24, 28);
  cairo_curve_to(cr, 18, 26, 12, 24, 4, 24);
  cairo_close_path(cr);
  Shade(cr, 8, 0, 46, 60, body);
  Ink(cr, body, 1.6);
  // Belly rings.
  SetColor(cr, Darken(body, 0.35), 0.7);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 7; ++i) {
    // Seven rings from y 32 to 68. The right end moves in from 42 to 37.2 and the last two start 2
    // pixels further right, following the narrowing belly.
    const double y = 32 + i * 6;
    cairo_move_to(cr, 24 + (i > 4 ? 2 : 0), y);
    cairo_curve_to(cr, 30, y + 2, 36, y + 2, 42 - i * 0.8, y - 1);
    cairo_stroke(cr);
  }
  // Dorsal fin.
  cairo_move_to(cr, 44, 36);
  cairo_curve_to(cr, 52, 38, 52, 50, 44, 52);
  cairo_close_path(cr);
  SetColor(cr, 0xFFFFD98A, 0.85);
  // Ink needs the same outline for its stroke, so the fill has to keep it.
  cairo_fill_preserve(cr);
  Ink(cr, body, 1.0);
  // Crown spikes and the eye.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 28 + i * 4, 6 - (i == 1 ? 1 : 0));
    cairo_line_to(cr, 30 + i * 4, 1);
    cairo_line_to(cr, 32 + i * 4, 6);
    SetColor(cr, Darken(body, 0.2));
    cairo_fill(cr);
  }
  cairo_arc(cr, 31, 14, 3.2, 0, 2 * kPi);
  SetColor(cr, 0xFFFFFFFF);
  cairo_fill(cr);
  cairo_arc(cr, 31.6, 14.4, 1.8, 0, 2 * kPi);
  SetColor(cr, 0xFF1A1020);
  cairo_fill(cr);
  Gleam(cr, 34, 30, 4, 9, -0.2, 0.6);
}

void Anchor(cairo_t* cr, double w, double h) {
  const unsigned iron = 0xFF5C7A8C;
  const double cx = w / 2;
  // Shank, ring, stock and the curved arms with their flukes.
  cairo_new_path(cr);
  cairo_arc(cr, cx, 10, 7, 0, 2 * kPi);
  // The inner circle runs the opposite way to the outer one, so under Cairo's default winding rule
  // the two cancel and the middle stays open. Drawn in the same direction, it would fill the ring
  // solid.
  cairo_arc_negative(cr, cx, 10, 3.5, 2 * kPi, 0);
  Shade(cr, cx - 8, 2, cx + 8, 18, iron);
  Ink(cr, iron, 1.2);
  // The shank goes down first, so the stock, the arms and the bottom point cover it where they
  // cross.
  RoundedRect(cr, cx - 4, 16, 8, h - 28, 3);
  Shade(cr, cx - 4, 0, cx + 4, 0, iron);
  Ink(cr, iron, 1.2);
  RoundedRect(cr, cx - 20, 22, 40, 7, 3.5);
  Shade(cr, 0, 22, 0, 29, 0xFF8A5A34);
  Ink(cr, 0xFF8A5A34, 1.2);
  cairo_new_path(cr);
  cairo_move_to(cr, 4, h - 36);
  cairo_curve_to(cr, 6, h - 8, w - 6, h - 8, w - 4, h - 36);
  cairo_line_to(cr, w - 10, h - 33);
  cairo_curve_to(cr, w - 14, h - 18, 14, h - 18, 10, h - 33);
  cairo_close_path(cr);
  Shade(cr, 0, h - 40, 0, h - 6, iron);
  Ink(cr, iron, 1.2);
  // s mirrors the fluke: -1 is the left side, 1 the right. In the 72 x 84 cell the left one has
  // corners (6, 40), (11, 54) and (-1, 52). The corner beyond the edge still shows because
  // DrawItems insets the whole drawing.
  for (int s : {-1, 1}) {
    const double x = s < 0 ? 6 : w - 6;
    cairo_move_to(cr, x, h - 44);
    cairo_line_to(cr, x - 5 * s, h - 30);
    cairo_line_to(cr, x + 7 * s, h - 32);
    cairo_close_path(cr);
    Shade(cr, 0, h - 44, 0, h - 30, iron);
    Ink(cr, iron, 1.0);
  }
  cairo_move_to(cr, cx - 6, h - 14);
  cairo_line_to(cr, cx, h - 2);
  cairo_line_to(cr, cx + 6, h - 14);
  cairo_close_path(cr);
  Shade(cr, 0, h - 14, 0, h, iron);
  Ink(cr, iron, 1.0);
  // A little rust and a wet gleam.
  for (auto [x, y, r] : {std::tuple{cx + 2.0, 40.0, 2.5}, {cx - 1.0, 58.0, 2.0}, {14.0, h - 26.0, 2.2}}) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetColor(cr, 0xFFB0642E, 0.55);
    cairo_fill(cr);
  }
  Gleam(cr, cx - 1.5, 38, 1.6, 14, 0, 0.7);
}

void Compass(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, R = w / 2 - 2;
  cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
  ShadeRound(cr, cx, cy, R, 0xFFE0A83A);
  Ink(cr, 0xFFE0A83A, 1.4);
  cairo_arc(cr, cx, cy, R - 6, 0, 2 * kPi);
  FillRadial(cr, cx - 6, cy - 8, 2, cx, cy, R, {{0, 0xFFFFFBF0}, {1, 0xFFE8DCC0}});
  SetColor(cr, 0xFF6A4A2A, 0.8);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 16; ++i) {
    // Sixteen ticks, 22.5 degrees apart. Every fourth one marks a quarter and is 6 long, the
    // others 3; with R at 32 they run inwards from radius 25 to 19 or 22.
    const double a = i * kPi / 8, l = i % 4 == 0 ? 6 : 3;
    cairo_move_to(cr, cx + (R - 7) * std::cos(a), cy + (R - 7) * std::sin(a));
    cairo_line_to(cr, cx + (R - 7 - l) * std::cos(a), cy + (R - 7 - l) * std::sin(a));
    cairo_stroke(cr);
  }
  // The needle: red to the north, steel to the south.
  const double a = -kPi / 2 + 0.35;
  // (nx, ny) points along the needle, about 20 degrees clockwise from straight up, and (px, py) is
  // at right angles to it. L is 20 for the 68-pixel cell, which keeps the tip within the dial.
  const double nx = std::cos(a), ny = std::sin(a), px = -ny, py = nx, L = R - 12;
  // Each half is a triangle from its tip to a shared base 8 wide through the centre; s flips the
  // tip to the opposite side. The hub is drawn afterwards and covers the middle of the join.
  for (int s : {1, -1}) {
    cairo_move_to(cr, cx + nx * L * s, cy + ny * L * s);
    cairo_line_to(cr, cx + px * 4, cy + py * 4);
    cairo_line_to(cr, cx - px * 4, cy - py * 4);
    cairo_close_path(cr);
    SetColor(cr, s > 0 ? 0xFFD8322A : 0xFF5A6C7C);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, 2.5, 0, 2 * kPi);
  SetColor(cr, 0xFFB98A2A);
  cairo_fill(cr);
  // The glass.
  Gleam(cr, cx - R * 0.35, cy - R * 0.4, R * 0.45, R * 0.18, -0.7, 0.7);
}

void Bottle(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 6, 10);
  cairo_line_to(cr, cx - 6, 26);
  cairo_curve_to(cr, cx - 6, 34, 4, 36, 4, 46);
  cairo_line_to(cr, 4, h - 8);
  cairo_curve_to(cr, 4, h - 2, w - 4, h - 2, w - 4, h - 8);
  cairo_line_to(cr, w - 4, 46);
  cairo_curve_to(cr, w - 4, 36, cx + 6, 34, cx + 6, 26);
  cairo_line_to(cr, cx + 6, 10);
  cairo_close_path(cr);
  // The stops are partly transparent and run from side to side, so the glass looks round and lets
  // through what lies behind the item.
  FillLinear(cr, 4, 0, w - 4, 0,
             {{0, 0xFF3FAE7A, 0.75}, {0.35, 0xFF9EF0C4, 0.55}, {1, 0xFF1E6A48, 0.85}}, KeepPath::Yes);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The rolled message inside, tied with a red thread.
  RoundedRect(cr, cx - 9, 46, 18, 32, 5);
  Shade(cr, cx - 9, 0, cx + 9, 0, 0xFFF2E2B6);
  Ink(cr, 0xFFC9A66B, 1.0);
  cairo_rectangle(cr, cx - 9, 60, 18, 3);
  SetColor(cr, 0xFFC8302C);
  cairo_fill(cr);
  cairo_restore(cr);
  Ink(cr, 0xFF2E8A5E, 1.4);
  // Cork.
  RoundedRect(cr, cx - 7, 2, 14, 12, 3);
  Shade(cr, 0, 2, 0, 14, 0xFFB88250);
  Ink(cr, 0xFFB88250, 1.0);
  Gleam(cr, 11, 62, 2.5, 16, 0, 0.8);
}

void Trident(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  const unsigned gold = 0xFFF0BE3C;
  // The shaft comes before the head, which overlaps its top from y 30 to 34. The collar drawn last
  // hides the joint.
  RoundedRect(cr, cx - 3, 30, 6, h - 32, 3);
  Shade(cr, cx - 3, 0, cx + 3, 0, 0xFF9A6A3A);
  Ink(cr, 0xFF9A6A3A, 1.0);
  cairo_new_path(cr);
  // The head: a crossbar with three barbed prongs.
  cairo_move_to(cr, 6, 10);
  // One closed outline for all three prongs. Each point on the left has a partner at w minus its
  // x, or at the same distance on the other side of cx, so a change to one side has to be repeated
  // on the other.
  cairo_line_to(cr, 2, 18);
  cairo_line_to(cr, 8, 16);
  cairo_curve_to(cr, 8, 28, 14, 34, cx, 34);
  cairo_curve_to(cr, w - 14, 34, w - 8, 28, w - 8, 16);
  cairo_line_to(cr, w - 2, 18);
  cairo_line_to(cr, w - 6, 10);
  cairo_line_to(cr, w - 12, 24);
  cairo_curve_to(cr, w - 14, 28, cx + 4, 28, cx + 3, 26);
  cairo_line_to(cr, cx + 3, 12);
  cairo_line_to(cr, cx + 7, 14);
  cairo_line_to(cr, cx, 1);
  cairo_line_to(cr, cx - 7, 14);
  cairo_line_to(cr, cx - 3, 12);
  cairo_line_to(cr, cx - 3, 26);
  cairo_curve_to(cr, cx - 4, 28, 14, 28, 12, 24);
  cairo_close_path(cr);
  Shade(cr, 0, 0, w, 34, gold);
  Ink(cr, gold, 1.2);
  RoundedRect(cr, cx - 5, 34, 10, 6, 2);
  Shade(cr, 0, 34, 0, 40, gold);
  Ink(cr, gold, 1.0);
  Gleam(cr, cx - 1, 18, 1.4, 7, 0, 0.8);
  Gleam(cr, 14, 20, 1.2, 5, 0.5, 0.7);
}

void Crown(cairo_t* cr, double w, double h) {
  const unsigned gold = 0xFFF4C242;
  cairo_new_path(cr);
  cairo_move_to(cr, 6, h - 10);
  cairo_line_to(cr, 2, 14);
  cairo_line_to(cr, 20, 30);
  cairo_line_to(cr, w / 2, 6);
  cairo_line_to(cr, w - 20, 30);
  cairo_line_to(cr, w - 2, 14);
  cairo_line_to(cr, w - 6, h - 10);
  cairo_close_path(cr);
  Shade(cr, 0, 6, 0, h, gold);
  Ink(cr, gold, 1.4);
  // The band overlaps the foot of the points, whose outline ends at h - 10, and so hides their
  // lower edge.
  RoundedRect(cr, 4, h - 14, w - 8, 12, 4);
  Shade(cr, 0, h - 14, 0, h - 2, Darken(gold, 0.1));
  Ink(cr, gold, 1.2);
  // Jewels: a ruby in the middle, sapphires and emeralds at the sides.
  const struct {
    double x, y, r;
    unsigned c;
  } gems[] = {{w / 2, h - 8, 4.5, 0xFFE02848}, {18, h - 8, 3.5, 0xFF2F7AE8}, {w - 18, h - 8, 3.5, 0xFF2F7AE8},
              {w / 2, 24, 4, 0xFF30C070},     {2, 12, 3, 0xFFFFF0F0},      {w - 2, 12, 3, 0xFFFFF0F0},
              {w / 2, 5, 3, 0xFFFFF0F0}};
  // The gems on the outer tips have centre x 2 and radius 3, so they reach x -1; the inset in
  // DrawItems brings that back to about 1.
  for (const auto& g : gems) {
    cairo_arc(cr, g.x, g.y, g.r, 0, 2 * kPi);
    ShadeRound(cr, g.x, g.y, g.r, g.c);
    // ShadeRound keeps the circle and no Ink follows here, so the path is dropped by hand before
    // the highlight and the next gem.
    cairo_new_path(cr);
    Gleam(cr, g.x - g.r * 0.35, g.y - g.r * 0.35, g.r * 0.45, g.r * 0.3, -0.6, 0.9);
  }
  Gleam(cr, 22, h - 22, 10, 2.5, -0.3, 0.55);
}

// The shape is fixed for the 80 x 60 entry; h only sets the length of the main gradient.
void Conch(cairo_t* cr, double w, double h) {
  const unsigned shell = 0xFFF4C6A0;
  // A spiralled shell lying on its side: the pointed spire to the left, the
  // knobbed body whorl, and the flared pink lip opening to the right.
  cairo_new_path(cr);
  cairo_move_to(cr, 2, 22);
  cairo_line_to(cr, 22, 12);
  cairo_curve_to(cr, 34, 4, 52, 0, 66, 6);
  cairo_curve_to(cr, 80, 12, 80, 32, 74, 44);
  cairo_curve_to(cr, 68, 56, 50, 60, 38, 52);
  cairo_curve_to(cr, 28, 46, 16, 36, 2, 22);
  cairo_close_path(cr);
  Shade(cr, 0, 0, 0, h, shell);
  Ink(cr, shell, 1.4);
  // The spire's whorls, narrowing to the tip.
  SetColor(cr, 0xFFA8643E, 0.8);
  cairo_set_line_width(cr, 1.3);
  for (int i = 0; i < 4; ++i) {
    // The lines grow away from the tip: the first runs from (8, 19) to (9, 33), the last from (29,
    // 13) to (30, 37.5).
    const double x = 8 + i * 7.0;
    cairo_move_to(cr, x, 19 - i * 2.0);
    cairo_curve_to(cr, x + 2, 24 - i, x + 3, 30 - i * 0.5, x + 1, 33 + i * 1.5);
    cairo_stroke(cr);
  }
  // Brown bands round the body whorl, and knobs on its shoulder.
  for (int i = 0; i < 3; ++i) {
    // The bands are translucent, so the shading of the shell shows through, and they come before
    // the lip, which covers part of them.
    cairo_move_to(cr, 38 + i * 6, 8 + i);
    cairo_curve_to(cr, 42 + i * 6, 24, 40 + i * 6, 40, 34 + i * 6, 50 - i);
    SetColor(cr, 0xFFC07A50, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 5; ++i) {
    // The sine lifts the middle knobs to follow the arched shoulder: y is 8 for the first, about 5
    // for the third and 7 for the last.
    const double x = 28 + i * 8.0, y = 8 - std::sin(i * 0.7) * 3;
    cairo_move_to(cr, x - 3.5, y + 3);
    cairo_line_to(cr, x, y - 4);
    cairo_line_to(cr, x + 3.5, y + 3);
    cairo_close_path(cr);
    Shade(cr, 0, y - 4, 0, y + 3, Lighten(shell, 0.2));
    Ink(cr, shell, 0.8);
  }
  // The glossy lip.
  cairo_move_to(cr, 56, 14);
  cairo_curve_to(cr, 78, 12, 82, 40, 70, 52);
  cairo_curve_to(cr, 58, 58, 46, 46, 52, 32);
  cairo_curve_to(cr, 54, 26, 52, 20, 56, 14);
  cairo_close_path(cr);
  FillRadial(cr, 64, 32, 2, 64, 34, 22, {{0, 0xFFFFE0E4}, {0.5, 0xFFFF9CB0}, {1, 0xFFD85C78}}, KeepPath::Yes);
  Ink(cr, 0xFFD85C78, 1.0);
  Gleam(cr, 64, 24, 6, 2.5, -0.5, 0.85);
  Gleam(cr, 30, 16, 9, 2.2, -0.3, 0.6);
  (void)w;
}

void Lantern(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  const unsigned brass = 0xFFD49A34;
  // Handle ring, cap, glass with its flame, base.
  cairo_new_path(cr);
  // From kPi to 2 * kPi is the upper half of the circle, because y points down.
  cairo_arc(cr, cx, 8, 6, kPi, 2 * kPi);
  SetColor(cr, Darken(brass, 0.3));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 8, 22);
  cairo_line_to(cr, cx, 10);
  cairo_line_to(cr, w - 8, 22);
  cairo_close_path(cr);
  Shade(cr, 0, 10, 0, 22, brass);
  Ink(cr, brass, 1.2);
  RoundedRect(cr, 10, 22, w - 20, h - 38, 6);
  // The glow is centred at h / 2 + 4, within the height of the flame drawn over it, so the glass
  // looks lit from inside.
  FillRadial(cr, cx, h / 2 + 4, 2, cx, h / 2 + 4, w / 2,
             {{0, 0xFFFFF6C0}, {0.4, 0xFFFFC24A}, {1, 0xFFB8641C, 0.9}}, KeepPath::Yes);
  Ink(cr, brass, 1.2);
  cairo_move_to(cr, cx, h / 2 - 8);
  cairo_curve_to(cr, cx + 7, h / 2 + 2, cx + 4, h / 2 + 10, cx, h / 2 + 10);
  cairo_curve_to(cr, cx - 4, h / 2 + 10, cx - 7, h / 2 + 2, cx, h / 2 - 8);
  SetColor(cr, 0xFFFFFFFF, 0.9);
  cairo_fill(cr);
  SetColor(cr, Darken(brass, 0.3));
  cairo_set_line_width(cr, 2);
  // The bars cross in front of the glass. The base is drawn after them and covers their lower
  // ends.
  for (double x : {cx - 8.0, cx + 8.0}) {
    cairo_move_to(cr, x, 23);
    cairo_line_to(cr, x, h - 17);
    cairo_stroke(cr);
  }
  RoundedRect(cr, 6, h - 16, w - 12, 12, 4);
  Shade(cr, 0, h - 16, 0, h - 4, brass);
  Ink(cr, brass, 1.2);
  Gleam(cr, 15, 40, 2, 10, 0, 0.8);
}

void Teapot(cairo_t* cr, double w, double h) {
  const unsigned china = 0xFF7FC8E8;
  // Spout, handle, body, lid.
  cairo_new_path(cr);
  // The spout is drawn before the body, which then hides its open root.
  cairo_move_to(cr, 20, 38);
  cairo_curve_to(cr, 10, 36, 6, 24, 2, 18);
  cairo_line_to(cr, 7, 16);
  cairo_curve_to(cr, 12, 24, 16, 26, 24, 28);
  cairo_close_path(cr);
  Shade(cr, 0, 16, 0, 38, china);
  Ink(cr, china, 1.2);
  cairo_new_path(cr);
  cairo_arc(cr, w - 16, 34, 11, -kPi / 2, kPi / 2);
  // The second arc runs back along the inner radius, so both arcs join into the outline of one
  // C-shaped band, 5 thick.
  cairo_arc_negative(cr, w - 16, 34, 6, kPi / 2, -kPi / 2);
  cairo_close_path(cr);
  Shade(cr, w - 24, 22, w, 46, china);
  Ink(cr, china, 1.2);
  cairo_new_path(cr);
  // The scale turns the unit circle into a 30 x 22 ellipse. It is undone before filling because
  // the finished path keeps its shape, while a gradient or a line width used under the scale would
  // be stretched too.
  cairo_save(cr);
  cairo_translate(cr, w / 2, 38);
  cairo_scale(cr, 30, 22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  ShadeRound(cr, w / 2, 38, 28, china);
  Ink(cr, china, 1.4);
  // A painted band of little flowers.
  for (int i = 0; i < 5; ++i) {
    // Each flower is five overlapping dots round a centre. The centres are 10 apart, from x 22 to
    // 62, and rise and fall by up to 1.5 pixels.
    const double x = w / 2 - 20 + i * 10, y = 40 + std::sin(i * 1.3) * 1.5;
    for (int p = 0; p < 5; ++p) {
      cairo_arc(cr, x + 2.2 * std::cos(p * 2 * kPi / 5), y + 2.2 * std::sin(p * 2 * kPi / 5), 1.6, 0, 2 * kPi);
      SetColor(cr, 0xFF2A5CC8, 0.9);
      cairo_fill(cr);
    }
  }
  cairo_save(cr);
  cairo_translate(cr, w / 2, 18);
  cairo_scale(cr, 14, 5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  Shade(cr, 0, 13, 0, 23, Lighten(china, 0.1));
  Ink(cr, china, 1.0);
  cairo_arc(cr, w / 2, 12, 4, 0, 2 * kPi);
  ShadeRound(cr, w / 2, 12, 4, 0xFFF2C057);
  Ink(cr, 0xFFF2C057, 0.8);
  Gleam(cr, w / 2 - 14, 30, 8, 4, -0.5, 0.85);
  (void)h;
}

void Spyglass(cairo_t* cr, double w, double h) {
  const double cy = h / 2;
  const unsigned brass = 0xFFE0AE48;
  // Three telescoped tubes, widest at the objective (right).
  const struct {
    double x0, x1, r;
    unsigned c;
  } tubes[] = {{4, 30, 7, brass}, {26, 56, 10, 0xFF8A4E2A}, {52, 88, 14, brass}};
  // Neighbouring tubes overlap by 4 pixels (26 to 30 and 52 to 56). Drawing from left to right
  // lets the wider tube cover the end of the narrower one, as if that slid into it.
  for (const auto& t : tubes) {
    RoundedRect(cr, t.x0, cy - t.r, t.x1 - t.x0, 2 * t.r, 3);
    Shade(cr, 0, cy - t.r, 0, cy + t.r, t.c);
    Ink(cr, t.c, 1.2);
    for (double x : {t.x0 + 3, t.x1 - 3}) {
      cairo_rectangle(cr, x - 1.5, cy - t.r, 3, 2 * t.r);
      SetColor(cr, Darken(brass, 0.35), 0.6);
      cairo_fill(cr);
    }
  }
  cairo_save(cr);
  cairo_translate(cr, w - 4, cy);
  // A circle squashed to 3 x 13 shows the lens almost edge-on, just inside the 14-pixel radius of
  // the last tube.
  cairo_scale(cr, 3, 13);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, 0xFF7FD8F0);
  cairo_fill(cr);
  Gleam(cr, 70, cy - 8, 14, 2.2, 0, 0.8);
  Gleam(cr, 40, cy - 5, 10, 1.8, 0, 0.6);
}

void Ring(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2 + 6;
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Flattens both circles to 0.8 of their height, so the band looks tilted. The inner one runs
  // backwards to leave the finger hole open, and the scale is undone before shading so that the
  // ink keeps an even width.
  cairo_scale(cr, 1.0, 0.8);
  cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
  cairo_arc_negative(cr, 0, 0, 16, 2 * kPi, 0);
  cairo_restore(cr);
  Shade(cr, 0, cy - 18, 0, cy + 18, 0xFFF4C242);
  Ink(cr, 0xFFF4C242, 1.2);
  // The stone: a cut blue gem in a claw setting.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 10, 14);
  cairo_line_to(cr, cx - 6, 4);
  cairo_line_to(cr, cx + 6, 4);
  cairo_line_to(cr, cx + 10, 14);
  cairo_line_to(cr, cx, 24);
  cairo_close_path(cr);
  Shade(cr, cx - 10, 4, cx + 10, 24, 0xFF36A8F4);
  Ink(cr, 0xFF36A8F4, 1.0);
  SetColor(cr, 0xFFFFFFFF, 0.55);
  cairo_set_line_width(cr, 0.8);
  // The facet lines are separate pieces of one path, stroked together so that their translucent
  // white does not build up where they cross or meet.
  cairo_move_to(cr, cx - 10, 14);
  cairo_line_to(cr, cx + 10, 14);
  cairo_move_to(cr, cx - 6, 4);
  cairo_line_to(cr, cx - 3, 14);
  cairo_line_to(cr, cx, 24);
  cairo_move_to(cr, cx + 6, 4);
  cairo_line_to(cr, cx + 3, 14);
  cairo_stroke(cr);
  Gleam(cr, cx - 4, 8, 3, 1.6, -0.5, 0.95);
  Gleam(cr, cx - 14, cy - 6, 2, 5, 0.6, 0.8);
  (void)h;
}

using ItemPainter = void (*)(cairo_t*, double, double);
// Same order as kModeItems.
constexpr ItemPainter kItemPainters[] = {Starfish, Seahorse, Anchor, Compass, Bottle,  Trident,
                                         Crown,    Conch,    Lantern, Teapot, Spyglass, Ring};
// Catches a missing entry in either table, but not a wrong order: two swapped painters would
// compile and draw in each other's cells at the wrong size.
static_assert(std::size(kItemPainters) == std::size(kModeItems));

// Returns a new page surface that the caller has to deal with. The row count rounds up: 12 items
// give (12 + 3) / 4 = 3 rows and a page of 384 x 288, while a 13th would add a fourth row.
cairo_surface_t* DrawItems() {
  const int rows = (static_cast<int>(std::size(kModeItems)) + kColumns - 1) / kColumns;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell, rows * kCell);
  for (size_t i = 0; i < std::size(kModeItems); ++i) {
    const ItemCell& c = kModeItems[i];
    cairo_surface_t* item = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
    cairo_t* cr = cairo_create(item);
    // Drawn a little inset so that the ink and the dark rim stay inside.
    cairo_translate(cr, 2, 2);
    // Together with the shift this maps 0..w to 2..w - 2, and the height likewise. Painters can
    // therefore use the full nominal size and even overstep it by a pixel.
    cairo_scale(cr, (c.w - 4.0) / c.w, (c.h - 4.0) / c.h);
    kItemPainters[i](cr, c.w, c.h);
    cairo_destroy(cr);
    cairo_surface_flush(item);
    // A faint dark rim behind the item separates it from rock and weed.
    cairo_surface_t* rim = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
    cairo_t* rc = cairo_create(rim);
    cairo_set_source_rgba(rc, 0.02, 0.08, 0.12, 0.55);
    // Lays the dark colour through the item's alpha, which gives its silhouette at up to 0.55
    // opacity, ready to be blurred.
    cairo_mask_surface(rc, item, 0, 0);
    cairo_destroy(rc);
    BlurSurface(rim, 2);
    cairo_t* pc = cairo_create(page);
    // The division by kColumns is done on integers before the cast, so it gives a whole row: item
    // 5 lands in column 1, row 1, at (96, 96).
    const double x = static_cast<double>(i % kColumns) * kCell, y = static_cast<double>(i / kColumns) * kCell;
    // The rim is shifted down and to the right below, so the clip keeps it within the item's
    // declared rectangle.
    cairo_rectangle(pc, x, y, c.w, c.h);
    cairo_clip(pc);
    // The rim has to be painted before the item to lie behind it.
    cairo_set_source_surface(pc, rim, x + 1, y + 1.5);
    cairo_paint(pc);
    cairo_set_source_surface(pc, item, x, y);
    cairo_paint(pc);
    cairo_destroy(pc);
    cairo_surface_destroy(rim);
    cairo_surface_destroy(item);
  }
  return page;
}

// -------------------------------------------------------------- the sail

// A canvas sail laced to a mast, hanging from a spar at the top of the
// screen; the list is written on it from x 110 and y 80 down.
void DrawSailPicture(cairo_t* cr, int w, int h) {
  const double mastX = 40;
  // The rows are drawn a fraction of a pixel apart, so the outer columns stay
  // clear: no texel of one edge bleeds into the other.
  cairo_rectangle(cr, 2, 0, w - 6, h);
  cairo_clip(cr);
  // Lays the sail's outline afresh for each use. Most of its points depend on w and h, so the sail
  // stretches with the picture, while the edge at the mast keeps a nearly fixed distance from it.
  auto canvas = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, mastX + 8, 16);
    cairo_line_to(cr, w - 6, 16);
    cairo_curve_to(cr, w - 2, h * 0.4, w - 6, h * 0.75, w - 14, h - 10);
    cairo_curve_to(cr, w * 0.7, h - 22, w * 0.4, h - 12, mastX + 10, h - 24);
    cairo_curve_to(cr, mastX + 14, h * 0.6, mastX + 12, h * 0.3, mastX + 8, 16);
    cairo_close_path(cr);
  };
  canvas();
  SoftShadow(cr, w, h, 4, 6, 6, 0.45);
  canvas();
  FillLinear(cr, mastX, 0, w, h, {{0, 0xFFFBF3DE}, {0.55, 0xFFEEDDB8}, {1, 0xFFCDB58A}}, KeepPath::Yes);
  // Inside this clip the billow can be painted over everything and the seams can run the full
  // width, yet both stop at the edge of the canvas.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Billow: light where the wind fills it, shade along the folds.
  cairo_pattern_t* billow = cairo_pattern_create_radial(w * 0.62, h * 0.42, 10, w * 0.62, h * 0.42, w * 0.6);
  cairo_pattern_add_color_stop_rgba(billow, 0, 1, 1, 0.96, 0.45);
  cairo_pattern_add_color_stop_rgba(billow, 1, 0.45, 0.3, 0.15, 0.25);
  cairo_set_source(cr, billow);
  cairo_paint(cr);
  // The context holds its own reference to the source, so ours can be released here.
  cairo_pattern_destroy(billow);
  // Horizontal cloths sewn together.
  for (double y = 66; y < h; y += 50) {
    cairo_move_to(cr, mastX, y);
    cairo_curve_to(cr, w * 0.4, y + 6, w * 0.7, y + 6, w, y - 2);
    SetColor(cr, 0xFF8A6A42, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, mastX, y + 3);
    cairo_curve_to(cr, w * 0.4, y + 9, w * 0.7, y + 9, w, y + 1);
    SetColor(cr, 0xFF8A6A42, 0.35);
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The dash pattern stays on the context, so without this reset the next solid seam would come
    // out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // A painted shell emblem above the list.
  DrawShell(cr, w * 0.64, 46, 16, 0xFFE58A5C, 0);
  cairo_restore(cr);
  // cairo_restore brings back the clip but not the path, so the outline is laid again for its
  // border.
  canvas();
  SetColor(cr, 0xFF7A5A36, 0.85);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // The rope lacing to the mast.
  for (double y = 28; y < h - 28; y += 26) {
    cairo_move_to(cr, mastX - 2, y - 4);
    cairo_curve_to(cr, mastX + 6, y - 6, mastX + 16, y, mastX + 12, y + 4);
    SetColor(cr, 0xFF6A4A2A);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  // Mast and spar, lit from above.
  RoundedRect(cr, mastX - 7, 0, 12, h, 5);
  Shade(cr, mastX - 7, 0, mastX + 5, 0, 0xFF9A6236);
  Ink(cr, 0xFF9A6236, 1.2);
  // The spar is painted after the mast and so crosses in front of it.
  RoundedRect(cr, mastX - 10, 8, w - mastX + 8, 11, 5.5);
  Shade(cr, 0, 8, 0, 19, 0xFFA46A3A);
  Ink(cr, 0xFFA46A3A, 1.2);
  for (double x : {mastX - 2, w * 0.5, w - 8.0}) {
    RoundedRect(cr, x - 3, 6, 6, 15, 2);
    SetColor(cr, 0xFF5A3A1E, 0.9);
    cairo_fill(cr);
  }
  Gleam(cr, mastX - 3, h * 0.45, 1.6, h * 0.3, 0, 0.35);
}

}  // namespace

// Returns false only on failure. A verb that belongs elsewhere gives true with *handled false, so
// the caller must look at both. Both verbs take the output file from args[0], so the recipe line
// must carry at least that argument.
bool PaintModesRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                      std::string* error, bool* handled) {
  const std::string& v = r.verb;
  *handled = v == "modes_items" || v == "modes_sail";
  if (!*handled) return true;
  if (v == "modes_items") return SavePng(DrawItems(), outRoot, r.args[0], written, error);
  // modes_sail FILE W H
  const int w = r.args.size() > 1 ? std::atoi(r.args[1].c_str()) : 0;
  const int h = r.args.size() > 2 ? std::atoi(r.args[2].c_str()) : 0;
  // Both sides must lie between 200 and 1024, limits included. On failure *handled is already
  // true, so the message is reported for this verb and nothing is drawn or saved.
  if (w < 200 || h < 200 || w > 1024 || h > 1024) {
    *error = r.Where() + ": bad sail size";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  DrawSailPicture(cr, w, h);
  // The context is released first, so drawing is over before the surface goes to SavePng.
  cairo_destroy(cr);
  return SavePng(surface, outRoot, r.args[0], written, error);
}

}  // namespace datagen
