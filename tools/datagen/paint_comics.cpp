/*
 * Paints three kinds of picture from a recipe line onto a cairo context that the caller supplies:
 * comic pages, help cards and medals. The verb picks the painter. For a comic, the page name is
 * turned into plain data, panels with their actors and captions, and that data is then painted in
 * order, with captions last so that they lie over the art. Panel scenes come from one cache of
 * finished backgrounds, the only state kept between calls. Comic layouts are written in fixed 1024
 * by 768 page units, while cards and medals take their size from the width and height given.
 */
#include "tools/datagen/paint_comics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/datagen/paint.h"
#include "tools/datagen/paint_characters.h"
#include "tools/datagen/paint_scene.h"

namespace datagen {

namespace {

// One scene background at full size, made once per kind and seed.
cairo_surface_t* SceneBackground(const std::string& kind, unsigned seed) {
  // Owns the surfaces until the program ends. Callers borrow the pointer and must not destroy it,
  // since a later call with the same key hands out the same surface. The map has no lock, so
  // panels must be painted from one thread at a time.
  struct Cache {
    std::map<std::string, cairo_surface_t*> surfaces;
    ~Cache() {
      for (auto& e : surfaces) cairo_surface_destroy(e.second);
    }
  };
  static Cache cache;
  // The seed is part of the key, so "reef/41" and "reef/42" are two different pictures.
  const std::string key = kind + "/" + std::to_string(seed);
  auto it = cache.surfaces.find(key);
  if (it != cache.surfaces.end()) return it->second;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  cairo_t* cr = cairo_create(s);
  bool known = false;
  std::string error;
  // A kind that fails or is not known still gets plain water from the same seed, so a panel is
  // never left without a background.
  if (!DrawSceneShape(cr, 1024, 768, "scenebg", kind, seed, &known, &error) || !known)
    DrawWaterBackdrop(cr, 1024, 768, seed, 0.4, 20, true);
  // The surface holds its own reference, so it outlives the context that drew on it.
  cairo_destroy(cr);
  cache.surfaces[key] = s;
  return s;
}

// Actors of a panel, placed relative to its top-left corner.
enum ActorKind { HEROINE, HEROINE_WAVE, CRAB, CRAB_CHEER, PEARL, PEARL_GLOW, SHELL, BUBBLES, DARK_CURRENT, OYSTER,
                 CHEST, SPARKLE, MAP_SCROLL, KEY, GATE };
// The place is in pixels from the panel's corner, and s multiplies a base size that each kind sets
// for itself: a PEARL with s 1.2 has a radius of 14 * 1.2 = 16.8. Only the two heroine kinds and
// SHELL read a; the others ignore it.
struct Actor {
  ActorKind kind;
  double x, y, s, a;  // place, scale, angle (or colour for shells)
};
struct Panel {
  double x, y, w, h;  // on the page
  // Borrowed, not owned: PageFor points it at string literals, which live as long as the program.
  const char* scene;
  // No two panels in PageFor share both scene and seed, so each has a view of its own.
  unsigned seed;
  double dim;  // 0 bright .. 1 dark
  std::vector<Actor> actors;
};
// All in page pixels, not panel pixels. The count of text lines sets the height of the box.
struct Caption {
  double cx, top, w, lines;
};
struct Page {
  std::vector<Panel> panels;
  std::vector<Caption> captions;
};

// Both stops have the same colour and only the alpha falls to zero at r, so the glow fades out
// without a visible rim.
void Glow(cairo_t* cr, double x, double y, double r, unsigned color, double alpha) {
  FillGlowDisc(cr, x, y, r, {{0, color, alpha}, {1, color, 0}});
}

void DrawSparkle(cairo_t* cr, double x, double y, double r) {
  Glow(cr, x, y, r * 1.6, 0xFFFFF4C0, 0.6);
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  SetColor(cr, 0xFFFFFFFF, 0.95);
  cairo_fill(cr);
}

void DrawDarkCurrent(cairo_t* cr, double x, double y, double s) {
  // A swirl of murky water with a mean pair of eyes.
  for (int k = 0; k < 5; ++k) {
    // The arc is built in squashed space, but the transform is undone before the stroke. Otherwise
    // the pen would be flattened too and the line would vary in width.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, k * 1.2);
    cairo_scale(cr, s, s * 0.6);
    // Each arc is wider, thinner and fainter than the last: from k 0 to 4 the radius goes from 60
    // to 148, the line from 26 to 10 and the alpha from 0.55 to 0.23.
    cairo_arc(cr, 0, 0, 60 + 22 * k, 0.2, 4.2);
    cairo_restore(cr);
    SetColor(cr, 0xFF1A0F3A, 0.55 - 0.08 * k);
    cairo_set_line_width(cr, 26 - 4 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Over the swirl but under the eyes, so that the eyes stay bright.
  Glow(cr, x, y, 90 * s, 0xFF2A0A50, 0.7);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, x + side * 22 * s, y - 6 * s);
    cairo_scale(cr, 12 * s, 6 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, 0xFFFFE060);
    cairo_fill(cr);
  }
}

// Works in its own units, with both shells meeting at (-70, 0). The order gives the depth: the
// pearl covers the lower shell, and the upper shell then hides the top of the pearl.
void DrawOysterShape(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // Lower shell, the pearl, the upper shell lifted open.
  cairo_move_to(cr, -70, 0);
  cairo_curve_to(cr, -60, 40, 60, 40, 70, 0);
  cairo_close_path(cr);
  // Keeping the path lets the same outline be stroked in ink next; the fill would otherwise use it
  // up.
  FillLinear(cr, 0, 0, 0, 40, {{0, 0xFFB8A8C8}, {1, 0xFF5E4A78}}, KeepPath::Yes);
  SetColor(cr, palette::kInk, 0.8);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  DrawPearl(cr, 0, -10, 18);
  cairo_move_to(cr, -70, 0);
  cairo_curve_to(cr, -70, -60, 40, -90, 72, -40);
  cairo_curve_to(cr, 40, -30, -20, -20, -70, 0);
  FillLinear(cr, 0, -80, 0, 0, {{0, 0xFFD8C8E8}, {1, 0xFF7A6494}}, KeepPath::Yes);
  SetColor(cr, palette::kInk, 0.8);
  cairo_stroke(cr);
  // Kind eyes on the upper shell.
  for (int side = 0; side < 2; ++side) {
    // The second eye is 26 to the right and 4 higher, (12, -50) against (-14, -46), to follow the
    // slope of the lifted shell.
    const double ex = -14 + side * 26, ey = -46 + side * -4;
    cairo_arc(cr, ex, ey, 7, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFFFF);
    cairo_fill(cr);
    cairo_arc(cr, ex + 1.5, ey + 1, 3.5, 0, 2 * M_PI);
    SetColor(cr, 0xFF1A1030);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawChest(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  Glow(cr, 0, -40, 110, 0xFFFFE9A0, 0.55);
  RoundedRect(cr, -60, -30, 120, 60, 6);
  FillLinear(cr, 0, -30, 0, 30, {{0, 0xFF9A5A2A}, {1, 0xFF4A2410}}, KeepPath::Yes);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The open lid and the treasure spilling out.
  cairo_move_to(cr, -60, -30);
  cairo_line_to(cr, -50, -80);
  cairo_line_to(cr, 70, -80);
  cairo_line_to(cr, 60, -30);
  cairo_close_path(cr);
  SetColor(cr, 0xFF7A4420);
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
  // Pearls at x -38, -19, 0, 19 and 38, with the second and fourth raised by 6 so that the row
  // looks heaped. They come after the lid so that they lie in front of it.
  for (int i = 0; i < 5; ++i) DrawPearl(cr, -38 + i * 19, -34 - (i % 2) * 6, 10);
  for (double bx : {-60.0, 0.0, 56.0}) {
    // The first two bands start at bx itself. The last is moved left by 4 and spans 52 to 58,
    // which keeps it inside the chest's right edge at 60.
    cairo_rectangle(cr, bx - 4 + (bx > 0 ? 0 : 4), -30, 6, 60);
    SetColor(cr, palette::kGold);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawMapScroll(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_rotate(cr, -0.12);
  RoundedRect(cr, -55, -38, 110, 76, 6);
  SetColor(cr, 0xFFF2E2B8);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xFF7A5A30);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, -40, 20);
  cairo_curve_to(cr, -20, -20, 10, 30, 36, -18);
  SetColor(cr, 0xFFC0392B, 0.9);
  double dash[] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The dash pattern stays set until it is cleared, and the cross below must be drawn in solid
  // lines. The cross is centred on (36, -18), where the dashed route ends.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, 30, -24);
  cairo_line_to(cr, 42, -12);
  cairo_move_to(cr, 42, -24);
  cairo_line_to(cr, 30, -12);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawKeyShape(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  Glow(cr, 0, 0, 60, 0xFFFFE9A0, 0.6);
  cairo_arc(cr, -22, 0, 14, 0, 2 * M_PI);
  // Without a new sub-path, cairo would join the end of the outer circle to the start of the inner
  // one with a line.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, -22, 0, 6, 0, -2 * M_PI);
  cairo_rectangle(cr, -9, -4, 44, 8);
  cairo_rectangle(cr, 24, 4, 6, 10);
  cairo_rectangle(cr, 14, 4, 5, 7);
  // Even-odd leaves the inner circle of radius 6 unfilled, so the picture behind shows through the
  // key's ring.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillLinear(cr, 0, -14, 0, 14, {{0, 0xFFFFE89A}, {1, palette::kDeepGold}});
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_restore(cr);
}

void DrawGate(cairo_t* cr, double x, double y, double s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, -110, 120);
  cairo_line_to(cr, -110, -40);
  // The arc starts at (-110, -40), where the left side ends, so wall and arch join without a step.
  // The opening below repeats the shape with radius 80, leaving a stone frame 30 thick.
  cairo_arc(cr, 0, -40, 110, M_PI, 2 * M_PI);
  cairo_line_to(cr, 110, 120);
  cairo_close_path(cr);
  SetColor(cr, 0xFF4A5560);
  cairo_fill(cr);
  cairo_move_to(cr, -80, 120);
  cairo_line_to(cr, -80, -40);
  cairo_arc(cr, 0, -40, 80, M_PI, 2 * M_PI);
  cairo_line_to(cr, 80, 120);
  cairo_close_path(cr);
  SetColor(cr, 0xFF0A1424);
  cairo_fill(cr);
  for (int i = -3; i <= 3; ++i) {
    // Outer bars start lower to stay under the arch, and the height shrinks by the same amount, so
    // each bar ends at 120. For i = 3 the top is -76 and the height 196.
    cairo_rectangle(cr, i * 22 - 3, -100 + std::abs(i) * 8, 6, 220 - std::abs(i) * 8);
    SetColor(cr, 0xFF8A7A60);
    cairo_fill(cr);
  }
  cairo_arc(cr, 0, 20, 14, 0, 2 * M_PI);
  SetColor(cr, palette::kGold);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawActor(cairo_t* cr, const Actor& a) {
  switch (a.kind) {
    case HEROINE: DrawHeroineFigure(cr, a.x, a.y, a.s, a.a, false); break;
    case HEROINE_WAVE: DrawHeroineFigure(cr, a.x, a.y, a.s, a.a, true); break;
    case CRAB: DrawCrabFigure(cr, a.x, a.y, a.s, 0, false); break;
    case CRAB_CHEER: DrawCrabFigure(cr, a.x, a.y, a.s, 1, true); break;
    case PEARL: DrawPearl(cr, a.x, a.y, 14 * a.s); break;
    case PEARL_GLOW:
      Glow(cr, a.x, a.y, 40 * a.s, 0xFFFFF6D8, 0.8);
      DrawPearl(cr, a.x, a.y, 14 * a.s);
      break;
    // The one number both picks the colour and is passed on to DrawShell: 0.8 gives gold, 0 gives
    // coral.
    case SHELL: DrawShell(cr, a.x, a.y, 22 * a.s, a.a > 0.5 ? palette::kGold : palette::kCoral, a.a); break;
    case BUBBLES:
      // Six bubbles rise from the given point in steps of 26 * s, with radii 4, 7, 10, 4, 7, 10
      // times s. The sideways sway is at most 10 pixels and does not scale.
      for (int i = 0; i < 6; ++i) DrawBubble(cr, a.x + 10 * std::sin(i * 1.7), a.y - i * 26 * a.s, (4 + i % 3 * 3) * a.s);
      break;
    case DARK_CURRENT: DrawDarkCurrent(cr, a.x, a.y, a.s); break;
    case OYSTER: DrawOysterShape(cr, a.x, a.y, a.s); break;
    case CHEST: DrawChest(cr, a.x, a.y, a.s); break;
    case SPARKLE: DrawSparkle(cr, a.x, a.y, 14 * a.s); break;
    case MAP_SCROLL: DrawMapScroll(cr, a.x, a.y, a.s); break;
    case KEY: DrawKeyShape(cr, a.x, a.y, a.s); break;
    case GATE: DrawGate(cr, a.x, a.y, a.s); break;
  }
}

void DrawPanel(cairo_t* cr, const Panel& p) {
  cairo_save(cr);
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  // Keeps the oversized background and any actor near an edge out of the neighbouring panels. The
  // matching restore lifts the clip before the frame is drawn.
  cairo_clip(cr);
  // The scene, scaled to cover the panel.
  cairo_surface_t* bg = SceneBackground(p.scene, p.seed);
  // The larger ratio fills both directions, and 5% more hides the picture's own edges. A 341 by
  // 271 panel gives max(0.333, 0.353) * 1.05 = 0.3705, so the scene is about 379 by 285 and is
  // centred with the excess cut off.
  const double k = std::max(p.w / 1024.0, p.h / 768.0) * 1.05;
  cairo_save(cr);
  cairo_translate(cr, p.x + (p.w - 1024 * k) / 2, p.y + (p.h - 768 * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, bg, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  // Comes before the actors, so only the scene darkens. Even dim 1 covers just 60%, and the 0.55
  // of a gloomy panel gives 0.33.
  if (p.dim > 0) {
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    SetColor(cr, 0xFF0A0830, p.dim * 0.6);
    cairo_fill(cr);
  }
  // From here the origin is the panel's corner, which is what actor positions count from. The
  // background's scale has been undone, so actors keep their size whatever the panel's shape.
  cairo_translate(cr, p.x, p.y);
  for (const Actor& a : p.actors) DrawActor(cr, a);
  cairo_restore(cr);
  // Light from above and a vignette toward the panel's edges.
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  // The gradient runs only downwards: white at the top, gone at 40% of the height, then darker to
  // the bottom. It lies over the actors too, which ties them to the scene.
  FillLinear(cr, 0, p.y, 0, p.y + p.h, {{0, 0xFFFFFFFF, 0.12}, {0.4, 0xFFFFFFFF, 0.0}, {1, 0xFF000814, 0.25}});
  // The frame: a pale pearl border with a dark ink line inside.
  RoundedRect(cr, p.x + 5, p.y + 5, p.w - 10, p.h - 10, 10);
  SetColor(cr, palette::kInk, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  RoundedRect(cr, p.x + 4, p.y + 4, p.w - 8, p.h - 8, 10);
  // Even-odd fills only the ring between the two outlines, so RoundedRect has to add to the path
  // already begun. The ring is 4 wide and trims the outer edge of the ink line drawn before it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, 0xFFF3EEDC);
  cairo_fill(cr);
  // No save encloses this part, so the rule must be put back by hand or later fills would inherit
  // it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A caption box under the text the screen prints (centred on cx, from top).
void DrawCaptionBox(cairo_t* cr, const Caption& c) {
  const double lineH = 20, h = c.lines * lineH + 16;
  const double x = c.cx - c.w / 2, y = std::max(6.0, c.top - 3);
  RoundedRect(cr, x + 3, y + 4, c.w, h, 12);
  SetColor(cr, 0xFF000814, 0.3);
  cairo_fill(cr);
  RoundedRect(cr, x, y, c.w, h, 12);
  FillLinear(cr, 0, y, 0, y + h, {{0, 0xFFFFFCF0}, {1, 0xFFEADFC0}}, KeepPath::Yes);
  SetColor(cr, 0xFF7A6040);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The layout table. Panels of a page must tile 1024 by 768 without gaps. A name that matches
// nothing gives an empty page, which is painted as bare paper.
Page PageFor(const std::string& name) {
  Page p;
  if (name == "intro1") {
    // The top row is 341 + 341 + 342 = 1024 wide, and the rows are 271 + 497 = 768 high. Actors
    // are relative to their panel: the heroine at (560, 230) in the last one stands at (901, 501)
    // on the page.
    p.panels = {
        {0, 0, 341, 271, "reef", 41, 0,
         {{PEARL_GLOW, 80, 200, 1.2, 0}, {PEARL_GLOW, 170, 215, 1, 0}, {PEARL_GLOW, 260, 195, 1.3, 0},
          {SPARKLE, 120, 150, 1, 0}, {SPARKLE, 230, 140, 0.8, 0}, {BUBBLES, 300, 240, 0.8, 0}}},
        {341, 0, 341, 271, "reef", 42, 0,
         {{HEROINE_WAVE, 110, 150, 0.62, 0.2}, {CRAB_CHEER, 225, 215, 0.55, 0}, {PEARL, 175, 120, 1, 0},
          {BUBBLES, 60, 250, 0.7, 0}}},
        {682, 0, 342, 271, "grotto", 43, 0.4, {{DARK_CURRENT, 170, 165, 0.9, 0}, {PEARL, 60, 200, 0.9, 0}}},
        {0, 271, 341, 497, "reef", 44, 0.55,
         {{DARK_CURRENT, 170, 300, 0.8, 0}, {PEARL, 70, 200, 1, 0}, {PEARL, 260, 170, 0.9, 0},
          {PEARL, 200, 420, 1.1, 0}, {PEARL, 100, 380, 0.8, 0}}},
        {341, 271, 683, 497, "reef", 45, 0.3,
         {{HEROINE_WAVE, 560, 230, 0.95, 0}, {CRAB_CHEER, 340, 440, 0.75, 0}, {SHELL, 150, 450, 1, 0}, {BUBBLES, 90, 430, 1, 0}}},
    };
    // Captions may cross panel borders: the first spans x 94 to 394, over the edge at 341. Their
    // numbers have to follow the places where the screen prints its text.
    p.captions = {{244, 3, 300, 2}, {574, 3, 300, 2}, {947, 34, 150, 2},
                  {242, 410, 200, 2}, {596, 580, 300, 2}, {726, 280, 300, 2}};
  } else if (name == "intro2") {
    p.panels = {
        {0, 0, 446, 396, "grotto", 51, 0.1, {{OYSTER, 110, 330, 1.3, 0}, {HEROINE, 330, 270, 0.8, 0.1},
                                             {BUBBLES, 40, 360, 0.8, 0}}},
        {446, 0, 578, 396, "reef", 52, 0,
         {{CRAB_CHEER, 180, 340, 0.8, 0}, {MAP_SCROLL, 330, 300, 1.1, 0}, {SPARKLE, 450, 200, 1, 0}}},
        {0, 396, 552, 372, "reef", 53, 0,
         {{HEROINE_WAVE, 330, 250, 0.85, 1.2}, {CRAB, 170, 300, 0.6, 0}, {BUBBLES, 460, 330, 0.9, 0}}},
        {552, 396, 472, 372, "wreck", 54, 0,
         {{PEARL_GLOW, 300, 200, 1.8, 0}, {HEROINE, 170, 230, 0.75, -0.2}, {SPARKLE, 360, 150, 1, 0}}},
    };
    p.captions = {{175, 190, 270, 2}, {237, 7, 300, 2}, {584, 90, 240, 2},
                  {835, 7, 300, 1}, {377, 440, 300, 2}, {855, 460, 300, 2}};
  } else if (name == "hog") {
    // A full-width panel of half height scales its scene by 1.05 to about 806 high, so only the
    // middle 384 rows show.
    p.panels = {
        {0, 0, 1024, 384, "wreck", 61, 0,
         {{HEROINE, 150, 230, 0.9, 0.15}, {CRAB, 260, 320, 0.6, 0}, {CHEST, 860, 300, 1.0, 0}}},
        {0, 384, 1024, 384, "wreck", 62, 0.15,
         {{SHELL, 180, 300, 1, 0.8}, {PEARL_GLOW, 300, 250, 1, 0}, {KEY, 820, 260, 1, 0},
          {HEROINE_WAVE, 880, 200, 0.7, 0}, {SPARKLE, 600, 280, 1, 0}}},
    };
    p.captions = {{575, 174, 400, 2}, {510, 480, 380, 2}};
  } else if (name == "brief1") {
    p.panels = {
        {0, 0, 1024, 384, "reef", 71, 0.2,
         {{OYSTER, 780, 320, 1.2, 0}, {HEROINE, 900, 230, 0.8, 0}, {BUBBLES, 120, 340, 1, 0}}},
        {0, 384, 1024, 384, "reef", 72, 0,
         {{CRAB_CHEER, 200, 330, 0.8, 0}, {SHELL, 400, 320, 1, 0}, {SHELL, 460, 320, 1, 0},
          {SHELL, 520, 320, 1, 0}, {SPARKLE, 460, 260, 1.2, 0}}},
    };
    p.captions = {{390, 63, 330, 2}, {880, 540, 240, 2}};
  } else if (name == "brief2") {
    p.panels = {
        {0, 0, 1024, 384, "grotto", 81, 0.25, {{GATE, 760, 250, 1.0, 0}, {HEROINE, 520, 230, 0.8, 0}}},
        {0, 384, 1024, 384, "grotto", 82, 0.1,
         {{CRAB_CHEER, 560, 320, 0.8, 0}, {KEY, 660, 220, 1.2, 0}, {HEROINE_WAVE, 120, 250, 0.7, 0}}},
    };
    p.captions = {{390, 60, 330, 2}, {305, 430, 260, 2}, {910, 530, 200, 1}};
  } else if (name == "final1") {
    p.panels = {
        {0, 0, 402, 396, "reef", 91, 0,
         {{PEARL_GLOW, 200, 110, 1.5, 0}, {HEROINE_WAVE, 335, 325, 0.5, 0}, {CRAB_CHEER, 90, 360, 0.5, 0}}},
        {402, 0, 622, 396, "reef", 92, 0,
         {{PEARL_GLOW, 150, 260, 1, 0}, {PEARL_GLOW, 300, 230, 1.2, 0}, {PEARL_GLOW, 460, 270, 1, 0},
          {SPARKLE, 380, 180, 1, 0}}},
        {0, 396, 402, 372, "reef", 93, 0,
         {{HEROINE_WAVE, 160, 230, 0.85, 0}, {CRAB_CHEER, 290, 300, 0.6, 0}, {BUBBLES, 60, 330, 0.8, 0}}},
        {402, 396, 622, 372, "grotto", 94, 0.45, {{PEARL_GLOW, 420, 250, 1.1, 0}, {HEROINE, 160, 220, 0.7, 0.3}}},
    };
    p.captions = {{190, 220, 300, 2}, {790, 88, 330, 2}, {875, 425, 290, 2}};
  } else if (name == "final2") {
    p.panels = {
        {0, 0, 1024, 768, "reef", 101, 0,
         {{PEARL_GLOW, 200, 180, 1.3, 0}, {PEARL_GLOW, 330, 130, 1.1, 0}, {PEARL_GLOW, 700, 140, 1.2, 0},
          {PEARL_GLOW, 840, 200, 1.4, 0}, {SPARKLE, 520, 110, 1.4, 0}, {HEROINE_WAVE, 600, 290, 1.2, 0},
          {CRAB_CHEER, 830, 430, 0.9, 0}, {SHELL, 150, 700, 1.2, 0}, {SHELL, 900, 690, 1.2, 0.8},
          {BUBBLES, 80, 600, 1.2, 0}, {BUBBLES, 960, 560, 1.1, 0}}},
    };
    p.captions = {{375, 430, 380, 2}, {640, 580, 340, 2}};
  }
  return p;
}

void DrawComicPage(cairo_t* cr, int w, int h, const std::string& name) {
  // The same colour as the panel borders, so the borders merge with the paper.
  SetColor(cr, 0xFFF3EEDC);
  cairo_paint(cr);
  const Page p = PageFor(name);
  for (const Panel& panel : p.panels) DrawPanel(cr, panel);
  for (const Caption& c : p.captions) DrawCaptionBox(cr, c);
  (void)w;
  (void)h;
}

// ---------------------------------------------------------------- help

void DrawHelpSheet(cairo_t* cr, int w, int h, int page) {
  // A glass card over the help scene, with a soft shadow; the rest stays clear.
  RoundedRect(cr, 40, 48, w - 80, h - 80, 34);
  SoftShadow(cr, w, h, 0, 10, 14, 0.5);
  RoundedRect(cr, 40, 40, w - 80, h - 80, 34);
  FillLinear(cr, 0, 40, 0, h - 40, {{0, 0xFF2A8FB0}, {0.5, 0xFF0E5A80}, {1, 0xFF062A48}}, KeepPath::Yes);
  SetColor(cr, 0xFFF3EEDC, 0.85);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // Light from the surface across the top of the card.
  RoundedRect(cr, 52, 52, w - 104, 160, 28);
  // The light reaches zero at 212, the bottom of its shape (52 + 160), so no edge shows there.
  FillLinear(cr, 0, 52, 0, 212, {{0, 0xFFFFFFFF, 0.22}, {1, 0xFFFFFFFF, 0.0}});
  TextStyle title;
  title.size = 64;
  title.fillTop = 0xFFFFF8E0;
  title.fillBottom = palette::kGold;
  // Any page number other than 1 gives the second card, here and for the tips below.
  DrawTextCentered(cr, w, h, page == 1 ? "How to play" : "Treasures and pairs", w / 2.0, 110, title);
  TextStyle body;
  body.size = 31;
  body.outlineWidth = 2;
  struct Tip {
    const char* text;
    double y;
  };
  // Each y places both the text and its picture. The loop below takes exactly three entries, so
  // both lists must keep that length.
  const Tip tips1[] = {{"Drag across three or more\nmatching shells to make a chain.", 290},
                       {"Every chain frees light for the reef;\nlong chains score the most.", 470},
                       {"Clear the level in time\nto win a pearl and a cup.", 640}};
  const Tip tips2[] = {{"In the old wreck, find the things\nnamed below the picture.", 290},
                       {"Sleeping oysters hide pairs:\nopen two alike to win them.", 470},
                       {"Earn medals for quick hands\nand sharp eyes!", 640}};
  const Tip* tips = page == 1 ? tips1 : tips2;
  for (int i = 0; i < 3; ++i) {
    const double y = tips[i].y;
    // The picture of each tip on the left.
    const double ix = 200;
    if (page == 1) {
      if (i == 0)
        for (int k = 0; k < 3; ++k) DrawShell(cr, ix - 60 + 60 * k, y, 26, palette::kCoral);
      if (i == 1)
        for (int k = 0; k < 5; ++k) DrawShell(cr, ix - 80 + 40 * k, y + (k % 2) * 10, 18, palette::kGold);
      if (i == 2) DrawPearl(cr, ix, y, 36);
    } else {
      // The chest and the oyster reach further above their origin than below it, so they are moved
      // down by 30. At scale 0.8 the chest then runs from 34 above y to 54 below.
      if (i == 0) DrawChest(cr, ix, y + 30, 0.8);
      if (i == 1) DrawOysterShape(cr, ix, y + 30, 0.9);
      if (i == 2) DrawSparkle(cr, ix, y, 40);
    }
    DrawTextCentered(cr, w, h, tips[i].text, 625, y, body);
  }
}

// --------------------------------------------------------------- medals

void AnimalPath(cairo_t* cr, const std::string& animal) {
  // Only builds a path around the origin, roughly 50 units each way; filling and stroking are left
  // to the caller. Any name not listed here becomes the turtle.
  if (animal == "dolphin") {
    cairo_move_to(cr, -38, 8);
    cairo_curve_to(cr, -20, -26, 24, -30, 40, -4);
    cairo_line_to(cr, 50, -6);
    cairo_line_to(cr, 42, 4);
    cairo_curve_to(cr, 26, 16, -4, 20, -26, 14);
    cairo_line_to(cr, -40, 26);
    cairo_line_to(cr, -36, 10);
    cairo_line_to(cr, -48, 2);
    cairo_close_path(cr);
    cairo_move_to(cr, -2, -20);
    cairo_line_to(cr, 6, -36);
    cairo_line_to(cr, 14, -20);
    cairo_close_path(cr);
  } else if (animal == "seahorse") {
    cairo_move_to(cr, 4, -40);
    cairo_curve_to(cr, 26, -42, 30, -22, 14, -16);
    cairo_line_to(cr, 30, -12);
    cairo_line_to(cr, 12, -6);
    cairo_curve_to(cr, 22, 10, 16, 28, 0, 30);
    cairo_curve_to(cr, -10, 32, -14, 20, -4, 18);
    cairo_curve_to(cr, 4, 16, 0, 8, -8, 4);
    cairo_curve_to(cr, -20, -6, -14, -36, 4, -40);
    cairo_close_path(cr);
  } else if (animal == "seastar") {
    for (int i = 0; i < 10; ++i) {
      // Ten corners, 36 degrees apart, alternate between radius 42 and 18, starting straight up:
      // (0, -42), then about (10.6, -14.6).
      const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 18 : 42;
      if (i == 0)
        cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
      else
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
  } else {  // turtle
    cairo_save(cr);
    cairo_scale(cr, 1, 0.75);
    cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 38, -4, 10, 0, 2 * M_PI);
    for (int i = 0; i < 4; ++i) {
      // Counts through the four corners for the flippers: (18, -22), (18, 22), (-18, -22), (-18,
      // 22).
      const double fx = i < 2 ? 18 : -18, fy = i % 2 ? 22 : -22;
      cairo_new_sub_path(cr);
      cairo_save(cr);
      cairo_translate(cr, fx, fy);
      cairo_scale(cr, 12, 6);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    }
  }
}

void DrawMedal(cairo_t* cr, int w, int h, const std::string& animal, const std::string& metal) {
  // These grey tones stay for any metal not matched below. Only the exact name "gray" also mutes
  // the ribbon and the gloss.
  unsigned light = 0xFFB8BEC4, dark = 0xFF5E666E;
  if (metal == "bronze") light = 0xFFF0B070, dark = 0xFF8A4A1C;
  if (metal == "silver") light = 0xFFFFFFFF, dark = 0xFF8A9AAA;
  if (metal == "gold") light = 0xFFFFF0A0, dark = 0xFFB07810;
  const bool gray = metal == "gray";
  // The disc sits 6 below the middle to leave room for the ribbon. A 100 by 100 medal has its
  // centre at (50, 56) and radius 40, so it ends at 96.
  const double cx = w / 2.0, cy = h / 2.0 + 6, r = std::min(w, h) * 0.4;
  cairo_save(cr);
  // The ribbon behind the disc.
  for (int side = -1; side <= 1; side += 2) {
    // The strips cross near the centre and are painted first, so the disc hides their lower ends.
    cairo_move_to(cr, cx + side * 8, cy - r * 0.2);
    cairo_line_to(cr, cx + side * 34, 2);
    cairo_line_to(cr, cx + side * 14, 2);
    cairo_line_to(cr, cx - side * 8, cy - r * 0.4);
    cairo_close_path(cr);
    SetColor(cr, gray ? 0xFF6A7078 : (side < 0 ? 0xFF1E78C8 : 0xFFD84A5A), gray ? 0.6 : 1.0);
    cairo_fill(cr);
  }
  // Soft shadow, the rim, the face.
  cairo_arc(cr, cx + 3, cy + 5, r, 0, 2 * M_PI);
  SetColor(cr, 0xFF000814, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, light}, {1, dark}});
  cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
  FillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r, {{0, Lighten(light, 0.3)}, {1, Darken(dark, 0.1)}});
  // The animal, embossed.
  cairo_translate(cr, cx, cy);
  // Fits the animal units to the disc: the seastar's 42 becomes 0.72 of r, inside the face at
  // 0.82.
  const double k = r / 58.0;
  cairo_scale(cr, k, k);
  // The inner save limits the small offset to the shadow. Filling clears the path, so the animal
  // is built again in its true place for the raised shape.
  cairo_save(cr);
  cairo_translate(cr, 1.5, 2);
  AnimalPath(cr, animal);
  SetColor(cr, 0xFF000000, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
  AnimalPath(cr, animal);
  SetColor(cr, Darken(dark, gray ? 0.1 : 0.25), 1.0);
  cairo_fill_preserve(cr);
  SetColor(cr, Lighten(light, 0.5), 0.7);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A gloss across the top.
  cairo_save(cr);
  // The medal's transform has been undone, so these are image pixels again. The unit circle
  // becomes an ellipse r wide and 0.4 r high.
  cairo_translate(cr, cx - r * 0.25, cy - r * 0.45);
  cairo_scale(cr, r * 0.5, r * 0.2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFFFF, gray ? 0.2 : 0.4);
  cairo_fill(cr);
}

}  // namespace

// The result says whether the verb belongs here, not whether the page name was known. On false
// nothing has been drawn, so the caller can try another painter.
bool DrawComicImage(cairo_t* cr, const RecipeLine& r, int w, int h) {
  if (r.verb == "comic") {
    const std::string page = r.Str("page");
    // Tested before the page table because it has no panels: it is open water that fills the given
    // width and height.
    if (page == "backdrop") {
      DrawWaterBackdrop(cr, w, h, 7, 0.55, 30, false);
      return true;
    }
    DrawComicPage(cr, w, h, page);
    return true;
  }
  if (r.verb == "mmhelp") {
    // A missing number means the first card, and a fraction is cut off, so 1.9 also gives page 1.
    DrawHelpSheet(cr, w, h, static_cast<int>(r.Num("page", 1)));
    return true;
  }
  if (r.verb == "medal") {
    DrawMedal(cr, w, h, r.Str("animal", "dolphin"), r.Str("metal", "gray"));
    return true;
  }
  return false;
}

}  // namespace datagen
