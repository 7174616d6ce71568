/*
 * Paints the parts of a bar and its controls, one part per call, with the recipe's verb choosing
 * the painter. The bar itself is built in layers, from shadow and wood to pearls and sockets, and
 * its windows are then erased to full transparency so that pictures behind can show through. Its x
 * positions are largely fixed numbers that have to agree between the outline, the windows and the
 * ornaments. Buttons, water and glass are separate pictures that share only the palette and
 * drawing helpers. An unknown verb draws nothing and returns false.
 */
#include "tools/datagen/paint_kit_b.h"

#include <cmath>
#include <string>

#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// The three wood tones are blended from top to bottom, lightest at the upper edge, to match light
// falling from above.
constexpr unsigned kWoodLight = 0xFFC89463;
constexpr unsigned kWood = 0xFF9A6538;
constexpr unsigned kWoodDark = 0xFF5A3519;
constexpr unsigned kCoralPink = 0xFFF08A7A;

// The strip's outline: a plank along the top with a wavy lower edge and
// coral bulges round the two end sockets (and the middle window).
void StripPath(cairo_t* cr, int w, bool game) {
  // The height of the plank's lower edge, from which all bulges and waves start and to which they
  // return. The outline runs clockwise from the upper left corner.
  const double base = 42;
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, 8);
  // Right socket bulge.
  cairo_curve_to(cr, w - 8, 66, w - 96, 80, w - 120, base);
  for (double x = w - 120; x > 600; x -= 40) cairo_curve_to(cr, x - 12, base + 5, x - 28, base - 3, x - 40, base);
  // Middle bulge.
  const double mid = w / 2.0, half = game ? 84 : 118, drop = game ? 66 : 60;
  // In the game bar the bulge spans 84 to each side of the middle and hangs down to 70. At w =
  // 1024 that is 428 to 596, enough to surround the time window at 454 to 570, whose lower edge at
  // 54 lies below the plank.
  cairo_line_to(cr, mid + half, base);
  cairo_curve_to(cr, mid + half - 14, drop, mid + 30, drop + 4, mid, drop + 4);
  cairo_curve_to(cr, mid - 30, drop + 4, mid - half + 14, drop, mid - half, base);
  for (double x = mid - half; x > 160; x -= 40) cairo_curve_to(cr, x - 12, base - 3, x - 28, base + 5, x - 40, base);
  cairo_line_to(cr, 120, base);
  cairo_curve_to(cr, 96, 80, 8, 66, 0, 8);
  cairo_close_path(cr);
}

// Expects the strip's outline as the current path. The seed differs between the two bars, so that
// they do not show the same grain.
void WoodFill(cairo_t* cr, int w, int h, unsigned seed) {
  FillLinear(cr, 0, 0, 0, h, {{0, kWoodLight}, {0.45, kWood}, {1, kWoodDark}}, KeepPath::Yes);
  // Grain: long soft streaks, clipped to the strip.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Rng rng(seed);
  for (int i = 0; i < 46; ++i) {
    // Streaks may begin up to 100 left of the bar, so that some enter from its edge instead of all
    // starting inside it.
    double y = rng.Range(2, h - 4), x = rng.Range(-100, w), len = rng.Range(120, 420);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + len * 0.3, y + rng.Range(-3, 3), x + len * 0.7, y + rng.Range(-3, 3), x + len, y);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.03, rng.Range(0.08, 0.22));
    cairo_set_line_width(cr, rng.Range(0.8, 2.2));
    cairo_stroke(cr);
  }
  // Light from above along the top edge.
  PaintLinear(cr, 0, 0, 0, 14, {{0, 0xFFFFF4D8, 0.55}, {1, 0xFFFFF4D8, 0.0}});
  cairo_restore(cr);
}

// A sunk window (transparent inside) with a gold-and-shadow rim.
void Window(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The brown line covers the area from 1.5 to 4.5 outside the opening and the gold one from 0.5
  // to 2.5. The gold therefore overlaps its inner part and leaves a dark border outside.
  RoundedRect(cr, x - 3, y - 3, w + 6, h + 6, r + 3);
  cairo_set_source_rgba(cr, 0.25, 0.12, 0.03, 0.85);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  // CLEAR removes what is already there, wood included, and leaves alpha 0. The window must
  // therefore come after the layers it cuts through, and anything drawn over it later would fill
  // the hole again. The restore brings the normal operator back.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Lays a coral disc and a smaller dark one over it, which leaves a ring 5 wide. Unlike a window,
// the middle stays painted.
void Socket(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r + 5, 0, 2 * M_PI);
  FillRadial(cr, cx, cy - 4, r * 0.6, cx, cy, r + 5,
             {{0, kCoralPink}, {0.8, palette::kCoral}, {1, Darken(palette::kCoral, 0.45)}});
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillRadial(cr, cx, cy + 6, 2, cx, cy, r, {{0, palette::kMidTeal}, {1, palette::kAbyss}});
  // Coral knobs round the socket.
  for (int i = 0; i < 9; ++i) {
    // Spreads nine knobs from 18 to 162 degrees. With y pointing down this is the lower side, and
    // the fifth knob hangs straight below the centre.
    double a = M_PI * (0.1 + 0.8 * i / 8.0);
    double px = cx + std::cos(a) * (r + 6), py = cy + std::sin(a) * (r + 6);
    cairo_arc(cr, px, py, 3.2, 0, 2 * M_PI);
    FillRadial(cr, px - 1, py - 1, 0.5, px, py, 3.2, {{0, 0xFFFFD0C4}, {1, Darken(palette::kCoral, 0.2)}});
  }
}

// Works from back to front. The game variant differs in the shape of the middle bulge, the grain
// and the extra time window with its two pearls.
void DrawBar(cairo_t* cr, int w, int h, bool game) {
  StripPath(cr, w, game);
  SoftShadow(cr, w, h, 0, 3, 3, 0.55);
  StripPath(cr, w, game);
  WoodFill(cr, w, h, game ? 41 : 42);
  SetColor(cr, kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Gold trim along the lower edge of the plank.
  cairo_move_to(cr, 130, 38);
  cairo_line_to(cr, w - 130, 38);
  SetColor(cr, palette::kDeepGold, 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Pearl inlays between the windows.
  for (double x : {115.0, 418.0, 606.0, 909.0}) DrawPearl(cr, x, 18, 6);
  // The limit is exclusive, so five small pearls are set, from 160 to 344. The next line repeats
  // the row from 640 to 824.
  for (double x = 160; x < 390; x += 46) DrawPearl(cr, x, 40, 2.6);
  for (double x = 640; x < 870; x += 46) DrawPearl(cr, x, 40, 2.6);
  Socket(cr, 60, 33, 32);
  Socket(cr, w - 62, 33, 32);
  // The slots the long buttons show through (from x 138 and 621, y 3).
  Window(cr, 139, 4, 255, 27, 12);
  // Each opening is 255 x 27 and begins one pixel inside the corner of the button behind it, so
  // the bar covers the button's upper and left edge.
  Window(cr, 622, 4, 255, 27, 12);
  if (game) {
    // The time window: the water is drawn behind it.
    Window(cr, 454, 2, 116, 52, 16);
    // The pearls stand 8 outside the window's sides, so with radius 5 they do not reach into the
    // opening.
    for (double x : {446.0, 578.0}) DrawPearl(cr, x, 58, 5);
  }
}

// The radius leaves 5 free at the nearest edge as room for the shadow. Any symbol other than
// "play" and "pause" gets the three bars of a menu.
void DrawRoundButton(cairo_t* cr, int w, int h, const std::string& symbol, bool hover) {
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 5;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SoftShadow(cr, w, h, 0, 2, 2, 0.6);
  DrawPearl(cr, cx, cy, r, hover ? 0xFFFFF6E8 : palette::kPearl);
  // The symbol, in deep sea blue with a soft light edge.
  unsigned ink = hover ? 0xFF0E7A96 : palette::kMidTeal;
  cairo_new_path(cr);
  if (symbol == "play") {
    // The triangle reaches further right than left because it is placed by its centre of mass:
    // -0.28, -0.28 and 0.48 average to about zero, so it looks centred on the pearl.
    cairo_move_to(cr, cx - r * 0.28, cy - r * 0.42);
    cairo_line_to(cr, cx + r * 0.48, cy);
    cairo_line_to(cr, cx - r * 0.28, cy + r * 0.42);
    cairo_close_path(cr);
  } else if (symbol == "pause") {
    RoundedRect(cr, cx - r * 0.36, cy - r * 0.4, r * 0.24, r * 0.8, 3);
    RoundedRect(cr, cx + r * 0.12, cy - r * 0.4, r * 0.24, r * 0.8, 3);
  } else {
    // The bars are 0.16 r thick and 0.3 r apart from centre to centre, leaving gaps of 0.14 r.
    for (int i = -1; i <= 1; ++i) RoundedRect(cr, cx - r * 0.42, cy + i * r * 0.3 - r * 0.08, r * 0.84, r * 0.16, 3);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 3);
  // The white stroke goes first and the fill then hides its inner half, so a light edge of 1.5
  // remains round the symbol.
  cairo_stroke_preserve(cr);
  SetColor(cr, ink);
  cairo_fill(cr);
  if (hover) {
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
    SetColor(cr, palette::kGold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// The long buttons seen through the bar's slots: glass with a text, or empty.
void DrawSlot(cairo_t* cr, int w, int h, const std::string& text, bool hover, bool clear) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, 0, h);
  // A clear slot is darker, carries no text and ignores hover, both here and in the gloss below.
  if (clear) {
    AddStop(glass, 0, palette::kAbyss, 0.9);
    AddStop(glass, 1, palette::kDeepBlue, 0.9);
  } else {
    AddStop(glass, 0, hover ? 0xFF3FC2D6 : palette::kSurfaceTeal);
    AddStop(glass, 0.55, hover ? 0xFF1A8AA8 : palette::kMidTeal);
    AddStop(glass, 1, palette::kDeepBlue);
  }
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  // Gloss and a faint wave.
  cairo_rectangle(cr, 0, 0, w, h * 0.45);
  cairo_set_source_rgba(cr, 1, 1, 1, clear ? 0.05 : (hover ? 0.22 : 0.14));
  cairo_fill(cr);
  if (!clear) {
    TextStyle ts;
    ts.size = 17;
    ts.fillTop = 0xFFFFFFFF;
    ts.fillBottom = hover ? 0xFFFFE9A8 : palette::kPearl;
    ts.outline = palette::kInk;
    ts.outlineWidth = 1.6;
    ts.shadowAlpha = 0.4;
    ts.shadowBlur = 2;
    DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0, ts);
  }
}

// The game bar's hanging buttons: a coral pebble with a symbol or word.
void DrawHangButton(cairo_t* cr, int w, int h, const std::string& symbol, bool hover) {
  const double pad = 4;
  unsigned base = symbol == "hint" ? 0xFF2FA37E : symbol == "skip" ? palette::kCoral : 0xFF3A86D8;
  // The base is lightened before anything uses it, so the gradient and the outline of the
  // lettering follow the hover colour as well.
  if (hover) base = Lighten(base, 0.2);
  if (symbol == "hint") {
    // The hint button is a circle sized by the width alone, so its height must be at least as
    // large or the circle is cut off.
    cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - pad, 0, 2 * M_PI);
  } else {
    RoundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, (h - 2 * pad) / 2);
  }
  // The shape is either a circle or a pill, so it is copied once and laid again after the shadow
  // instead of repeating the choice. The copy belongs to this function and is freed after the last
  // use.
  cairo_path_t* shape = cairo_copy_path(cr);
  SoftShadow(cr, w, h, 0, 2, 2, 0.6);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  FillLinear(cr, 0, pad, 0, h - pad, {{0, Lighten(base, 0.4)}, {0.5, base}, {1, Darken(base, 0.35)}}, KeepPath::Yes);
  SetColor(cr, hover ? Lighten(palette::kGold, 0.3) : palette::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_path_destroy(shape);
  // Gloss.
  RoundedRect(cr, w * 0.2, pad + 2, w * 0.6, h * 0.3, h * 0.12);
  cairo_set_source_rgba(cr, 1, 1, 1, hover ? 0.45 : 0.3);
  cairo_fill(cr);
  if (symbol == "hint") {
    // A small pearl in an open shell: the hint.
    DrawShell(cr, w / 2.0, h * 0.5, w * 0.26, 0xFFFFF0E0);
    DrawPearl(cr, w / 2.0, h * 0.6, w * 0.1);
    return;
  }
  TextStyle ts;
  ts.size = symbol == "help" ? 34 : 19;
  ts.fillTop = 0xFFFFFFFF;
  ts.fillBottom = palette::kPearl;
  ts.outline = Darken(base, 0.6);
  ts.outlineWidth = 1.8;
  ts.shadowBlur = 2;
  DrawTextCentered(cr, w, h, symbol == "help" ? "?" : "Skip", w / 2.0, h / 2.0 + 1, ts);
}

// Near-white water, tinted by the game: wave crest on top, bubbles inside.
void DrawTimeWater(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillLinear(cr, 0, 0, 0, h, {{0, 0xFFFFFFFF}, {0.25, 0xFFE4E4E4}, {1, 0xFF9A9A9A}});
  Rng rng(77);
  for (int i = 0; i < 14; ++i) DrawBubble(cr, rng.Range(6, w - 6), rng.Range(8, h - 4), rng.Range(1.5, 4.5), 0.9);
  // Each crest is 16 wide and starts where the last one ended, so the line has no gaps. It rises
  // from y 3 to about 0.75, and the last crest may run past the right edge, where the surface cuts
  // it.
  for (double x = 0; x < w; x += 16) {
    cairo_move_to(cr, x, 3);
    cairo_curve_to(cr, x + 4, 0, x + 12, 0, x + 16, 3);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The glass over the time window: curved highlight and edge shading.
void DrawTimeGlass(cairo_t* cr, int w, int h) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, 16);
  // The shading ends at 0.6 w, beyond the sides, so its full 0.35 is not reached there. For 116 x
  // 52 it starts 15.6 from the centre and has grown to about 0.26 at the left and right edge.
  FillRadial(cr, w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, w * 0.6, {{0, 0xFF000000, 0.0}, {1, 0xFF021430, 0.35}});
  RoundedRect(cr, 10, 5, w - 20, h * 0.3, 10);
  FillLinear(cr, 0, 5, 0, 5 + h * 0.3, {{0, 0xFFFFFFFF, 0.55}, {1, 0xFFFFFFFF, 0.0}});
}

void DrawLabel(cairo_t* cr, int w, int h, const std::string& text, double size) {
  TextStyle ts;
  ts.size = size;
  ts.fillTop = 0xFFFFF6D8;
  ts.fillBottom = palette::kGold;
  ts.outline = palette::kInk;
  ts.outlineWidth = 1.6;
  ts.shadowBlur = 2;
  DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0, ts);
}

// A coral pill with a pearl 16 from either end. The text is drawn last and is not measured here,
// so a long one would run over the pearls.
void DrawPlaque(cairo_t* cr, int w, int h, const std::string& text) {
  RoundedRect(cr, 4, 3, w - 8, h - 6, (h - 6) / 2.0);
  SoftShadow(cr, w, h, 0, 2, 2, 0.5);
  RoundedRect(cr, 4, 3, w - 8, h - 6, (h - 6) / 2.0);
  FillLinear(cr, 0, 3, 0, h - 3,
             {{0, kCoralPink}, {0.5, palette::kCoral}, {1, Darken(palette::kCoral, 0.35)}}, KeepPath::Yes);
  SetColor(cr, palette::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  DrawPearl(cr, 16, h / 2.0, 5);
  DrawPearl(cr, w - 16, h / 2.0, 5);
  TextStyle ts;
  ts.size = 22;
  ts.fillTop = 0xFFFFFFFF;
  ts.fillBottom = palette::kPearl;
  ts.outline = Darken(palette::kCoral, 0.65);
  ts.outlineWidth = 1.8;
  DrawTextCentered(cr, w, h, text, w / 2.0, h / 2.0, ts);
}

}  // namespace

// Reads the keys each painter needs and gives missing numbers a default. Any hover value other
// than 0 counts as on, and a topbar of any kind but "game" is drawn without the time window.
bool DrawKitBImage(cairo_t* cr, const RecipeLine& r, int w, int h) {
  const std::string& v = r.verb;
  const bool hover = r.Num("hover", 0) != 0;
  if (v == "topbar") {
    DrawBar(cr, w, h, r.Str("kind") == "game");
  } else if (v == "roundbutton") {
    DrawRoundButton(cr, w, h, r.Str("symbol"), hover);
  } else if (v == "barslot") {
    DrawSlot(cr, w, h, r.Str("text"), hover, r.Num("clear", 0) != 0);
  } else if (v == "hangbutton") {
    DrawHangButton(cr, w, h, r.Str("symbol"), hover);
  } else if (v == "timewater") {
    DrawTimeWater(cr, w, h);
  } else if (v == "timeglass") {
    DrawTimeGlass(cr, w, h);
  } else if (v == "barlabel") {
    DrawLabel(cr, w, h, r.Str("text"), r.Num("textsize", 16));
  } else if (v == "barplaque") {
    DrawPlaque(cr, w, h, r.Str("text"));
  } else {
    return false;
  }
  return true;
}

}  // namespace datagen
