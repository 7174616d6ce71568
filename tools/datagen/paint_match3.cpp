/*
 * Draws the sheets of a match-three board: tiles, covers, pieces, lightning bolts and a blast.
 * DrawMatch3Recipe picks one by the recipe's kind, and the sheet function for it walks a fixed
 * grid. For the 64-pixel sheets AtCell first resets the transform and clip, so each shape can be
 * drawn about (0, 0) in a square from -32 to 32 without knowing its place. Random detail comes
 * from Rng, seeded with constants plus the frame, level or chain ends. Animated shapes turn their
 * frame number into a phase or a 0 to 1 progress.
 */
#include "tools/datagen/paint_match3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/paint.h"

namespace datagen {

namespace {

constexpr double kCell = 64.0;
constexpr double kTau = 2.0 * M_PI;

// A small repeatable generator, so every build draws the same pixels.
struct Rng {
  uint32_t s;
  // Unsigned arithmetic wraps, which spreads neighbouring seeds apart. The added constant gives
  // seed 0 a state other than zero; from zero the shifts and xors in Next would return zero for
  // ever.
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Keeps the low 24 bits and divides by 2 to the 24th, so the result can be 0 but never reaches
    // 1.
    return (s & 0xFFFFFF) / double(0x1000000);
  }
  // Each call uses up one step of the sequence, so adding or moving a call changes all the random
  // detail drawn after it from the same generator.
  double In(double a, double b) { return a + (b - a) * Next(); }
};

// Moves the origin to the centre of a cell of the sheet and keeps the
// drawing inside it, so no glow bleeds into the next frame.
void AtCell(cairo_t* cr, int col, int row) {
  // The identity comes first so that the rectangle is in sheet pixels, and it also drops whatever
  // rotation the last shape left behind. Clips only ever shrink by intersection, so without the
  // reset the second cell would have nothing to draw in.
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_rectangle(cr, col * kCell, row * kCell, kCell, kCell);
  cairo_clip(cr);
  cairo_translate(cr, col * kCell + kCell / 2, row * kCell + kCell / 2);
}

// Fills the current path as a lit, glossy body: light from above left, a
// darker rim and a thin outline.
void GlossFill(cairo_t* cr, unsigned base, double r, double outline = 1.6) {
  // The gradient is placed about the current origin, whatever the path, and r only sets its reach:
  // for r 20 the dark rim colour is met at 23. The path is kept for the outline, whose stroke then
  // empties it.
  FillRadial(cr, -r * 0.35, -r * 0.45, r * 0.05, 0, 0, r * 1.15,
             {{0, Lighten(base, 0.6)}, {0.45, base}, {1, Darken(base, 0.5)}}, KeepPath::Yes);
  SetColor(cr, Darken(base, 0.62), 0.95);
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The white gleam on the upper left of a body.
void Gleam(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.85) {
  FillSoftEllipse(cr, x, y, rx, ry, -0.5, {{0, 0xFFFFFFFF, alpha}, {1, 0xFFFFFFFF, 0}});
}

// A soft contact shadow below a piece.
void ContactShadow(cairo_t* cr, double y, double rx, double alpha = 0.32) {
  FillSoftEllipse(cr, 0, y, rx, rx * 0.28, 0, {{0, 0xFF021020, alpha}, {1, 0xFF021020, 0}});
}

void Glow(cairo_t* cr, double x, double y, double r, unsigned color, double alpha) {
  // Fading effects count on this: a size or strength that has run down to zero just draws nothing.
  if (alpha <= 0 || r <= 0) return;
  FillGlowDisc(cr, x, y, r, {{0, color, alpha}, {0.45, color, alpha * 0.45}, {1, color, 0}});
}

// A four-pointed glint.
void Twinkle(cairo_t* cr, double x, double y, double r, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  Glow(cr, x, y, r * 0.7, 0xFFFFF6D0, 0.7 * alpha);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2;
    cairo_move_to(cr, x, y);
    // Each arm is a thin kite from the centre to a tip at r, with shoulders at 0.16 r. All four go
    // into one path and are filled together, so their shared centre does not come out brighter
    // when alpha is below 1.
    cairo_line_to(cr, x + std::cos(a + 0.2) * r * 0.16, y + std::sin(a + 0.2) * r * 0.16);
    cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    cairo_line_to(cr, x + std::cos(a - 0.2) * r * 0.16, y + std::sin(a - 0.2) * r * 0.16);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
}

// The gentle breathing of an idle piece over an eight-frame loop.
double Pulse(int frame, int frames = 8) { return 1.0 + 0.045 * std::sin(kTau * frame / frames); }

// ---- board tiles

// The playable tile: a pane of translucent sea glass with a bevel.
void SeaGlassTile(cairo_t* cr, unsigned tint, double alpha) {
  // Half the pane's side. Being 2.5 short of the cell's 32, it leaves a gap of 5 pixels between
  // neighbouring panes.
  const double s = 29.5;
  RoundedRect(cr, -s, -s, 2 * s, 2 * s, 9);
  // The tint's strength varies across the pane: with alpha 0.42 it goes from 0.525 at the upper
  // left through 0.42 to 0.483, so the alpha passed in is not the highest one used.
  FillLinear(cr, -s, -s, s, s,
             {{0, Lighten(tint, 0.45), alpha * 1.25},
              {0.55, tint, alpha},
              {1, Darken(tint, 0.3), alpha * 1.15}}, KeepPath::Yes);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, Darken(tint, 0.45), 0.55);
  cairo_stroke(cr);
  // Bevel: a bright upper-left rim and a frosted inner pane.
  RoundedRect(cr, -s + 3, -s + 3, 2 * s - 6, 2 * s - 6, 7);
  // This gradient runs out at 0.3 s past the centre, so the stroke along the inner pane is bright
  // at the upper left and vanishes towards the lower right.
  cairo_pattern_t* rim = cairo_pattern_create_linear(-s, -s, s * 0.3, s * 0.3);
  AddStop(rim, 0, 0xFFFFFFFF, 0.55);
  AddStop(rim, 1, 0xFFFFFFFF, 0.0);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  // A diagonal reflection streak.
  cairo_save(cr);
  RoundedRect(cr, -s, -s, 2 * s, 2 * s, 9);
  cairo_clip(cr);
  cairo_move_to(cr, -s, -s * 0.25);
  cairo_line_to(cr, -s * 0.25, -s);
  cairo_line_to(cr, -s * 0.02, -s);
  cairo_line_to(cr, -s, -s * 0.02);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A band of pale reef stone along the given edges (bits: 1 top, 2 right,
// 4 bottom, 8 left) of a border tile.
void StoneRim(cairo_t* cr, int edges, unsigned seed, bool cornerOnly = false) {
  // h is half a cell, so the bands touch the cell's border and join up with those of the next
  // tile.
  const double h = 32, band = 17;
  if (cornerOnly) {
    // The joint of two borders: a round stone block in that corner.
    const double x = (edges & 8) ? -h : h - band, y = (edges & 1) ? -h : h - band;
    // The missing left or top bit means right or bottom: edges 6 (right and bottom) gives x = y =
    // 15, the lower right corner. The block is a pixel larger all round, and the clip trims what
    // passes the cell's edge.
    RoundedRect(cr, x - 1, y - 1, band + 2, band + 2, 7);
    GlossFill(cr, 0xFFD8C8A6, band, 1.2);
    Gleam(cr, x + band * 0.35, y + band * 0.35, 4, 2, 0.6);
    return;
  }
  struct Edge {
    int bit;
    double x, y, w, hh;
  } all[4] = {{1, -h, -h, 2 * h, band}, {2, h - band, -h, band, 2 * h}, {4, -h, h - band, 2 * h, band}, {8, -h, -h, band, 2 * h}};
  // Bands are laid in the order top, right, bottom, left, so where two meet in a corner the later
  // one lies on top.
  for (const Edge& e : all) {
    if (!(edges & e.bit)) continue;
    RoundedRect(cr, e.x, e.y, e.w, e.hh, 5);
    FillLinear(cr, e.x, e.y, e.x + e.w, e.y + e.hh, {{0, 0xFFE9DCC0}, {1, 0xFFB59C78}}, KeepPath::Yes);
    SetColor(cr, 0xFF6E5A40, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Pores and tiny shells on the stone.
  Rng rng(seed);
  if (edges && rng.Next() < 0.6) {
    // The shell sits on the middle line of a band: a left edge gives x -23.5, and with no side
    // band x is random. Left wins over right here, and top over bottom below, so edges 7 puts it
    // in the upper right corner.
    const double sx = (edges & 8) ? -h + band / 2 : (edges & 2) ? h - band / 2 : rng.In(-16, 16);
    const double sy = (edges & 1) ? -h + band / 2 : (edges & 4) ? h - band / 2 : rng.In(-16, 16);
    DrawShell(cr, sx, sy, 6.5, rng.Next() < 0.5 ? 0xFFF3B8C8 : palette::kCoral, rng.In(-0.5, 0.5));
  }
  for (int i = 0; i < 10; ++i) {
    double x = rng.In(-h + 3, h - 3), y = rng.In(-h + 3, h - 3);
    // Ten spots are tried over the whole cell and those off the stone are dropped, so a tile with
    // more bands tends to get more pores. The margin of 2 exceeds the largest radius, 1.8, which
    // keeps a pore from hanging over the band's inner edge.
    bool on = ((edges & 1) && y < -h + band - 2) || ((edges & 4) && y > h - band + 2) ||
              ((edges & 8) && x < -h + band - 2) || ((edges & 2) && x > h - band + 2);
    if (!on) continue;
    cairo_arc(cr, x, y, rng.In(0.8, 1.8), 0, kTau);
    SetColor(cr, 0xFF7A6448, 0.55);
    cairo_fill(cr);
  }
}

void SandTile(cairo_t* cr, unsigned seed, int extra) {
  RoundedRect(cr, -31, -31, 62, 62, 6);
  FillLinear(cr, 0, -31, 0, 31, {{0, 0xFFE6CE98}, {1, 0xFFB8965C}});
  Rng rng(seed);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, rng.In(-29, 29), rng.In(-29, 29), rng.In(0.4, 1.1), 0, kTau);
    SetColor(cr, rng.Next() < 0.5 ? 0xFF8A6A3C : 0xFFFFF2D0, 0.5);
    cairo_fill(cr);
  }
  // Ripples in the sand.
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 3; ++i) {
    // Ripples start from y -18, -2 and 14 and shift by up to 3, so they cannot cross over each
    // other's places.
    double y = -18 + i * 16 + rng.In(-3, 3);
    cairo_move_to(cr, -28, y);
    cairo_curve_to(cr, -10, y - 5, 10, y + 5, 28, y);
    SetColor(cr, 0xFF9A7A48, 0.45);
    cairo_stroke(cr);
  }
  // 1 adds a shell and 2 four pebbles; another value leaves plain sand, which is what KelpTile
  // asks for with 0.
  if (extra == 1) {
    DrawShell(cr, rng.In(-10, 10), rng.In(-8, 8), 11, rng.Next() < 0.5 ? palette::kCoral : 0xFFF3B8C8, rng.In(-0.6, 0.6));
  } else if (extra == 2) {
    for (int i = 0; i < 4; ++i) {
      double x = rng.In(-20, 20), y = rng.In(-20, 20), r = rng.In(3, 6);
      cairo_arc(cr, x, y, r, 0, kTau);
      GlossFill(cr, i % 2 ? 0xFF8E9AA4 : 0xFF6C7A86, r, 0.8);
    }
  }
}

void ReefRockTile(cairo_t* cr, unsigned seed, unsigned coral) {
  Rng rng(seed);
  cairo_move_to(cr, -31, -31);
  // Nine points 7.75 apart make a ragged top that dips by up to 3 pixels, while the other sides
  // stay straight.
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, -31 + i * 62 / 8.0, -31 + rng.In(0, 3));
  cairo_line_to(cr, 31, 31);
  cairo_line_to(cr, -31, 31);
  cairo_close_path(cr);
  // The radius of 40 lets the shading run to 46, past the corners at about 44, so it changes over
  // the whole rock.
  GlossFill(cr, 0xFF4F5E6E, 40, 1.0);
  for (int i = 0; i < 6; ++i) {
    double x = rng.In(-24, 24), y = rng.In(-22, 24);
    cairo_arc(cr, x, y, rng.In(2, 5), 0, kTau);
    SetColor(cr, 0xFF2E3844, 0.5);
    cairo_fill(cr);
  }
  // A sprig of coral.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double bx = rng.In(-12, 12);
  for (int b = 0; b < 3; ++b) {
    // The three branches share one foot at (bx, 22) and fan out 0.55 radians to either side of
    // straight up, getting thinner from 4.5 to 3.3.
    double a = -M_PI / 2 + (b - 1) * 0.55;
    cairo_move_to(cr, bx, 22);
    cairo_curve_to(cr, bx, 10, bx + std::cos(a) * 10, 10 + std::sin(a) * 8, bx + std::cos(a) * 16, 4 + std::sin(a) * 18);
    cairo_set_line_width(cr, 4.5 - b * 0.6);
    SetColor(cr, coral);
    cairo_stroke(cr);
  }
  Gleam(cr, -12, -16, 10, 5, 0.35);
}

void MosaicTile(cairo_t* cr, unsigned tint, unsigned seed) {
  Rng rng(seed);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // Stones are 29 wide at a step of 30.5, which leaves joints of 1.5, and the four fill the
      // cell from -30 to 29.5.
      double x = -30 + i * 30.5, y = -30 + j * 30.5;
      RoundedRect(cr, x, y, 29, 29, 5);
      unsigned c = rng.Next() < 0.5 ? tint : Lighten(tint, 0.25);
      FillLinear(cr, x, y, x + 29, y + 29, {{0, Lighten(c, 0.35), 0.9}, {1, Darken(c, 0.3), 0.9}}, KeepPath::Yes);
      SetColor(cr, Darken(tint, 0.6), 0.6);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      Gleam(cr, x + 9, y + 8, 6, 3, 0.45);
    }
}

void KelpTile(cairo_t* cr, unsigned seed) {
  SandTile(cr, seed, 0);
  // A second generator with a shifted seed, as the sand has used its own inside SandTile and the
  // same seed would start the kelp on the numbers that placed the grains.
  Rng rng(seed + 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    double x = rng.In(-20, 20), sway = rng.In(-10, 10);
    cairo_move_to(cr, x, 30);
    // The two control points lean in opposite directions, which gives each strand its S shape.
    cairo_curve_to(cr, x + sway, 10, x - sway, -10, x + sway * 0.6, -28 + rng.In(0, 10));
    cairo_set_line_width(cr, rng.In(3.5, 5.5));
    SetColor(cr, i % 2 ? 0xFF2F8F5A : 0xFF4CB06A);
    cairo_stroke(cr);
  }
}

void DrawTiles(cairo_t* cr) {
  // 0-15 reef-stone borders, named by the sides of the cell they line
  // (1 top, 2 right, 4 bottom, 8 left): 0-3 one side, 4-7 the corner joint
  // of two sides, 8-14 two, three or four sides, 15 a lone stone block.
  const int edgeSets[16] = {1, 2, 4, 8, 9, 3, 6, 12, 5, 10, 13, 11, 7, 14, 15, 0};
  for (int f = 0; f < 48; ++f) {
    AtCell(cr, f % 8, f / 8);
    // Line caps, joins and widths are not touched by AtCell, so this pair keeps the round caps of
    // coral and kelp from spreading to later tiles.
    cairo_save(cr);
    if (f < 15) {
      StoneRim(cr, edgeSets[f], 100 + f, f >= 4 && f < 8);
    } else if (f < 16) {
      // A lone stone block.
      RoundedRect(cr, -28, -28, 56, 56, 10);
      GlossFill(cr, 0xFFD2C2A0, 40, 1.2);
      Gleam(cr, -10, -12, 12, 6, 0.5);
    } else if (f < 24) {
      // f % 3 starts at 1 for frame 16, so the row goes shell, pebbles, plain and round again.
      SandTile(cr, 200 + f, f % 3);
    } else if (f < 32) {
      const unsigned corals[4] = {0xFFF0725C, 0xFFFF9E6E, 0xFFE85A9A, 0xFFF7C948};
      ReefRockTile(cr, 300 + f, corals[f % 4]);
    } else if (f < 40) {
      const unsigned tints[4] = {0xFF1E5D8C, 0xFF2E7D7A, 0xFF3B4E9C, 0xFF205E6A};
      MosaicTile(cr, tints[f % 4], 400 + f);
    } else if (f < 46) {
      KelpTile(cr, 500 + f);
    } else if (f == 46) {
      SeaGlassTile(cr, 0xFF7FD8E0, 0.42);
    } else {
      SeaGlassTile(cr, 0xFF8FE0B8, 0.42);
    }
    cairo_restore(cr);
  }
}

// ---- covers

// Crinkled gold leaf over the whole cell; under ice it is seen through frost.
void GoldLeaf(cairo_t* cr, bool ice) {
  const double s = 30;
  RoundedRect(cr, -s, -s, 2 * s, 2 * s, 9);
  FillLinear(cr, -s, -s, s, s, {{0, 0xFFFFF8C8}, {0.3, 0xFFF9DC6A}, {0.7, 0xFFE8B436}, {1, 0xFFBE8A22}}, KeepPath::Yes);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Rng rng(77);
  for (int i = 0; i < 26; ++i) {
    double x = rng.In(-s, s), y = rng.In(-s, s), r = rng.In(4, 11);
    cairo_move_to(cr, x + r, y);
    // Five corners stand 1.26 radians apart and each may shift by 0.3, so neighbours never change
    // places and the flake's outline does not cross itself.
    for (int k = 1; k < 5; ++k) {
      double a = k * kTau / 5 + rng.In(-0.3, 0.3);
      cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    cairo_close_path(cr);
    if (rng.Next() < 0.5)
      cairo_set_source_rgba(cr, 1.0, 0.97, 0.72, 0.28);
    else
      cairo_set_source_rgba(cr, 0.72, 0.48, 0.08, 0.22);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  SetColor(cr, 0xFF7A4E0E, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  RoundedRect(cr, -s + 3, -s + 3, 2 * s - 6, 2 * s - 6, 7);
  cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.6);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  Gleam(cr, -12, -14, 14, 6, 0.6);
  // Ice is the gold leaf with a pane on top, so a change to the gold above shows in both covers.
  if (!ice) return;
  // A frosted pane over the gold, with crystal veins and a bright rim.
  RoundedRect(cr, -s - 1, -s - 1, 2 * s + 2, 2 * s + 2, 10);
  FillLinear(cr, -s, -s, s, s, {{0, 0xFFF4FCFF, 0.82}, {0.5, 0xFFBFE6F6, 0.62}, {1, 0xFF8CC4E4, 0.75}}, KeepPath::Yes);
  cairo_set_source_rgba(cr, 0.35, 0.62, 0.85, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, 1.1);
  Rng r2(91);
  for (int i = 0; i < 5; ++i) {
    double x = r2.In(-20, 20), y = r2.In(-20, 20);
    for (int k = 0; k < 3; ++k) {
      // Each crystal is three lines through one centre, about 60 degrees apart, reaching 4 to 8
      // either way.
      double a = k * M_PI / 3 + r2.In(0, 0.5), l = r2.In(4, 8);
      cairo_move_to(cr, x - std::cos(a) * l, y - std::sin(a) * l);
      cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
    }
  }
  // One stroke for all the veins, so crossings of the translucent white do not show as brighter
  // dots.
  cairo_stroke(cr);
  Gleam(cr, -14, -16, 12, 5, 0.9);
}

void Barnacle(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, kTau);
  GlossFill(cr, 0xFFD8CDB8, r, 0.9);
  cairo_arc(cr, x, y - r * 0.1, r * 0.38, 0, kTau);
  SetColor(cr, 0xFF4A3C2C, 0.85);
  cairo_fill(cr);
}

void Coin(cairo_t* cr, double x, double y, double r, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  // Applied last, so it acts first on the points: the coin is flattened to 0.62 and only then
  // tilted and moved into place.
  cairo_scale(cr, 1, 0.62);
  // A dark disc a little lower serves as the coin's edge. For r 9 it peeps out by 2.25 * 0.62,
  // about 1.4 pixels.
  cairo_arc(cr, 0, r * 0.25, r, 0, kTau);
  SetColor(cr, 0xFF8A5A10);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, r, 0, kTau);
  GlossFill(cr, 0xFFF0BE3E, r, 1.0);
  cairo_arc(cr, 0, 0, r * 0.6, 0, kTau);
  SetColor(cr, 0xFFB0801C, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A stony crust that holds the piece: level 1 and 2 shells, 3 to 5 coins.
void StoneCover(cairo_t* cr, int level) {
  const double s = 29;
  RoundedRect(cr, -s, -s, 2 * s, 2 * s, 12);
  // Levels 1 and 2 share the brown shell crust and 3 to 5 the grey one with coins, and the choice
  // below splits at the same place.
  unsigned base = level <= 2 ? 0xFF9C8C74 : 0xFF6E6A62;
  GlossFill(cr, base, 40, 1.4);
  Rng rng(600 + level);
  for (int i = 0; i < 12; ++i) {
    cairo_arc(cr, rng.In(-24, 24), rng.In(-24, 24), rng.In(1, 2.6), 0, kTau);
    SetColor(cr, Darken(base, 0.4), 0.6);
    cairo_fill(cr);
  }
  if (level <= 2) {
    DrawShell(cr, 0, -2, 20, level == 1 ? 0xFFF4C6A0 : 0xFFE8B890, level == 1 ? 0 : 0.25);
    Barnacle(cr, -19, 17, 6);
    Barnacle(cr, 19, 18, 5);
    Barnacle(cr, 20, -19, 4.5);
    if (level == 2) {
      cairo_set_source_rgba(cr, 0.2, 0.14, 0.08, 0.9);
      cairo_set_line_width(cr, 1.8);
      cairo_move_to(cr, -24, -10);
      cairo_line_to(cr, -8, -2);
      cairo_line_to(cr, -12, 8);
      cairo_line_to(cr, 6, 14);
      cairo_line_to(cr, 14, 26);
      // Restarting at (-8, -2), a corner of the first crack, makes the second one branch off from
      // it.
      cairo_move_to(cr, -8, -2);
      cairo_line_to(cr, 4, -16);
      cairo_line_to(cr, 16, -24);
      cairo_stroke(cr);
    }
  } else {
    // Coins are taken from the head of one list, so 9, 6 and 3 of them leave the remaining ones in
    // the same places, though their tilt changes with the level's seed.
    const int coins = level == 3 ? 9 : level == 4 ? 6 : 3;
    const double pos[9][2] = {{-14, -14}, {10, -16}, {-2, -2}, {16, 4}, {-18, 8}, {4, 16}, {-6, -20}, {20, -4}, {-16, 20}};
    for (int i = 0; i < coins; ++i) Coin(cr, pos[i][0], pos[i][1], 9, rng.In(-0.5, 0.5));
    if (level == 5) {
      cairo_set_source_rgba(cr, 0.1, 0.08, 0.05, 0.9);
      cairo_set_line_width(cr, 1.8);
      cairo_move_to(cr, -26, 4);
      cairo_line_to(cr, -6, 10);
      cairo_line_to(cr, 2, 26);
      cairo_move_to(cr, -6, 10);
      cairo_line_to(cr, 10, -6);
      cairo_line_to(cr, 26, -12);
      cairo_stroke(cr);
    }
  }
  Gleam(cr, -14, -16, 12, 5, 0.35);
}

// A rusty anchor chain from a to b; links alternate face-on and edge-on.
void ChainLine(cairo_t* cr, double ax, double ay, double bx, double by) {
  const double len = std::hypot(bx - ax, by - ay);
  // A diagonal of 56 by 56 is 79.2 long and gives 7 here. The loop runs to 7 inclusive, so 8 links
  // are drawn, 11.3 apart and 16 long, and they overlap like a chain.
  const int links = static_cast<int>(len / 11.0);
  const double ang = std::atan2(by - ay, bx - ax);
  for (int i = 0; i <= links; ++i) {
    // Ends closer than 11 pixels give 0 links; the test avoids dividing by it and puts a single
    // link at the start.
    double t = links ? double(i) / links : 0.0;
    cairo_save(cr);
    cairo_translate(cr, ax + (bx - ax) * t, ay + (by - ay) * t);
    cairo_rotate(cr, ang);
    if (i % 2 == 0) {
      RoundedRect(cr, -8, -5.5, 16, 11, 5.5);
      RoundedRect(cr, -4.5, -2.2, 9, 4.4, 2.2);
      // With this rule the inner rectangle cuts a hole in the outer one, so what lies behind shows
      // through a face-on link.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      FillLinear(cr, 0, -6, 0, 6, {{0, 0xFFE0A070}, {0.45, 0xFFA85A2C}, {1, 0xFF5C2C14}}, KeepPath::Yes);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      SetColor(cr, 0xFF3A1A0A, 0.9);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    } else {
      RoundedRect(cr, -8, -2.2, 16, 4.4, 2.2);
      FillLinear(cr, 0, -2.5, 0, 2.5, {{0, 0xFFD08A58}, {1, 0xFF6A3418}}, KeepPath::Yes);
      SetColor(cr, 0xFF3A1A0A, 0.9);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  // Rust speckles.
  Rng rng(static_cast<uint32_t>(ax * 7 + by * 13 + 1000));
  // The seed above comes from the chain's ends, so each line has its own speckles. The 1000 keeps
  // the sum positive for the ends in use, 1168 for the first diagonal, because a negative double
  // must not be cast to unsigned.
  for (int i = 0; i < 14; ++i) {
    double t = rng.Next();
    cairo_arc(cr, ax + (bx - ax) * t + rng.In(-3, 3), ay + (by - ay) * t + rng.In(-3, 3), rng.In(0.5, 1.2), 0, kTau);
    SetColor(cr, rng.Next() < 0.5 ? 0xFFE8863A : 0xFF4A2410, 0.7);
    cairo_fill(cr);
  }
}

void Padlock(cairo_t* cr) {
  // cairo_arc always runs towards larger angles, so going from pi to 0 takes the upper half
  // circle, and the shackle stands on top of the body.
  cairo_arc(cr, 0, -4, 7, M_PI, 0);
  cairo_set_line_width(cr, 3.2);
  SetColor(cr, 0xFF8A8F98);
  cairo_stroke(cr);
  RoundedRect(cr, -10, -4, 20, 16, 3);
  GlossFill(cr, 0xFFB8862E, 12, 1.2);
  cairo_arc(cr, 0, 3, 2.4, 0, kTau);
  cairo_move_to(cr, -1.2, 3);
  cairo_line_to(cr, -1.6, 8.5);
  cairo_line_to(cr, 1.6, 8.5);
  cairo_line_to(cr, 1.2, 3);
  SetColor(cr, 0xFF2A1A08);
  cairo_fill(cr);
}

void ChainCover(cairo_t* cr, int level) {
  ChainLine(cr, -28, -28, 28, 28);
  // Levels build up: 1 is one diagonal, 2 adds the other, and 3 adds the level chain with the lock
  // over the crossing.
  if (level >= 2) ChainLine(cr, 28, -28, -28, 28);
  if (level >= 3) {
    ChainLine(cr, -30, 0, 30, 0);
    Padlock(cr);
  }
}

// The shine that sweeps over gold: a soft diagonal band, gone by the last frame.
void ShineSweep(cairo_t* cr, int frame, int frames) {
  if (frame >= frames - 1) return;
  // The last frame is left empty, so progress is spread over the ones before it: with 8 frames, 0
  // to 6 give t from 0 to 1. frames has to be above 2, or the divisor would not be positive.
  const double t = double(frame) / (frames - 2);
  // The band's centre travels from -40 to 40 along the diagonal and starts and ends close to the
  // tile's corners.
  const double c = -40 + 80 * t;
  cairo_save(cr);
  RoundedRect(cr, -30, -30, 60, 60, 9);
  cairo_clip(cr);
  PaintLinear(cr, c - 16, c - 16, c + 16, c + 16, {{0, 0xFFFFFFFF, 0}, {0.5, 0xFFFFFFF0, 0.85}, {1, 0xFFFFFFFF, 0}});
  cairo_restore(cr);
  // The glint swells and shrinks with the sweep, at its full size of 9 when t is 0.5. At t 0 its
  // size is zero and Twinkle returns at once.
  Twinkle(cr, c * 0.5 + 6, c * 0.5 - 6, 9 * std::sin(M_PI * t), 0.9);
}

// The highlight of a selected cell: a glowing ring that breathes.
void SelectRing(cairo_t* cr, int frame, int frames) {
  const double p = 0.5 + 0.5 * std::sin(kTau * frame / frames);
  // Wide faint outlines go first, from 9.6 down to 5.2, and the bright 3-pixel ring comes last on
  // top of them.
  for (int i = 3; i >= 0; --i) {
    RoundedRect(cr, -28 - i * 0.8, -28 - i * 0.8, 56 + i * 1.6, 56 + i * 1.6, 11);
    cairo_set_source_rgba(cr, 0.7, 1.0, 1.0, (0.18 + 0.12 * p) * (i == 0 ? 3.5 : 1));
    cairo_set_line_width(cr, i == 0 ? 3.0 : 3.0 + i * 2.2);
    cairo_stroke(cr);
  }
  RoundedRect(cr, -26, -26, 52, 52, 9);
  cairo_set_source_rgba(cr, 0.75, 1.0, 1.0, 0.22 + 0.1 * p);
  cairo_fill(cr);
}

// The direction arrow, pointing right and turning about the cell centre.
void Arrow(cairo_t* cr, int frame, int frames) {
  // The arrow slides 3 pixels either way. Its tip at x 22 thus gets to 25, well inside the cell.
  const double dx = 3.0 * std::sin(kTau * frame / frames);
  cairo_save(cr);
  cairo_translate(cr, dx, 0);
  cairo_move_to(cr, -14, -6);
  cairo_line_to(cr, 4, -6);
  cairo_line_to(cr, 4, -14);
  cairo_line_to(cr, 22, 0);
  cairo_line_to(cr, 4, 14);
  cairo_line_to(cr, 4, 6);
  cairo_line_to(cr, -14, 6);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillLinear(cr, 0, -14, 0, 14, {{0, 0xFFFFFBE0}, {0.5, 0xFFFFD45A}, {1, 0xFFE08A1E}}, KeepPath::Yes);
  SetColor(cr, 0xFF5A2C06);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ScoreText(cairo_t* cr, int col, int row, const std::string& text, int sheetW, int sheetH) {
  AtCell(cr, col, row);
  // AtCell is wanted here for its clip alone, which this reset leaves standing. The text is placed
  // in sheet pixels, so column 0 of row 6 is centred on (32, 416).
  cairo_identity_matrix(cr);
  TextStyle ts;
  ts.size = 30;
  ts.fillTop = 0xFFFFFBE0;
  ts.fillBottom = 0xFFF2B530;
  ts.outline = 0xFF4A2406;
  ts.outlineWidth = 3;
  DrawTextCentered(cr, sheetW, sheetH, text, col * kCell + kCell / 2, row * kCell + kCell / 2, ts);
}

// A flake of gold leaf flung from a cleared cell.
void GoldFlake(cairo_t* cr, bool ice) {
  cairo_move_to(cr, -20, -8);
  cairo_curve_to(cr, -10, -22, 12, -18, 20, -10);
  cairo_curve_to(cr, 24, 2, 16, 18, 2, 20);
  cairo_curve_to(cr, -12, 22, -24, 6, -20, -8);
  cairo_close_path(cr);
  GlossFill(cr, ice ? 0xFFB8E4F6 : 0xFFF0BE3E, 22, 1.4);
  if (ice) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, -12, -4);
    cairo_line_to(cr, 8, 10);
    cairo_move_to(cr, -2, -12);
    cairo_line_to(cr, 2, 14);
    cairo_stroke(cr);
  } else {
    cairo_set_source_rgba(cr, 0.6, 0.38, 0.05, 0.5);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, -14, -2);
    cairo_curve_to(cr, -4, -8, 6, 4, 14, -2);
    cairo_stroke(cr);
  }
  Gleam(cr, -8, -10, 9, 4, 0.8);
}

void DrawCovers(cairo_t* cr, int w, int h) {
  for (int f = 0; f < 2; ++f) {
    AtCell(cr, f, 0);
    GoldLeaf(cr, f == 1);
  }
  for (int f = 0; f < 5; ++f) {
    AtCell(cr, f, 1);
    // Column f holds level f + 1; the chains in the next row are laid out likewise.
    StoneCover(cr, f + 1);
  }
  for (int f = 0; f < 3; ++f) {
    AtCell(cr, f, 2);
    ChainCover(cr, f + 1);
  }
  for (int f = 0; f < 8; ++f) {
    AtCell(cr, f, 3);
    ShineSweep(cr, f, 8);
  }
  for (int f = 0; f < 8; ++f) {
    AtCell(cr, f, 4);
    SelectRing(cr, f, 8);
  }
  for (int f = 0; f < 8; ++f) {
    AtCell(cr, f, 5);
    Arrow(cr, f, 8);
  }
  ScoreText(cr, 0, 6, "+3", w, h);
  ScoreText(cr, 1, 6, "+5", w, h);
  // ScoreText leaves the origin at the sheet's corner, so the flakes need AtCell again.
  AtCell(cr, 2, 6);
  GoldFlake(cr, false);
  AtCell(cr, 3, 6);
  GoldFlake(cr, true);
}

// ---- pieces

// The wildcard: a faceted rainbow gem whose colours run round it.
void RainbowGem(cairo_t* cr, int frame) {
  ContactShadow(cr, 24, 18);
  const double s = 25 * Pulse(frame);
  const double pts[4][2] = {{0, -s}, {s * 0.86, 0}, {0, s}, {-s * 0.86, 0}};
  // One eighth of the colour circle per frame, so eight frames bring the colours back to their
  // start.
  const double hue0 = frame / 8.0;
  auto hue = [](double t) {
    // Wraps the hue into 0 to 1: frame 7 with facet 3 asks for 0.875 + 0.75 = 1.625 and gets
    // 0.625. Below, 0 gives pure red and a third gives pure green.
    t -= std::floor(t);
    double r = std::clamp(std::fabs(t * 6 - 3) - 1, 0.0, 1.0);
    double g = std::clamp(2 - std::fabs(t * 6 - 2), 0.0, 1.0);
    double b = std::clamp(2 - std::fabs(t * 6 - 4), 0.0, 1.0);
    return 0xFF000000u | unsigned(r * 255) << 16 | unsigned(g * 255) << 8 | unsigned(b * 255);
  };
  Glow(cr, 0, 0, 31, hue(hue0), 0.45);
  for (int i = 0; i < 4; ++i) {
    const double* a = pts[i];
    const double* b = pts[(i + 1) % 4];
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, a[0], a[1]);
    cairo_line_to(cr, b[0], b[1]);
    cairo_close_path(cr);
    // Facets are a quarter of the colour circle apart, so after two frames each has taken the
    // colour its neighbour had.
    unsigned c = Lighten(hue(hue0 + i * 0.25), 0.25);
    FillLinear(cr, a[0], a[1], b[0], b[1], {{0, Lighten(c, 0.5)}, {1, Darken(c, 0.15)}});
  }
  // Inner table facet.
  cairo_move_to(cr, 0, -s * 0.45);
  cairo_line_to(cr, s * 0.38, 0);
  cairo_line_to(cr, 0, s * 0.45);
  cairo_line_to(cr, -s * 0.38, 0);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
  cairo_fill(cr);
  // The fill has emptied the path, and cairo treats a line_to without a current point as a
  // move_to, so the outline starts cleanly at the top.
  for (int i = 0; i < 4; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.18, 0.1, 0.3, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Gleam(cr, -8, -10, 8, 4, 0.9);
  Twinkle(cr, 10 * std::cos(kTau * frame / 8), -12 + 4 * std::sin(kTau * frame / 8), 7, 0.9);
}

void Crate(cairo_t* cr, bool cracked) {
  ContactShadow(cr, 25, 24);
  RoundedRect(cr, -25, -25, 50, 50, 5);
  GlossFill(cr, 0xFFB07A40, 34, 1.8);
  cairo_set_source_rgba(cr, 0.36, 0.2, 0.08, 0.8);
  cairo_set_line_width(cr, 1.2);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, -23, i * 12.5);
    cairo_line_to(cr, 23, i * 12.5);
  }
  cairo_stroke(cr);
  // The brace and its frame.
  RoundedRect(cr, -25, -25, 50, 50, 5);
  RoundedRect(cr, -19, -19, 38, 38, 3);
  // Even-odd turns the two nested squares into a frame 6 wide. The winding rule has to come back
  // afterwards, since cairo keeps the setting for later fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, 0xFF8A5624);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_move_to(cr, -19, 15);
  cairo_line_to(cr, 15, -19);
  cairo_line_to(cr, 19, -15);
  cairo_line_to(cr, -15, 19);
  cairo_close_path(cr);
  GlossFill(cr, 0xFF9A6430, 20, 1.2);
  for (double x : {-21.0, 21.0})
    for (double y : {-21.0, 21.0}) {
      cairo_arc(cr, x, y, 2, 0, kTau);
      SetColor(cr, 0xFF3C3C44);
      cairo_fill(cr);
    }
  if (cracked) {
    cairo_set_source_rgba(cr, 0.15, 0.07, 0.02, 0.95);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, -6, -25);
    cairo_line_to(cr, -2, -10);
    cairo_line_to(cr, -10, 2);
    cairo_line_to(cr, -4, 14);
    cairo_move_to(cr, -2, -10);
    cairo_line_to(cr, 10, -4);
    cairo_stroke(cr);
  }
  Gleam(cr, -12, -14, 12, 5, 0.35);
}

void Starfish(cairo_t* cr, int frame) {
  ContactShadow(cr, 24, 22);
  const double p = Pulse(frame);
  const double rot = 0.06 * std::sin(kTau * frame / 8);
  // Turned after the shadow, which therefore stays level. Nothing here undoes the rotation; the
  // next AtCell does.
  cairo_rotate(cr, rot);
  const int n = 120;
  for (int i = 0; i <= n; ++i) {
    double a = kTau * i / n - M_PI / 2;
    // k is 1 in the middle of an arm and 0 between two, five times round. The power of 1.7 slims
    // the arms: at k 0.5 the radius is about 16.2, where a straight blend would give 19.5.
    double k = 0.5 + 0.5 * std::cos(5 * (a + M_PI / 2));
    double r = (11 + 17 * std::pow(k, 1.7)) * p;
    if (i == 0)
      cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
    else
      cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
  }
  cairo_close_path(cr);
  GlossFill(cr, 0xFFFF7A3C, 28, 1.8);
  // Dotted ridges along each arm.
  for (int arm = 0; arm < 5; ++arm) {
    // The same quarter turn back as in the outline, which keeps the dots on the arms' middle
    // lines.
    double a = arm * kTau / 5 - M_PI / 2;
    for (int d = 1; d <= 4; ++d) {
      double r = d * 5.2 * p;
      // Dots shrink from 1.65 near the centre to 0.9 at the fourth.
      cairo_arc(cr, std::cos(a) * r, std::sin(a) * r, 1.9 - d * 0.25, 0, kTau);
      cairo_set_source_rgba(cr, 1, 0.93, 0.75, 0.95);
      cairo_fill(cr);
    }
  }
  cairo_arc(cr, 0, 0, 3.2, 0, kTau);
  SetColor(cr, 0xFFFFD88A);
  cairo_fill(cr);
  Gleam(cr, -7, -10, 7, 3.5, 0.75);
}

// An urchin body with spines; style 0 black needles, 1 blue cones, 2 violet clubs.
void Urchin(cairo_t* cr, int style, int frame) {
  ContactShadow(cr, 24, 20);
  const double p = Pulse(frame);
  const double sway = 0.05 * std::sin(kTau * frame / 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (style == 0) {
    for (int i = 0; i < 30; ++i) {
      double a = kTau * i / 30 + sway;
      // Long and short spines alternate. The longest reach 29 * 1.045 = 30.3 at full swell, and
      // with half the line's width still fit the cell.
      double l = (i % 2 ? 29 : 25) * p;
      cairo_move_to(cr, std::cos(a) * 10, std::sin(a) * 10);
      cairo_line_to(cr, std::cos(a) * l, std::sin(a) * l);
      cairo_set_line_width(cr, 1.8);
      cairo_set_source_rgba(cr, 0.12, 0.1, 0.2, 1);
      // Keeps the path so that the thin light line runs along the middle of the dark one.
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 0.7);
      cairo_set_source_rgba(cr, 0.5, 0.5, 0.85, 0.8);
      cairo_stroke(cr);
    }
    // The body follows the spines in each style and hides their inner ends, which start at radius
    // 10 here, under a disc of at least 14.
    cairo_arc(cr, 0, 0, 15 * p, 0, kTau);
    GlossFill(cr, 0xFF2C2A3E, 16, 1.4);
    Gleam(cr, -5, -6, 6, 3, 0.7);
  } else if (style == 1) {
    for (int i = 0; i < 18; ++i) {
      double a = kTau * i / 18 + sway;
      double l = (i % 2 ? 28 : 23) * p;
      double ca = std::cos(a), sa = std::sin(a);
      // (-sa, ca) is the direction across the spine, so the cone's foot is 8 wide at radius 14 and
      // its point lies at l.
      cairo_move_to(cr, -sa * 4 + ca * 14, ca * 4 + sa * 14);
      cairo_line_to(cr, ca * l, sa * l);
      cairo_line_to(cr, sa * 4 + ca * 14, -ca * 4 + sa * 14);
      cairo_close_path(cr);
      FillLinear(cr, ca * 14, sa * 14, ca * l, sa * l, {{0, 0xFF1E62C8}, {1, 0xFFA8E2FF}}, KeepPath::Yes);
      SetColor(cr, 0xFF0C2C66, 0.8);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    cairo_arc(cr, 0, 0, 17 * p, 0, kTau);
    GlossFill(cr, 0xFF2F86E8, 18, 1.4);
    for (int i = 0; i < 5; ++i) {
      double a = kTau * i / 5;
      cairo_arc(cr, std::cos(a) * 8, std::sin(a) * 8, 1.8, 0, kTau);
      cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.9);
      cairo_fill(cr);
    }
    Gleam(cr, -6, -7, 7, 3.5, 0.85);
  } else {
    for (int i = 0; i < 9; ++i) {
      double a = kTau * i / 9 + sway * 2;
      double l = 20 * p;
      double ca = std::cos(a), sa = std::sin(a);
      cairo_move_to(cr, ca * 10, sa * 10);
      cairo_line_to(cr, ca * l, sa * l);
      cairo_set_line_width(cr, 5.5);
      SetColor(cr, 0xFF8A3CC8);
      cairo_stroke(cr);
      cairo_arc(cr, ca * (l + 3), sa * (l + 3), 5.2, 0, kTau);
      GlossFill(cr, 0xFFD08CFF, 6, 1.0);
    }
    cairo_arc(cr, 0, 0, 14 * p, 0, kTau);
    GlossFill(cr, 0xFF9A48E0, 15, 1.4);
    cairo_arc(cr, 0, 0, 4, 0, kTau);
    SetColor(cr, 0xFFF2D8FF);
    cairo_fill(cr);
    Gleam(cr, -5, -6, 6, 3, 0.8);
  }
}

// The oyster: a ribbed pink clam ajar, its pearl glinting.
void Oyster(cairo_t* cr, int frame) {
  ContactShadow(cr, 24, 24);
  // The gap swings between 2 and 4 and never closes.
  const double open = 2 + 2 * (0.5 + 0.5 * std::sin(kTau * frame / 8));
  // Lower shell.
  cairo_move_to(cr, -26, 2);
  cairo_curve_to(cr, -26, 24, 26, 24, 26, 2);
  cairo_close_path(cr);
  GlossFill(cr, 0xFFE39AAE, 26, 1.6);
  // Inside with the pearl.
  cairo_save(cr);
  cairo_scale(cr, 1, 0.42);
  // Dividing by 0.42 cancels the squeeze for the centre, which ends up at y 2; the opening is 22
  // by about 9 in half-axes.
  cairo_arc(cr, 0, 2 / 0.42, 22, 0, kTau);
  cairo_restore(cr);
  SetColor(cr, 0xFF7A2A48);
  cairo_fill(cr);
  DrawPearl(cr, 0, -1, 7.5);
  Twinkle(cr, -3, -5, 5 + 2 * std::sin(kTau * frame / 8), 0.9);
  // Upper shell, lifted.
  cairo_save(cr);
  // Coming after the pearl, the upper shell can overlap it: the middle of its lower edge is at y
  // -7 when the gap is 2, just over the pearl's top at -8.5, and at -9 when the gap is 4.
  cairo_translate(cr, 0, -open);
  cairo_move_to(cr, -26, -2);
  cairo_curve_to(cr, -28, -30, 28, -30, 26, -2);
  cairo_curve_to(cr, 12, -6, -12, -6, -26, -2);
  cairo_close_path(cr);
  GlossFill(cr, 0xFFF4B8C4, 26, 1.6);
  cairo_set_source_rgba(cr, 0.6, 0.28, 0.38, 0.55);
  cairo_set_line_width(cr, 1.1);
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, i * 2.0, -20);
    cairo_line_to(cr, i * 7.0, -5);
  }
  cairo_stroke(cr);
  Gleam(cr, -9, -16, 9, 4, 0.7);
  cairo_restore(cr);
}

// The bomb: a dark sea mine with stubby horns and a blinking red lamp.
void SeaMine(cairo_t* cr, int frame) {
  ContactShadow(cr, 25, 20);
  const double blink = 0.5 + 0.5 * std::cos(kTau * frame / 8);
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    // The extra eighth of pi turns the horns by half of their spacing's half, so none points
    // straight up. Their inner ends, from 14 to 18, vanish under the hull.
    cairo_rotate(cr, kTau * i / 8 + M_PI / 8);
    RoundedRect(cr, 14, -3.5, 12, 7, 3);
    GlossFill(cr, 0xFF8A94A4, 8, 1.0);
    cairo_restore(cr);
  }
  cairo_arc(cr, 0, 0, 18, 0, kTau);
  GlossFill(cr, 0xFF30384A, 20, 1.6);
  // A riveted band.
  cairo_save(cr);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 8, 18, 0, M_PI);
  // Only the path is squeezed. Stroked after the restore, the band has the same width along its
  // whole length.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0.75, 0.8, 0.9, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Glow(cr, 0, -5, 17, 0xFFFF5030, 0.45 + 0.55 * blink);
  cairo_arc(cr, 0, -5, 6, 0, kTau);
  // Frames 0, 1 and 7 have the bright lamp and the others the dark one, while the glow behind it
  // changes smoothly.
  GlossFill(cr, blink > 0.5 ? 0xFFFF7050 : 0xFFD83A20, 6, 1.0);
  Gleam(cr, -1.5, -7, 2.5, 1.3, 0.9);
  Gleam(cr, -7, -9, 7, 3.5, 0.6);
}

// The clock: a golden pocket watch; its hand sweeps round.
void PocketWatch(cairo_t* cr, int frame) {
  ContactShadow(cr, 25, 20);
  RoundedRect(cr, -4, -29, 8, 7, 2);
  GlossFill(cr, 0xFFE2B040, 6, 1.0);
  cairo_arc(cr, 0, -29, 4, 0, kTau);
  cairo_set_source_rgba(cr, 0.55, 0.4, 0.1, 1);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The case alone swells; the dial keeps its radius of 18, so ticks and hands stay still against
  // it.
  cairo_arc(cr, 0, 2, 23 * Pulse(frame), 0, kTau);
  GlossFill(cr, 0xFFF0BE3E, 24, 1.6);
  cairo_arc(cr, 0, 2, 18, 0, kTau);
  FillRadial(cr, -4, -4, 1, 0, 2, 19, {{0, 0xFFFFFFFF}, {1, 0xFFD8F0F4}});
  for (int i = 0; i < 12; ++i) {
    double a = kTau * i / 12;
    cairo_move_to(cr, std::cos(a) * 14, 2 + std::sin(a) * 14);
    // Every third tick is longer, which marks the quarters of the dial.
    cairo_line_to(cr, std::cos(a) * (i % 3 ? 16 : 17.5), 2 + std::sin(a) * (i % 3 ? 16 : 17.5));
  }
  cairo_set_source_rgba(cr, 0.1, 0.25, 0.4, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Less a quarter turn, as angle 0 points right in cairo: frame 0 then points to the top, and
  // each frame moves the hand 45 degrees clockwise.
  double a = kTau * frame / 8 - M_PI / 2;
  cairo_move_to(cr, 0, 2);
  cairo_line_to(cr, std::cos(a) * 13, 2 + std::sin(a) * 13);
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, 0xFFD03A2A);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 2);
  cairo_line_to(cr, 7, -3);
  cairo_set_line_width(cr, 2.6);
  SetColor(cr, 0xFF10304A);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 2, 2, 0, kTau);
  // Still uses the dark colour set for the short hand.
  cairo_fill(cr);
  // The glass.
  Gleam(cr, -8, -6, 9, 4, 0.75);
}

// The storm: a violet thundercloud with a bolt flickering below it.
void StormCloud(cairo_t* cr, int frame) {
  ContactShadow(cr, 25, 20);
  // Uneven steps make the flicker: 1.0 on frames 0 and 4, 0.75 on 2 and 6, and 0.55 on the odd
  // ones.
  const double flick = (frame % 4 == 0) ? 1.0 : (frame % 2 ? 0.55 : 0.75);
  Glow(cr, 0, 0, 31, 0xFFB080FF, 0.35 * flick);
  const double p = Pulse(frame);
  // The bolt.
  cairo_move_to(cr, 2, 0);
  cairo_line_to(cr, -7, 14);
  cairo_line_to(cr, -1, 14);
  cairo_line_to(cr, -6, 27);
  cairo_line_to(cr, 9, 9);
  cairo_line_to(cr, 3, 9);
  cairo_line_to(cr, 8, 0);
  cairo_close_path(cr);
  SetColor(cr, 0xFFFFE45A, flick);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xFF8A5A00, flick);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Puffs.
  const double puffs[5][3] = {{-13, -2, 10}, {-2, -9, 13}, {12, -4, 10}, {4, 2, 9}, {-8, 4, 8}};
  // The outline goes behind the fill, so only the cloud's edge shows.
  for (auto& q : puffs) {
    // Starts each puff afresh; without it cairo would draw a line from the end of one circle to
    // the start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, q[0] * p, q[1] * p, q[2] * p + 1.3, 0, kTau);
  }
  SetColor(cr, 0xFF2E1660, 0.9);
  cairo_fill(cr);
  for (auto& q : puffs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, q[0] * p, q[1] * p, q[2] * p, 0, kTau);
  }
  // All puffs are filled as one path, so a single gradient runs from the cloud's top to its bottom
  // without seams.
  FillLinear(cr, 0, -22, 0, 12, {{0, 0xFFE2CCFF}, {0.5, 0xFF9A6ADC}, {1, 0xFF4A2A8A}});
  Gleam(cr, -6, -14, 9, 4, 0.6);
}

// A sparkle burst that grows and fades; the last frame is empty.
void SparkleBurst(cairo_t* cr, int frame, int frames) {
  if (frame >= frames - 1) return;
  const double t = double(frame) / (frames - 2);
  // Squaring holds the brightness up early on: halfway through it is still 0.75. At frame 6 it is
  // 0 and Twinkle draws nothing.
  const double a = 1.0 - t * t;
  Twinkle(cr, 0, 0, 10 + 18 * t, a);
  for (int i = 0; i < 6; ++i) {
    double ang = kTau * i / 6 + 0.3;
    double r = 8 + 20 * t;
    Twinkle(cr, std::cos(ang) * r, std::sin(ang) * r, 5 * (1 - t) + 2, a * 0.9);
  }
}

// A ring of light that spreads out; the last frame is empty.
void ShineHalo(cairo_t* cr, int frame, int frames) {
  if (frame >= frames - 1) return;
  const double t = double(frame) / (frames - 2);
  // The ring grows from 8 to 30 while it fades. Late in the run its rays reach 37, beyond the
  // cell, and the clip cuts them off.
  const double r = 8 + 22 * t, a = 1.0 - t;
  Glow(cr, 0, 0, r + 6, 0xFFFFF4C0, 0.5 * a);
  cairo_arc(cr, 0, 0, r, 0, kTau);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9 * a);
  cairo_set_line_width(cr, 3.5 * (1 - t) + 1);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    double ang = kTau * i / 8;
    cairo_move_to(cr, std::cos(ang) * (r + 2), std::sin(ang) * (r + 2));
    cairo_line_to(cr, std::cos(ang) * (r + 7), std::sin(ang) * (r + 7));
  }
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The spark where a bolt strikes: a crackling blue-white ball.
void StrikeFlash(cairo_t* cr, int frame) {
  // The frame is part of the seed, so the sparks take a new shape on each frame and seem to
  // crackle.
  Rng rng(900 + frame);
  Glow(cr, 0, 0, 30, 0xFF8CC8FF, 0.8);
  Glow(cr, 0, 0, 12, 0xFFFFFFFF, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 5; ++i) {
    double a = rng.In(0, kTau);
    cairo_move_to(cr, 0, 0);
    double r = 0;
    for (int k = 0; k < 4; ++k) {
      // Four steps of 4 to 7 carry a spark 16 to 28 from the centre, so it stays inside the cell.
      r += rng.In(4, 7);
      a += rng.In(-0.6, 0.6);
      cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.95);
    cairo_stroke(cr);
  }
}

void DrawPieces(cairo_t* cr) {
  for (int f = 0; f < 8; ++f) {
    AtCell(cr, f, 0);
    RainbowGem(cr, f);
  }
  for (int f = 0; f < 2; ++f) {
    AtCell(cr, f, 1);
    Crate(cr, f == 1);
  }
  for (int f = 0; f < 8; ++f) {
    AtCell(cr, f, 2);
    Starfish(cr, f);
    for (int s = 0; s < 3; ++s) {
      // The three urchin styles take rows 3, 4 and 5, and the rows below count on that.
      AtCell(cr, f, 3 + s);
      Urchin(cr, s, f);
    }
    AtCell(cr, f, 6);
    Oyster(cr, f);
    AtCell(cr, f, 7);
    SeaMine(cr, f);
    AtCell(cr, f, 8);
    PocketWatch(cr, f);
    AtCell(cr, f, 9);
    StormCloud(cr, f);
    AtCell(cr, f, 10);
    SparkleBurst(cr, f, 8);
    AtCell(cr, f, 11);
    ShineHalo(cr, f, 8);
    AtCell(cr, f, 12);
    StrikeFlash(cr, f);
  }
}

// Four frames of a jagged bolt hanging from the top centre of 48 x 256.
void DrawBolts(cairo_t* cr) {
  for (int f = 0; f < 4; ++f) {
    // These cells are 48 by 256, so AtCell does not fit; its resets are repeated here, and the
    // origin goes to the top centre instead of the middle.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, f * 48, 0, 48, 256);
    cairo_clip(cr);
    cairo_translate(cr, f * 48 + 24, 0);
    Rng rng(700 + f);
    std::vector<std::pair<double, double>> pts;
    double x = 0;
    for (int y = 0; y <= 256; y += 16) {
      pts.push_back({x, double(y)});
      // The limit of 14 plus half the widest stroke, 7, makes 21, less than the 24 from the centre
      // line to the cell's edge.
      x = std::clamp(x + rng.In(-9, 9), -14.0, 14.0);
      // After the point at y 240 this puts the last one, at 256, back on the centre line, where
      // the bolt also began.
      if (y + 16 >= 256) x = 0;
    }
    // The same zigzag is stroked three times, from a wide faint blue to a thin solid white, which
    // gives a hot core in a halo.
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < pts.size(); ++i)
        if (i == 0)
          cairo_move_to(cr, pts[i].first, pts[i].second);
        else
          cairo_line_to(cr, pts[i].first, pts[i].second);
      const double wdt[3] = {14, 6, 2};
      const double al[3] = {0.25, 0.6, 1.0};
      cairo_set_line_width(cr, wdt[pass]);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (pass == 2)
        cairo_set_source_rgba(cr, 1, 1, 1, al[pass]);
      else
        cairo_set_source_rgba(cr, 0.55, 0.78, 1, al[pass]);
      cairo_stroke(cr);
    }
  }
}

// The bomb's blast: a ring wave (left) and a glow (right), 128 x 128 each.
void DrawBlast(cairo_t* cr) {
  cairo_identity_matrix(cr);
  cairo_arc(cr, 64, 64, 50, 0, kTau);
  cairo_set_line_width(cr, 16);
  // The gradient fades out at 40 and 60 and is strongest at 50, the ring's own radius. The 16-wide
  // stroke covers 42 to 58, so most of the fade lies within it.
  cairo_pattern_t* g = cairo_pattern_create_radial(64, 64, 40, 64, 64, 60);
  AddStop(g, 0, 0xFFFFD080, 0);
  AddStop(g, 0.5, 0xFFFFF4D8, 0.95);
  AddStop(g, 1, 0xFFFF9040, 0);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  // The centre of the right half; a radius of 62 stays within its 64 pixels, so the glow does not
  // run into the ring.
  Glow(cr, 192, 64, 62, 0xFFFFB050, 0.95);
  Glow(cr, 192, 64, 26, 0xFFFFFFE0, 1.0);
}

}  // namespace

// Saves and restores the caller's drawing state around the sheet. Only covers uses w and h, for
// its text; the layouts are fixed and need 512 x 384 for tiles, 512 x 448 for covers, 512 x 832
// for pieces, 192 x 256 for bolt and 256 x 128 for blast.
bool DrawMatch3Recipe(cairo_t* cr, int w, int h, const RecipeLine& r) {
  const std::string kind = r.Str("kind");
  cairo_save(cr);
  if (kind == "tiles") {
    DrawTiles(cr);
  } else if (kind == "covers") {
    DrawCovers(cr, w, h);
  } else if (kind == "pieces") {
    DrawPieces(cr);
  } else if (kind == "bolt") {
    DrawBolts(cr);
  } else if (kind == "blast") {
    DrawBlast(cr);
  } else {
    // An unknown or absent kind draws nothing, but the state saved above must still be given back
    // before returning.
    cairo_restore(cr);
    return false;
  }
  cairo_restore(cr);
  return true;
}

}  // namespace datagen
