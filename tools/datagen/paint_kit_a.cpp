/*
 * Turns one recipe line into a finished cairo picture: the verb picks a painter, and values from
 * the same line set such details as the tail tip, the page or the text. The painters share no data
 * of their own, only the cairo context, whose path, source and line settings pass from one step to
 * the next. Later strokes cover earlier ones, so each picture is built from back to front. A help
 * page combines the small helpers over a fixed 7 x 4 grid: board, pieces, covers, chain line and
 * finally the pointer. An unknown verb returns false with nothing drawn.
 */
#include "tools/datagen/paint_kit_a.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Fixes the shadow for the captions here and leaves other TextStyle fields at their defaults.
// Callers adjust the returned copy when they need something else, as the help page does with bold
// and the banner with its stronger shadow.
TextStyle Caption(double size, unsigned top, unsigned bottom, unsigned outline, double outlineWidth) {
  TextStyle ts;
  ts.size = size;
  ts.fillTop = top;
  ts.fillBottom = bottom;
  ts.outline = outline;
  ts.outlineWidth = outlineWidth;
  ts.shadowAlpha = 0.35;
  ts.shadowBlur = 2;
  return ts;
}

// The bubble's outline: a rounded body with a curved tail whose tip is (tx, ty).
void BubblePath(cairo_t* cr, double x, double y, double w, double h, double r, double tx, double ty) {
  // The tail leaves the left side between 52% and 86% of the body's height. On a body 200 high
  // that is from 104 to 172 below its top.
  const double baseTop = y + h * 0.52, baseBottom = y + h * 0.86;
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x, baseBottom);
  // The outline runs clockwise, so it reaches the tail's lower root first, curves out to the tip
  // and comes back by the upper root. The control points are fixed offsets from the side and the
  // tip, so moving the tip bends the tail without breaking the outline.
  cairo_curve_to(cr, x - 8, baseBottom + 4, tx + 10, ty - 2, tx, ty);
  cairo_curve_to(cr, tx + 14, ty - 18, x - 6, baseTop + 10, x, baseTop);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void DrawSpeechBubble(cairo_t* cr, int w, int h, double tx, double ty) {
  // The left margin of 52 is the room for the tail, whose default tip lies at x 14. The body ends
  // 10 short of the right edge and 16 short of the bottom. Its corner arcs only fit while both
  // sides measure at least 92, which means a surface of 154 x 116 or more.
  const double x = 52, y = 8, bw = w - x - 10, bh = h - y - 16, r = 46;
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  SoftShadow(cr, w, h, 2, 5, 6, 0.45);
  // Milky sea glass, deep enough that the white lettering with its ink edge
  // reads on it; lit from above.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + bh);
  AddStop(body, 0, 0xFF9ED8E6);
  AddStop(body, 0.55, 0xFF72BFD3);
  AddStop(body, 1, 0xFF4C9DBB);
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  cairo_save(cr);
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  // Clipping uses up the path, so the outline is laid again for each stroke that follows. The clip
  // holds until the restore and keeps the glow and the sheen inside the glass.
  cairo_clip(cr);
  // A soft pale glow along the inside of the rim.
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  // A stroke is centred on its path and the clip removes the outer half, so this one shows as a
  // band 11 wide. The next shows as 5, and where the two overlap the rim is brightest.
  cairo_set_line_width(cr, 22);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_stroke(cr);
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  cairo_set_line_width(cr, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_stroke(cr);
  // The sheen of light on the bubble's far shoulder, clear of the text.
  RoundedRect(cr, x + bw * 0.55, y + 5, bw * 0.4 - 20, 16, 8);
  FillLinear(cr, 0, y + 5, 0, y + 21, {{0, 0xFFFFFFFF, 0.75}, {1, 0xFFFFFFFF, 0.0}});
  cairo_restore(cr);
  BubblePath(cr, x, y, bw, bh, r, tx, ty);
  // The rim comes after the restore, so both halves of the stroke are visible. The thin dark line
  // then runs along the middle of the pale one.
  cairo_set_line_width(cr, 3.5);
  SetColor(cr, 0xFFF6FCFF);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, 0xFF1F5F7A, 0.8);
  cairo_stroke(cr);
  // Two little bubbles trailing toward the tip, and a pearly glint.
  DrawBubble(cr, tx + 4, ty + 10, 6, 0.9);
  DrawBubble(cr, tx - 4, ty + 22, 3.5, 0.8);
  DrawBubble(cr, x + bw - 34, y + 30, 7, 0.7);
}

// Colours of one cup, filled by position in the order light, mid, dark, glow. The first three
// shade the metal and the last is used only for the halo behind it.
struct Metal {
  unsigned light, mid, dark, glow;
};

// Draws one cup in the cell that starts at ox and runs from y 0 down to h; stars is the number of
// pearls set in the bowl. Proportions follow w and h, but line widths are fixed, so a very small
// cup looks heavier. The outer save and restore keep the round line cap from reaching the caller.
void DrawCup(cairo_t* cr, double ox, double w, double h, const Metal& m, int stars) {
  const double cx = ox + w / 2;
  cairo_save(cr);
  // Glow behind the cup.
  const double glowR = std::min(w * 0.48, h * 0.42);
  // The radius stays below half the cell's width, so the halo has faded out before it could touch
  // the cup in the next cell.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, h * 0.44, 4, cx, h * 0.44, glowR);
  AddStop(glow, 0, m.glow, 0.55);
  AddStop(glow, 1, m.glow, 0.0);
  cairo_set_source(cr, glow);
  // Painting the whole surface is harmless here: beyond its last stop a cairo gradient repeats the
  // end colour, which has alpha 0.
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // The gradient runs from side to side, dark at both ends and light left of the middle, which
  // makes the flat outline look round. It is fixed to the cup's position rather than to a shape,
  // so handles, bowl and base plate catch the light in the same place. It must live until the base
  // plate is filled.
  cairo_pattern_t* metal = cairo_pattern_create_linear(cx - w * 0.3, 0, cx + w * 0.3, 0);
  AddStop(metal, 0, m.dark);
  AddStop(metal, 0.3, m.light);
  AddStop(metal, 0.55, m.mid);
  AddStop(metal, 1, m.dark);
  const double top = h * 0.1, bowlW = w * 0.27, bowlBottom = h * 0.6;
  // Handles.
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The side takes the values -1 and 1 and mirrors the same curve about the cup's axis.
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + side * bowlW * 0.92, top + h * 0.06);
    cairo_curve_to(cr, cx + side * bowlW * 1.65, top + h * 0.04, cx + side * bowlW * 1.6, top + h * 0.36,
                   cx + side * bowlW * 0.62, bowlBottom - h * 0.08);
    SetColor(cr, m.dark);
    // The dark stroke of 9 under the metal one of 5.5 leaves an edge of 1.75 on each side. The
    // path is preserved so that both follow the same curve.
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, metal);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
  }
  // Bowl, stem and foot as one outline.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - bowlW, top);
  cairo_line_to(cr, cx + bowlW, top);
  cairo_curve_to(cr, cx + bowlW, top + h * 0.34, cx + bowlW * 0.5, bowlBottom, cx + w * 0.05, bowlBottom + h * 0.04);
  cairo_line_to(cr, cx + w * 0.05, h * 0.74);
  cairo_curve_to(cr, cx + w * 0.12, h * 0.78, cx + w * 0.2, h * 0.8, cx + w * 0.2, h * 0.86);
  cairo_line_to(cr, cx - w * 0.2, h * 0.86);
  cairo_curve_to(cr, cx - w * 0.2, h * 0.8, cx - w * 0.12, h * 0.78, cx - w * 0.05, h * 0.74);
  cairo_line_to(cr, cx - w * 0.05, bowlBottom + h * 0.04);
  cairo_curve_to(cr, cx - bowlW * 0.5, bowlBottom, cx - bowlW, top + h * 0.34, cx - bowlW, top);
  cairo_close_path(cr);
  SoftShadow(cr, static_cast<int>(ox + w) + 1, static_cast<int>(h), 0, 3, 3, 0.5);
  cairo_set_source(cr, metal);
  cairo_fill_preserve(cr);
  SetColor(cr, Darken(m.dark, 0.35));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Rim and base plate.
  cairo_save(cr);
  cairo_translate(cr, cx, top);
  // A unit circle is scaled into the flat ellipse of the rim. The path survives the restore but
  // the scale does not, so the stroke below has an even width instead of being squashed with the
  // circle.
  cairo_scale(cr, bowlW, h * 0.035);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, m.light);
  cairo_fill_preserve(cr);
  SetColor(cr, m.dark);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  RoundedRect(cr, cx - w * 0.25, h * 0.86, w * 0.5, h * 0.1, 3);
  cairo_set_source(cr, metal);
  cairo_fill_preserve(cr);
  SetColor(cr, Darken(m.dark, 0.35));
  cairo_stroke(cr);
  cairo_pattern_destroy(metal);
  // Shine streak and the pearls set in the bowl.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - bowlW * 0.62, top + h * 0.06);
  cairo_curve_to(cr, cx - bowlW * 0.62, top + h * 0.25, cx - bowlW * 0.35, top + h * 0.36, cx - bowlW * 0.15,
                 top + h * 0.42);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
  for (int i = 0; i < stars; ++i) {
    // Centres the row for any count. With w = 110 three pearls sit at -12.1, 0 and 12.1 from the
    // axis, two at -6.05 and 6.05. Dividing by 2.0 matters: whole-number division would push an
    // even count half a gap to the right.
    double px = cx + (i - (stars - 1) / 2.0) * w * 0.11;
    DrawPearl(cr, px, top + h * 0.22, w * 0.04);
  }
  cairo_restore(cr);
}

// Only lays the path; the caller fills it with whatever paint it needs. The first point faces
// straight up, and r and inner are the radii of the tips and of the notches between them.
void Star(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
  cairo_new_path(cr);
  // Tips and notches alternate, so there are twice as many corners as points. Five points give ten
  // corners, 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + i * M_PI / points;
    double rr = i % 2 ? inner : r;
    if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// A round glow with a thin four-pointed star over it. Both fade to alpha 0 at radius r, so a spark
// never shows a hard edge. The arc starts without clearing the path, so the caller must not leave
// an open one behind.
void DrawSpark(cairo_t* cr, double cx, double cy, double r, unsigned tint) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillRadial(cr, cx, cy, 0, cx, cy, r, {{0, 0xFFFFFFFF, 1.0}, {0.25, tint, 0.7}, {1, tint, 0.0}});
  Star(cr, cx, cy, r * 0.95, r * 0.14, 4);
  FillRadial(cr, cx, cy, 0, cx, cy, r, {{0, 0xFFFFFFFF, 1.0}, {1, tint, 0.0}});
}

// A tidy little board of pieces for the help pages: colour index per cell,
// -1 empty. Pieces are shells and pearls in the game's colours.
const unsigned kPieceColors[] = {0xFFF0725C, 0xFF3A86D8, 0xFFF2C057, 0xFF2FA37E, 0xFFB070D8};

// Draws one cell's content around its centre. A negative index is an empty cell and draws nothing;
// other values wrap round the five colours.
void Piece(cairo_t* cr, double cx, double cy, double r, int color) {
  if (color < 0) return;
  const unsigned c = kPieceColors[color % 5];
  // Parity decides the form, so 0, 2 and 4 are shells while 1 and 3 are pearls. It is taken before
  // the wrap: index 5 would have the colour of 0 but the form of a pearl.
  if (color % 2 == 0) {
    DrawShell(cr, cx, cy + r * 0.05, r * 0.95, c);
  } else {
    DrawPearl(cr, cx, cy, r * 0.8, c);
  }
}

// Draws only the ground, with x and y at the corner of the first cell; the frame reaches 6 beyond
// the cells on each side. Pieces are placed on top by the caller.
void Board(cairo_t* cr, double x, double y, int cols, int rows, double cell) {
  RoundedRect(cr, x - 6, y - 6, cols * cell + 12, rows * cell + 12, 12);
  FillLinear(cr, 0, y, 0, y + rows * cell, {{0, 0xFF0E6680, 0.9}, {1, 0xFF061F3E, 0.95}}, KeepPath::Yes);
  SetColor(cr, palette::kGold, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      // Skips the odd squares, so only every second one gets the faint lighter tint of the checker
      // pattern.
      if ((i + j) % 2) continue;
      cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
      cairo_fill(cr);
    }
}

// The glowing line a dragged chain leaves, through cell centres.
void ChainLine(cairo_t* cr, double x, double y, double cell, const std::vector<std::pair<int, int>>& cells) {
  if (cells.empty()) return;
  cairo_new_path(cr);
  for (size_t k = 0; k < cells.size(); ++k) {
    // Each pair is column first, then row, and the half moves the point to the cell's centre. With
    // cells of 38, the pair (3, 1) lies at 133 across and 57 down.
    double px = x + (cells[k].first + 0.5) * cell, py = y + (cells[k].second + 0.5) * cell;
    if (k == 0) cairo_move_to(cr, px, py);
    else cairo_line_to(cr, px, py);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A wide, faint stroke under a narrow, bright one reads as a glow. At a cell of 38 they are
  // about 16 and 5.3 wide.
  cairo_set_line_width(cr, cell * 0.42);
  cairo_set_source_rgba(cr, 1.0, 0.95, 0.6, 0.28);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, cell * 0.14);
  cairo_set_source_rgba(cr, 1.0, 1.0, 0.9, 0.85);
  cairo_stroke(cr);
  for (const auto& c : cells) {
    cairo_arc(cr, x + (c.first + 0.5) * cell, y + (c.second + 0.5) * cell, cell * 0.47, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.35);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// Draws an arrow pointer whose tip is exactly at (x, y), since the outline starts at the moved
// origin. The shape keeps its fixed size of 21 x 31 whatever the cell size.
void Hand(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, 26);
  cairo_line_to(cr, 7, 20);
  cairo_line_to(cr, 12, 31);
  cairo_line_to(cr, 17, 29);
  cairo_line_to(cr, 12, 18);
  cairo_line_to(cr, 21, 18);
  cairo_close_path(cr);
  SoftShadow(cr, 600, 600, 2, 3, 2, 0.5);
  SetColor(cr, 0xFFFFFFFF);
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Covers a cell with half-clear ice. It has to be drawn after the piece, which then shows through
// the weaker alpha in the middle.
void IceBlock(cairo_t* cr, double x, double y, double s) {
  RoundedRect(cr, x + 2, y + 2, s - 4, s - 4, 6);
  FillLinear(cr, x, y, x + s, y + s,
             {{0, 0xFFFFFFFF, 0.75}, {0.5, 0xFFBFEFFF, 0.45}, {1, 0xFF7FD0F0, 0.6}}, KeepPath::Yes);
  SetColor(cr, 0xFFFFFFFF, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The crack is an open line of two segments and reuses the width set for the edge.
  cairo_move_to(cr, x + s * 0.25, y + s * 0.2);
  cairo_line_to(cr, x + s * 0.45, y + s * 0.5);
  cairo_line_to(cr, x + s * 0.4, y + s * 0.75);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
}

// Fills the cell with solid stone, inset by 2 so that the board shows between neighbours. The help
// page draws it instead of a piece, not over one.
void StoneBlock(cairo_t* cr, double x, double y, double s) {
  RoundedRect(cr, x + 2, y + 2, s - 4, s - 4, 9);
  FillRadial(cr, x + s * 0.35, y + s * 0.3, 2, x + s / 2, y + s / 2, s * 0.7,
             {{0, 0xFFB8B2A6}, {1, 0xFF5E5A55}}, KeepPath::Yes);
  SetColor(cr, 0xFF34312E);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    // The three pits climb from lower left to upper right, at 0.3, 0.5 and 0.7 of the width.
    cairo_arc(cr, x + s * (0.3 + 0.2 * i), y + s * (0.65 - 0.12 * i), s * 0.05, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.35);
    cairo_fill(cr);
  }
}

// Lays two crossing rows of four links over a cell, the first falling to the right and the second
// rising. Each link is turned by 45 degrees to lie along its row.
void ChainLinks(cairo_t* cr, double x, double y, double s) {
  cairo_set_line_width(cr, 3.2);
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < 4; ++i) {
      // Places the links at 1/8, 3/8, 5/8 and 7/8 of the diagonal. None falls on the middle, so
      // the two rows do not stack a link on the crossing.
      double t = (i + 0.5) / 4;
      double px = x + s * t, py = d ? y + s * (1 - t) : y + s * t;
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, d ? -M_PI / 4 : M_PI / 4);
      cairo_scale(cr, s * 0.12, s * 0.07);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColor(cr, 0xFF4A4F57);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 1.6);
      SetColor(cr, 0xFFD8DEE6);
      cairo_stroke(cr);
      // Puts the wide pen back, because the next link begins with its dark outline again.
      cairo_set_line_width(cr, 3.2);
    }
  }
}

// Builds the clock from back to front: shadow, face with gold rim, hour ticks, coral wedge and
// hands. The wedge and the shorter hand share the angle M_PI * 0.35, so the two must be changed
// together.
void Clock(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SoftShadow(cr, 600, 600, 0, 3, 3, 0.5);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillRadial(cr, cx - r * 0.3, cy - r * 0.3, 2, cx, cy, r, {{0, 0xFFFFFFFF}, {1, 0xFFD9EEF2}}, KeepPath::Yes);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // One tick every 30 degrees. All twelve are collected in one path and stroked once after the
    // loop.
    double a = i * M_PI / 6;
    cairo_move_to(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a));
  }
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The part of the hour already gone, in coral.
  cairo_move_to(cr, cx, cy);
  // Cairo's angles grow clockwise on a y-down surface, so the wedge runs from the top, -90
  // degrees, to 63 degrees. That is 153 degrees, or about 25 minutes of the dial.
  cairo_arc(cr, cx, cy, r * 0.7, -M_PI / 2, M_PI * 0.35);
  cairo_close_path(cr);
  SetColor(cr, palette::kCoral, 0.45);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - r * 0.62);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r * 0.42 * std::cos(M_PI * 0.35), cy + r * 0.42 * std::sin(M_PI * 0.35));
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void TimeBar(cairo_t* cr, double x, double y, double w, double h, double fill) {
  RoundedRect(cr, x, y, w, h, h / 2);
  SetColor(cr, 0xFF062235, 0.8);
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The fill is a share from 0 to 1 and is not clamped. The bar keeps 3 free on each side: with w
  // = 200 and fill = 0.62 the green part is 194 * 0.62, about 120 long.
  RoundedRect(cr, x + 3, y + 3, (w - 6) * fill, h - 6, (h - 6) / 2);
  FillLinear(cr, 0, y, 0, y + h, {{0, 0xFF9BF0B0}, {1, 0xFF1F8F4F}});
}

// The layers depend on their order: the spark reaches 1.5 r so that its glow shows round the
// pearl, and the white star lies on top of both.
void SpecialPiece(cairo_t* cr, double cx, double cy, double r) {
  DrawSpark(cr, cx, cy, r * 1.5, 0xFFFFD45A);
  DrawPearl(cr, cx, cy, r * 0.75, 0xFFFFE38A);
  Star(cr, cx, cy, r * 0.5, r * 0.22, 5);
  SetColor(cr, 0xFFFFFFFF, 0.9);
  cairo_fill(cr);
}

// Draws a complete page: card, light rays, title and text, then the picture between them. Pages 7
// and 8 have pictures of their own and return early; the others share the board and differ in
// their grid, chain and covers.
void DrawHelpPage(cairo_t* cr, int w, int h, int page) {
  // The page card: pale sea glass with light from above.
  RoundedRect(cr, 4, 4, w - 8, h - 8, 18);
  FillLinear(cr, 0, 0, 0, h, {{0, 0xFF3FB3C6, 0.95}, {0.5, 0xFF137390, 0.95}, {1, 0xFF0A3F60, 0.97}}, KeepPath::Yes);
  SetColor(cr, 0xFFFFFFFF, 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Rays from the surface.
  cairo_save(cr);
  RoundedRect(cr, 4, 4, w - 8, h - 8, 18);
  // The rays slant to the right and the last starts at 0.9 w. On a card 400 wide its foot would
  // reach 420, so the clip trims it at the rounded edge.
  cairo_clip(cr);
  for (int i = 0; i < 4; ++i) {
    double x0 = w * (0.15 + 0.25 * i);
    cairo_move_to(cr, x0 - 12, 0);
    cairo_line_to(cr, x0 + 14, 0);
    cairo_line_to(cr, x0 + 60, h);
    cairo_line_to(cr, x0 + 10, h);
    cairo_close_path(cr);
    FillLinear(cr, 0, 0, 0, h, {{0, 0xFFFFFFFF, 0.12}, {1, 0xFFFFFFFF, 0.0}});
  }
  cairo_restore(cr);

  static const char* kTitles[8] = {"Make a chain",     "Longer is better", "Turn corners",  "Special pieces",
                                   "Ice",              "Stones and chains", "Mind the clock", "Hints and cups"};
  static const char* kTexts[8] = {
      "Press on a piece and drag across\nthree or more matching neighbours.",
      "Every piece in a chain adds to\nthe score: long chains pay the most.",
      "Chains may bend up, down, left\nand right, but never cross themselves.",
      "Long chains leave a glowing special\npiece. Chain it to set it off!",
      "Frozen pieces cannot move. Chain\nthem to crack the ice away.",
      "Stones block the path. Chained\npieces must be freed before use.",
      "In timed play, clear the board before\nthe bar runs out. Time left is bonus.",
      "Stuck? Ask for a hint. Finish quickly\nto win a bronze, silver or gold cup."};
  // Turns the page number, counted from 1, into an index and wraps it: 1 gives 0, 8 gives 7, 9
  // gives 0 again and 0 gives 7. The cases below use this index, one less than the page.
  const int p = (page - 1 + 8) % 8;
  TextStyle title = Caption(24, 0xFFFFF6D8, palette::kGold, palette::kInk, 2.5);
  DrawTextCentered(cr, w, h, kTitles[p], w / 2.0, 30, title);
  TextStyle body = Caption(15, 0xFFFFFFFF, palette::kPearl, palette::kInk, 1.6);
  body.bold = false;
  DrawTextCentered(cr, w, h, kTexts[p], w / 2.0, h - 38, body);

  // The illustration between title and text.
  const double cell = 38;
  const int cols = 7, rows = 4;
  // Centres the 266 wide board; at w = 400 it starts at 67. Its cells run from y 58 to 210, and
  // the frame adds 6 on each side.
  const double bx = (w - cols * cell) / 2, by = 58;
  // Row by row, seven values to a row, so column i of row j is at j * 7 + i. The cases below
  // overwrite a few cells so that the pieces under the chain match.
  std::vector<int> grid = {1, 2, 3, 0, 4, 1, 2,  3, 0, 0, 4, 2, 3, 1,  4, 1, 0, 2, 3, 4, 0,  2, 3, 1, 4, 0, 1, 3};
  if (p == 6) {
    Clock(cr, w * 0.3, by + 72, 52);
    TimeBar(cr, w * 0.52, by + 50, w * 0.38, 24, 0.62);
    TextStyle t = Caption(18, 0xFFFFFFFF, 0xFFFFE9A0, palette::kInk, 2);
    DrawTextCentered(cr, w, h, "+ 240", w * 0.71, by + 108, t);
    for (int i = 0; i < 3; ++i) DrawBubble(cr, w * (0.6 + 0.09 * i), by + 140 - i * 9, 5 + i, 0.8);
    return;
  }
  if (p == 7) {
    Metal gold{0xFFFFF2B8, 0xFFF2C057, 0xFFB97A1E, 0xFFFFE38A};
    Metal silver{0xFFFFFFFF, 0xFFC9D3DC, 0xFF7A8896, 0xFFE6F2FF};
    Metal bronze{0xFFF8D0A8, 0xFFCF8A50, 0xFF7A4018, 0xFFFFC890};
    // DrawCup takes only a horizontal offset, so the move down to the picture's top is done here.
    // Cups 110 wide, set 128 apart, leave gaps of 18.
    cairo_save(cr);
    cairo_translate(cr, w * 0.06, by);
    DrawCup(cr, 0, 110, 150, bronze, 1);
    DrawCup(cr, 128, 110, 150, gold, 3);
    DrawCup(cr, 256, 110, 150, silver, 2);
    cairo_restore(cr);
    return;
  }
  Board(cr, bx, by, cols, rows, cell);
  // Chain cells are written as column, row, while the grid index puts the row first: {3, 1} is
  // grid[1 * 7 + 3]. Both must be edited together or the line will cross pieces of another colour.
  std::vector<std::pair<int, int>> chain;
  switch (p) {
    case 0:
      grid[1 * 7 + 1] = grid[1 * 7 + 2] = grid[1 * 7 + 3] = 0;
      chain = {{1, 1}, {2, 1}, {3, 1}};
      break;
    case 1:
      for (int i = 1; i <= 5; ++i) grid[2 * 7 + i] = 3;
      chain = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};
      break;
    case 2:
      // Six pieces form a U: down column 1, along row 2 and up column 3. The chain lists the same
      // cells in the order they are dragged.
      grid[0 * 7 + 1] = grid[1 * 7 + 1] = grid[2 * 7 + 1] = grid[2 * 7 + 2] = grid[2 * 7 + 3] = grid[1 * 7 + 3] = 1;
      chain = {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}};
      break;
    case 3:
      grid[1 * 7 + 2] = grid[1 * 7 + 4] = 2;
      // Empties the middle cell, because the special piece is drawn there after the loop and would
      // otherwise cover a normal one.
      grid[1 * 7 + 3] = -1;
      chain = {{2, 1}, {3, 1}, {4, 1}};
      break;
    case 4:
      grid[1 * 7 + 2] = grid[1 * 7 + 3] = grid[1 * 7 + 4] = 4;
      chain = {{2, 1}, {3, 1}, {4, 1}};
      break;
    // The page with stones changes no cells and leaves the chain empty, so it gets neither line
    // nor pointer.
    default: break;
  }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      double cx = bx + (i + 0.5) * cell, cy = by + (j + 0.5) * cell;
      if (p == 5 && ((i == 2 && j == 1) || (i == 4 && j == 2) || (i == 1 && j == 3))) {
        StoneBlock(cr, bx + i * cell, by + j * cell, cell);
        continue;
      }
      Piece(cr, cx, cy, cell * 0.42, grid[j * 7 + i]);
      // Only the last two of the three chained pieces are frozen, which leaves the first one free
      // to start the chain.
      if (p == 4 && j == 1 && i >= 3 && i <= 4) IceBlock(cr, bx + i * cell, by + j * cell, cell);
      if (p == 5 && ((i == 5 && j == 0) || (i == 3 && j == 3))) ChainLinks(cr, bx + i * cell + 4, by + j * cell + 4, cell - 8);
    }
  if (p == 3) SpecialPiece(cr, bx + 3.5 * cell, by + 1.5 * cell, cell * 0.42);
  ChainLine(cr, bx, by, cell, chain);
  // The last cell may only be read from a chain that has one. The pointer goes on top of
  // everything, with its tip just past the centre of the cell where the drag ends.
  if (!chain.empty()) {
    const auto& last = chain.back();
    Hand(cr, bx + (last.first + 0.55) * cell, by + (last.second + 0.55) * cell);
  }
  if (p == 1) {
    TextStyle t = Caption(17, 0xFFFFFFFF, 0xFFFFE9A0, palette::kInk, 2);
    DrawTextCentered(cr, w, h, "+50", bx + 1.5 * cell, by + 1.9 * cell, t);
    DrawTextCentered(cr, w, h, "+150", bx + 5.4 * cell, by + 1.9 * cell, t);
  }
}

// The style "plaque" gives a glass pill with text of a fixed size; any other style gives gold
// letters without a panel, sized to 0.72 of the height.
void DrawBannerText(cairo_t* cr, int w, int h, const std::string& text, const std::string& style) {
  if (style == "plaque") {
    RoundedRect(cr, 8, 10, w - 16, h - 22, (h - 22) / 2.0);
    SoftShadow(cr, w, h, 0, 4, 5, 0.5);
    RoundedRect(cr, 8, 10, w - 16, h - 22, (h - 22) / 2.0);
    FillLinear(cr, 0, 10, 0, h - 12,
               {{0, 0xFF59C9D9, 0.92}, {0.55, 0xFF0E6680, 0.92}, {1, 0xFF061F3E, 0.95}}, KeepPath::Yes);
    SetColor(cr, palette::kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 30, 14, w - 60, (h - 22) * 0.38, (h - 22) * 0.19);
    SetColor(cr, 0xFFFFFFFF, 0.22);
    cairo_fill(cr);
    DrawPearl(cr, 34, h / 2.0 - 6, 8);
    DrawPearl(cr, w - 34, h / 2.0 - 6, 8);
    DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0 - 6, Caption(46, 0xFFFFFFFF, 0xFFCFEFF2, palette::kInk, 3));
    return;
  }
  // Big glossy gold letters with a warm glow behind.
  // The glow fades out before the picture's edge: the banner draws the
  // picture enlarged and added several times.
  PaintRadial(cr, w / 2.0, h / 2.0, 4, w / 2.0, h / 2.0, std::min(w, h) * 0.5,
              {{0, 0xFFFFE38A, 0.45}, {1, 0xFFFFE38A, 0.0}});
  TextStyle ts = Caption(h * 0.72, 0xFFFFFBE0, 0xFFF2A23A, 0xFF3A1F05, 5);
  ts.shadowAlpha = 0.55;
  ts.shadowBlur = 4;
  DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0, ts);
}

}  // namespace

// Chooses the painter by verb and supplies the defaults for missing keys. False means that no verb
// matched and the surface is untouched.
bool DrawKitShape(cairo_t* cr, const RecipeLine& r, int w, int h) {
  const std::string& v = r.verb;
  if (v == "speechbubble") {
    DrawSpeechBubble(cr, w, h, r.Num("tipx", 14), r.Num("tipy", h - 30));
  } else if (v == "cups") {
    const double cw = w / 3.0;
    DrawCup(cr, 0, cw, h, Metal{0xFFF8D0A8, 0xFFCF8A50, 0xFF7A4018, 0xFFFFC890}, 1);
    DrawCup(cr, cw, cw, h, Metal{0xFFFFFFFF, 0xFFC9D3DC, 0xFF7A8896, 0xFFE6F2FF}, 2);
    DrawCup(cr, 2 * cw, cw, h, Metal{0xFFFFF2B8, 0xFFF2C057, 0xFFB97A1E, 0xFFFFE38A}, 3);
  } else if (v == "sparks") {
    // A sheet of 32 x 32 cells; the result panel's sparks use (32, 64).
    const unsigned tints[] = {0xFFFFF0B0, 0xFFBFF4FF, 0xFFFFC0E0, 0xFFFFE38A, 0xFFCFFFE0, 0xFFFFD45A};
    int k = 0;
    // Only whole cells are drawn, so a strip narrower than 32 at the right or bottom stays empty.
    // The counter runs on from row to row: on a sheet 256 wide the second row starts at 8 and so
    // with the third tint.
    for (int cy = 0; cy + 32 <= h; cy += 32)
      for (int cx = 0; cx + 32 <= w; cx += 32, ++k) DrawSpark(cr, cx + 16, cy + 16, 15, tints[k % 6]);
  } else if (v == "helppage") {
    DrawHelpPage(cr, w, h, static_cast<int>(r.Num("page", 1)));
  } else if (v == "banner") {
    std::string text = r.Str("text");
    DrawBannerText(cr, w, h, text, r.Str("style", "go"));
  } else {
    return false;
  }
  return true;
}

}  // namespace datagen
