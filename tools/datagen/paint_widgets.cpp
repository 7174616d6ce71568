/*
 * Paints the parts of the user interface: buttons, panels, menus, fields, marks, the pointer, the
 * logo and the icon. Most painters work from the bottom up, with a shadow first, then a gradient
 * body, a gold edge, and text or ornaments on top. Those given w and h fill a picture of that size
 * and keep a margin for shadow and edge, while those given x and y or a centre draw at that place.
 * Text size comes from the height or from an explicit size, so a long label is not shrunk to fit
 * the width.
 */
#include "tools/datagen/paint_widgets.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/paint_primitives.h"
#include "tools/datagen/paint_scenery.h"
#include "tools/datagen/paint_text.h"

namespace datagen {

// A textSize of 0 or less means half the pill's height. Hover changes colours but not geometry, so
// the two pictures can be swapped without the label moving.
void DrawButton(cairo_t* cr, int w, int h, const std::string& text, unsigned color, bool hover, double textSize) {
  double pad = 5;
  // The pill sits one pixel high, leaving 4 pixels above and 6 below, where the shadow falls. For
  // h = 50 it runs from 4 to 44, and the text is centred at 24 to match it, not at 25.
  double bx = pad, by = pad - 1, bw = w - 2 * pad, bh = h - 2 * pad;
  RoundedRect(cr, bx, by, bw, bh, bh / 2);
  SoftShadow(cr, w, h, 0, 2, 2, 0.6);
  unsigned base = hover ? Lighten(color, 0.18) : color;
  RoundedRect(cr, bx, by, bw, bh, bh / 2);
  FillLinear(cr, 0, by, 0, by + bh, {{0, Lighten(base, 0.35)}, {0.5, base}, {1, Darken(base, 0.3)}}, KeepPath::Yes);
  SetColor(cr, hover ? Lighten(palette::kGold, 0.3) : palette::kGold);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  // Gloss on the upper half.
  RoundedRect(cr, bx + bh * 0.25, by + 2.5, bw - bh * 0.5, bh * 0.42, bh * 0.2);
  FillLinear(cr, 0, by, 0, by + bh * 0.45, {{0, 0xFFFFFFFF, hover ? 0.55 : 0.4}, {1, 0xFFFFFFFF, 0.02}});
  TextStyle ts;
  ts.size = textSize > 0 ? textSize : bh * 0.5;
  ts.fillTop = 0xFFFFFFFF;
  ts.fillBottom = hover ? 0xFFFFF3D0 : palette::kPearl;
  // Taken from color rather than base, so the outline stays the same under hover.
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
  // A stroke is centred on its path, so a 3 pixel line set in by 1.5 ends flush with the panel's
  // edge. The radius shrinks by the same amount to keep the corners parallel.
  RoundedRect(cr, x + 1.5, y + 1.5, pw - 3, ph - 3, r - 1.5);
  cairo_set_line_width(cr, 3);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, y, 0, y + ph);
  AddStop(gold, 0, Lighten(palette::kGold, 0.35));
  AddStop(gold, 0.5, palette::kGold);
  AddStop(gold, 1, palette::kDeepGold);
  cairo_set_source(cr, gold);
  cairo_stroke(cr);
  cairo_pattern_destroy(gold);
  // Set in by 6, which leaves a gap of over 2 pixels after the gold line. The radius must be
  // larger than 6; the callers here pass 26 and 24.
  RoundedRect(cr, x + 6, y + 6, pw - 12, ph - 12, r - 6);
  cairo_set_line_width(cr, innerWidth);
  SetColor(cr, palette::kPearl, innerAlpha);
  cairo_stroke(cr);
}

}  // namespace

// titleY is a fraction of the panel's height and marks the top of a one-line title, not its
// middle, since half the text size is added to it. With h = 200, titleY = 0.1 and the default size
// of 26, the title is centred at 8 + 18.4 + 13 = 39.4. An empty title or body is skipped.
void DrawPanel(cairo_t* cr, int w, int h, const std::string& title, const std::string& body, double titleY,
               double titleSize) {
  double pad = 8, r = 26;
  double x = pad, y = pad, pw = w - 2 * pad, ph = h - 2 * pad;
  RoundedRect(cr, x, y, pw, ph, r);
  SoftShadow(cr, w, h, 0, 3, 4, 0.7);
  RoundedRect(cr, x, y, pw, ph, r);
  FillLinear(cr, 0, y, 0, y + ph,
             {{0, Mix(palette::kSurfaceTeal, palette::kMidTeal, 0.3), 0.96},
              {0.55, palette::kMidTeal, 0.96},
              {1, palette::kDeepBlue, 0.97}});
  // Gentle wave pattern inside.
  cairo_save(cr);
  RoundedRect(cr, x, y, pw, ph, r);
  // A clip can only be narrowed, so the restore after the waves is what lifts it. Without the clip
  // the waves would run over the rounded corners.
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.5);
  for (int i = 0; i < 6; ++i) {
    // The six waves sit at 25% to 90% of the panel's height. Each is 4 pixels high either way and
    // about 180 long, and is shifted 37 pixels against the one before so that the crests do not
    // line up.
    double wy = y + ph * (0.25 + 0.13 * i);
    cairo_move_to(cr, x, wy);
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
    DrawTextCentered(cr, w, h, title, w / 2.0, y + ph * titleY + ts.size * 0.5, ts);
  }
  if (!body.empty()) {
    TextStyle ts;
    // The size follows the height up to a cap of 22, which is reached at a height of about 232.
    ts.size = std::min(22.0, h * 0.095);
    ts.bold = false;
    ts.fillTop = 0xFFFFFFFF;
    ts.fillBottom = palette::kPearl;
    ts.outline = palette::kInk;
    ts.outlineWidth = 1.5;
    ts.shadowAlpha = 0.3;
    // The text block is centred on this height and grows both up and down as lines are added.
    DrawTextCentered(cr, w, h, body, w / 2.0, y + ph * (title.empty() ? 0.35 : 0.45), ts);
  }
}

// Takes the middle of the track, not a corner. The dark top and lighter bottom make it look
// sunken, and the edge line adds 0.75 pixels all round to the height of 12.
void DrawSliderTrack(cairo_t* cr, double cx, double cy, double w) {
  double h = 12;
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  FillLinear(cr, 0, cy - h / 2, 0, cy + h / 2, {{0, palette::kAbyss}, {1, palette::kMidTeal}}, KeepPath::Yes);
  SetColor(cr, palette::kGold, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Here x and y are the top left corner. The fill keeps an alpha of 0.9, so a little of what lies
// below shows through.
void DrawInsetField(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, 8);
  FillLinear(cr, 0, y, 0, y + h, {{0, palette::kAbyss, 0.9}, {1, palette::kDeepBlue, 0.9}}, KeepPath::Yes);
  SetColor(cr, palette::kPearl, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DrawCheck(cairo_t* cr, int size, bool checked) {
  // The 12% margin leaves room for the shadow: a size of 50 gives a box of 38 that starts at 6.
  double p = size * 0.12, s = size - 2 * p;
  RoundedRect(cr, p, p, s, s, s * 0.25);
  SoftShadow(cr, size, size, 0, 1.5, 2, 0.5);
  RoundedRect(cr, p, p, s, s, s * 0.25);
  FillLinear(cr, 0, p, 0, p + s, {{0, palette::kDeepBlue}, {1, palette::kMidTeal}}, KeepPath::Yes);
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
    // The tick is stroked twice along one path, so it must be kept here. The wide dark line leaves
    // a border of 0.04 s on each side of the coral one.
    cairo_stroke_preserve(cr);
    SetColor(cr, palette::kCoral);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
  }
}

void DrawKnob(cairo_t* cr, int w, int h, unsigned color) {
  double rx = w * 0.42, ry = h * 0.42;
  // A unit circle drawn under a scale gives the ellipse. The path outlives the restore, as it is
  // not part of the saved state, while the line width is no longer scaled, so the gold edge keeps
  // an even thickness.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SoftShadow(cr, w, h, 0, 1.5, 2, 0.55);
  // The first circle lies up and left of the centre, which places the highlight there. This
  // gradient is set up in unscaled pixels, so it stays round even when the knob is not.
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

// Both branches fill the pill, keep its path, and leave a colour and line width for the one stroke
// at the end. A change to either must still leave all three ready.
void DrawSelectSlot(cairo_t* cr, int w, int h, bool on) {
  double p = 4;
  RoundedRect(cr, p, p, w - 2 * p, h - 2 * p, (h - 2 * p) / 2);
  if (on) {
    SoftShadow(cr, w, h, 0, 0, 3, 0.0);
    FillLinear(cr, 0, p, 0, h - p,
               {{0, Lighten(palette::kCoral, 0.35), 0.85}, {1, Darken(palette::kCoral, 0.2), 0.85}}, KeepPath::Yes);
    SetColor(cr, Lighten(palette::kGold, 0.3));
    cairo_set_line_width(cr, 2.5);
  } else {
    SetColor(cr, palette::kDeepBlue, 0.45);
    cairo_fill_preserve(cr);
    SetColor(cr, palette::kPearl, 0.5);
    cairo_set_line_width(cr, 1.5);
  }
  cairo_stroke(cr);
}

void DrawPointer(cairo_t* cr, double x, double y, double size, double shimmer) {
  // An arrow with a rounded fin body; the tip at (x, y).
  cairo_save(cr);
  // Moves the origin to the tip, so the outline is written in fractions of the size. It reaches
  // 0.82 of the size to the right and 0.9 down, which the picture must have room for.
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
  // The fill covers the inner half of this line, leaving 1.3 pixels of dark edge outside the body.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, s * 0.7, s * 0.8);
  double t = shimmer;
  AddStop(body, 0, Lighten(palette::kGold, 0.45));
  // shimmer slides a white band along the body: 0 puts it at 0.15 with gold after it at 0.3, and 1
  // puts them at 0.75 and 0.9. The clamps keep both stops in order and between the end colours for
  // values outside that range; 2 gives 0.9 and 0.95.
  AddStop(body, std::clamp(0.15 + 0.6 * t, 0.05, 0.9), 0xFFFFFFFF);
  AddStop(body, std::clamp(0.3 + 0.6 * t, 0.1, 0.95), palette::kGold);
  AddStop(body, 1, palette::kCoral);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  DrawPearl(cr, s * 0.12, s * 0.14, s * 0.07);
  cairo_restore(cr);
}

// Both stops share the alpha, so the caret can be faded as a whole.
void DrawCaret(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  RoundedRect(cr, x, y, w, h, w / 2);
  FillLinear(cr, 0, y, 0, y + h, {{0, 0xFFFFFFFF, alpha}, {1, palette::kGold, alpha}});
}

void DrawEar(cairo_t* cr, int w, int h, bool right) {
  cairo_save(cr);
  // The ornament is described for the left corner. The flip maps x to w - x, so the shell at 0.24
  // w lands at 0.76 w, and the light on shells and pearls is mirrored with it.
  if (right) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  // Corner ornament: a curling frond from the corner, a shell and pearls.
  for (int i = 0; i < 3; ++i) {
    // The fronds shrink to 1, 0.78 and 0.56 of full reach. Their dark lines are 9, 7 and 5 wide
    // under coloured ones of 5, 4 and 3, so the border thins as well.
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

void DrawLogo(cairo_t* cr, int w, int h, const std::string& title, const std::string& subtitle) {
  // A soft glow behind the title, shells either side.
  FillSoftEllipse(cr, w / 2.0, h * 0.45, w * 0.48, h * 0.42, 0,
                  {{0, palette::kSurfaceTeal, 0.55}, {1, palette::kSurfaceTeal, 0}});
  // The angles are opposite, so both shells lean outwards, away from the title.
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
  // The title moves up to make room for a subtitle: at h = 200 it is centred at 80 instead of 96,
  // with the subtitle at 160.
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
  cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
  FillRadial(cr, c * 0.8, c * 0.7, size * 0.05, c, c, c,
             {{0, palette::kSurfaceTeal}, {1, palette::kDeepBlue}}, KeepPath::Yes);
  SetColor(cr, palette::kGold);
  // The minimum keeps the rim visible on small icons; at size 16 the share would be 0.64 of a
  // pixel.
  cairo_set_line_width(cr, std::max(1.0, size * 0.04));
  cairo_stroke(cr);
  DrawShell(cr, c, c * 0.95, size * 0.3, palette::kCoral);
  // Drawn after the shell so that it lies on it, just above the hinge: at size 64 the pearl is
  // centred at 41.6 and the hinge at 44.8.
  DrawPearl(cr, c, c * 1.3, size * 0.12);
}

void DrawMenuPlaque(cairo_t* cr, int w, int h, double separatorY) {
  // The 12 pixels on top hold the crest. Its shell is centred at 11 with radius 13 and rises about
  // 10, so it just stays inside the picture.
  double pad = 5, top = 12, r = 24;
  double x = pad, pw = w - 2 * pad, ph = h - top - pad;
  RoundedRect(cr, x, top, pw, ph, r);
  SoftShadow(cr, w, h, 0, 3, 3, 0.7);
  RoundedRect(cr, x, top, pw, ph, r);
  FillLinear(cr, 0, top, 0, top + ph,
             {{0, Mix(palette::kSurfaceTeal, palette::kMidTeal, 0.2), 0.94},
              {0.5, palette::kMidTeal, 0.94},
              {1, Mix(palette::kMidTeal, palette::kDeepBlue, 0.7), 0.96}});
  // A pearly sheen down the left, as on the inside of a shell.
  cairo_save(cr);
  RoundedRect(cr, x, top, pw, ph, r);
  // The sheen is painted over the whole clip, so the clip is what keeps it to the rounded shape.
  // The border follows the restore and is not tinted by it.
  cairo_clip(cr);
  PaintLinear(cr, x, 0, x + pw, 0,
              {{0, palette::kPearlPink, 0.22}, {0.35, palette::kPearl, 0.06}, {1, palette::kPearl, 0}});
  cairo_restore(cr);
  StrokeGoldPearlBorder(cr, x, top, pw, ph, r, 1.0, 0.4);
  // separatorY counts from the top of the picture, not of the plaque; 0 or less leaves the line
  // out.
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

// Without hover the background stays untouched, so whatever is underneath shows around the text.
// Size and position are the same in both states, and a textSize of 0 or less means 60% of the
// height.
void DrawMenuItem(cairo_t* cr, int w, int h, const std::string& text, bool hover, double textSize) {
  if (hover) {
    double p = 2;
    RoundedRect(cr, p, p, w - 2 * p, h - 2 * p, (h - 2 * p) / 2);
    FillLinear(cr, 0, p, 0, h - p,
               {{0, Lighten(palette::kCoral, 0.4), 0.9},
                {0.55, palette::kCoral, 0.85},
                {1, Darken(palette::kCoral, 0.25), 0.9}}, KeepPath::Yes);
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

}  // namespace datagen
