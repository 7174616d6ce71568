/*
 * Paints whole underwater backgrounds and single pieces of sea-floor decor from a verb, a kind and
 * a seed. DrawSceneShape is the way in: it claims the verb, checks the kind and passes one seeded
 * Rng down through the painters. Background picks a Mood and works from back to front, each layer
 * covering the feet of the one behind, while the map has a painter of its own. The decor painters
 * mostly build a path and shade it as a gradient, the stones by way of ShadeStone. Since the
 * painters share the Rng, adding, dropping or moving one draw changes whatever is drawn after it.
 * Cairo's y axis points down, so -M_PI / 2 means up and smaller y means higher.
 */
#include "tools/datagen/paint_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Pixels kept free under decor that stands on the sand. DrawSceneShape takes them off h before it
// calls the painter, so the painters' h is the foot line and not the edge of the picture.
constexpr int kDecorFoot = 12;

// A small linear congruential generator whose 32-bit state wraps on overflow, so its sequence
// depends on the seed alone and not on the platform's random library.
class Rng {
 public:
  explicit Rng(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
  double Next() {
    m_state = m_state * 1664525u + 1013904223u;
    // The upper 24 bits over 2^24 give a value from 0 up to but not including 1. CoralFan relies
    // on the open end when it turns a draw into an index.
    return (m_state >> 8) / 16777216.0;
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t m_state;
};

// Mix with the amount held to 0..1.
unsigned Blend(unsigned a, unsigned b, double t) { return Mix(a, b, std::clamp(t, 0.0, 1.0)); }

// The colours of one scene's water, from the surface down, its far haze, its
// sand and the tint of its light.
struct Mood {
  // MoodOf fills these by position, so a change of their order must be made in its lists too.
  unsigned top, mid, deep, haze, sand, sandDark, light;
  double shafts;  // strength of the light from above
};

// The last return serves "menu", the one remaining kind that gets here: DrawSceneShape turns
// unknown names away first, and Background sends "map" to SeaMap before it asks for a mood.
Mood MoodOf(const std::string& kind) {
  if (kind == "wreck") return {0xFF3E8C8A, 0xFF1C5660, 0xFF0A2433, 0xFF2C6468, 0xFFA89A72, 0xFF4E4A3A, 0xFFEFFFE0, 0.7};
  if (kind == "grotto") return {0xFF3A6FA8, 0xFF1E3C78, 0xFF0C1538, 0xFF2A4580, 0xFF8C86A8, 0xFF3A3560, 0xFFE0E8FF, 0.55};
  if (kind == "reef") return {0xFF46C8D6, 0xFF1A8EB0, 0xFF0A3F6E, 0xFF3AA0BC, 0xFFE8D4A0, 0xFF9C8458, 0xFFFFFFF0, 1.0};
  if (kind == "about") return {0xFF5AC6D0, 0xFF2088A8, 0xFF0B3560, 0xFF48A4BC, 0xFFE2CC98, 0xFF8E7A52, 0xFFFFFFF4, 0.9};
  if (kind == "help") return {0xFF4FB8C8, 0xFF1B7CA0, 0xFF0A3058, 0xFF3F96B0, 0xFFDCC690, 0xFF8A744E, 0xFFFFFFF4, 0.85};
  if (kind == "intro") return {0xFF60B0D8, 0xFF2666A8, 0xFF0E2450, 0xFF4A86C0, 0xFFD8C49C, 0xFF7E6C58, 0xFFFFF4E8, 0.9};
  return {0xFF4CC4D4, 0xFF158AAE, 0xFF073866, 0xFF3A9CB8, 0xFFE6D09A, 0xFF967E52, 0xFFFFFFF0, 1.0};  // menu
}

void Water(cairo_t* cr, int w, int h, const Mood& m) {
  // The three water colours are opaque, so this covers the whole surface. The sun's centre then
  // lies above the top edge: with h = 600 it is at y = -60 with radius 450, and its light has
  // faded out at y = 390.
  PaintLinear(cr, 0, 0, 0, h, {{0, m.top}, {0.45, m.mid}, {1, m.deep}});
  // The sun's glow through the surface.
  PaintRadial(cr, w * 0.55, -h * 0.1, 0, w * 0.55, -h * 0.1, h * 0.75,
              {{0, m.light, 0.55 * m.shafts}, {1, m.light, 0}});
}

// Soft shafts of light, blurred on a layer of their own.
void Shafts(cairo_t* cr, int w, int h, const Mood& m, Rng& rng) {
  // The blur works on a whole surface in place, so the shafts need a transparent layer of their
  // own; blurred on cr, the water would be smeared with them.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* l = cairo_create(layer);
  for (int i = 0; i < 9; ++i) {
    double x = rng.Range(-0.05, 1.0) * w, top = rng.Range(0.02, 0.07) * w, lean = rng.Range(0.05, 0.22) * w;
    // The gradient reaches alpha 0 at h * 0.8, the same height where the quads below end, so a
    // shaft shows no lower edge.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h * 0.8);
    AddStop(g, 0, m.light, rng.Range(0.12, 0.26) * m.shafts);
    AddStop(g, 1, m.light, 0);
    cairo_move_to(l, x, 0);
    cairo_line_to(l, x + top, 0);
    // The foot runs from x + lean to x + lean + 2.5 * top, so a shaft 40 wide at the surface is
    // 100 wide at its end.
    cairo_line_to(l, x + top + lean + top * 1.5, h * 0.8);
    cairo_line_to(l, x + lean, h * 0.8);
    cairo_close_path(l);
    cairo_set_source(l, g);
    cairo_fill(l);
    cairo_pattern_destroy(g);
  }
  cairo_destroy(l);
  PaintBlurredLayer(cr, layer, 6);
}

// A ridge of far rock from x 0 to w, its top near baseY, filled down to the
// bottom in a colour lost in the haze.
void Ridge(cairo_t* cr, int w, int h, double baseY, double rough, unsigned color, Rng& rng) {
  cairo_move_to(cr, 0, h);
  double x = -20, y = baseY;
  cairo_line_to(cr, x, y);
  // Steps are 30 to 110 wide and go on past the right edge, so the outline has no gap there even
  // when the last step is short.
  while (x < w + 20) {
    double step = rng.Range(30, 110);
    // Most peaks rise above baseY and a few dip below it: with baseY 300 and rough 60 they fall
    // between 240 and 318.
    double ny = baseY - rng.Range(-0.3, 1.0) * rough;
    cairo_curve_to(cr, x + step * 0.3, y - rng.Range(0, rough * 0.6), x + step * 0.7, ny - rng.Range(0, rough * 0.4),
                   x + step, ny);
    x += step;
    y = ny;
  }
  cairo_line_to(cr, w + 20, h);
  cairo_close_path(cr);
  FillLinear(cr, 0, baseY - rough, 0, h, {{0, Blend(color, 0xFFFFFFFF, 0.08)}, {1, Blend(color, 0xFF000000, 0.25)}});
}

// Silhouettes of corals and weed on a ridge, in the haze colour.
void FarGarden(cairo_t* cr, int w, double baseY, unsigned color, int count, double size, Rng& rng) {
  // One colour serves the whole garden, so overlapping plants merge into a single silhouette. The
  // kinds take turns by i % 3: a count of 14 gives 5 branching corals, 5 round heads and 4 weeds.
  SetColor(cr, color, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    double x = rng.Range(0, w), y = baseY + rng.Range(-0.2, 0.6) * size * 0.3;
    if (i % 3 == 0) {
      // a branching coral
      for (int b = 0; b < 5; ++b) {
        double a = -M_PI / 2 + rng.Range(-0.8, 0.8), len = size * rng.Range(0.5, 1.0);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + std::cos(a) * len * 0.3, y + std::sin(a) * len * 0.5, x + std::cos(a) * len * 0.8,
                       y + std::sin(a) * len * 0.7, x + std::cos(a) * len, y + std::sin(a) * len);
        cairo_set_line_width(cr, size * 0.08);
        cairo_stroke(cr);
      }
    } else if (i % 3 == 1) {
      // a round coral head
      cairo_save(cr);
      // Cairo stores path points already transformed, so the squash shapes the outline only and
      // can be undone before the fill. The arc from M_PI to 2 * M_PI is the upper half.
      cairo_translate(cr, x, y);
      cairo_scale(cr, 1, 0.7);
      cairo_arc(cr, 0, 0, size * rng.Range(0.35, 0.6), M_PI, 2 * M_PI);
      cairo_close_path(cr);
      cairo_restore(cr);
      cairo_fill(cr);
    } else {
      // weed
      double len = size * rng.Range(1.0, 2.0), sway = rng.Range(0.18, 0.4) * size * (i % 2 ? 1 : -1);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + sway, y - len * 0.4, x - sway, y - len * 0.7, x + sway * 0.4, y - len);
      cairo_set_line_width(cr, size * 0.07);
      cairo_stroke(cr);
    }
  }
}

// The sand floor from floorY down: a warm gradient with ripples, pebbles and
// the light web the waves throw on it.
void SandFloor(cairo_t* cr, int w, int h, double floorY, const Mood& m, Rng& rng) {
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, floorY + 12);
  // The small random phase at each point keeps the edge of the sand from being a regular sine; it
  // stays within 10 pixels of floorY.
  for (double x = 0; x <= w; x += 64) cairo_line_to(cr, x, floorY + 10 * std::sin(x * 0.011 + rng.Range(0, 0.3)));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  // At the far edge the sand is mostly haze colour, which ties it to the ridges behind, and it
  // gains its own colour towards the viewer.
  FillLinear(cr, 0, floorY - 10, 0, h,
             {{0, Blend(m.sand, m.haze, 0.7)},
              {0.4, Blend(m.sand, m.haze, 0.3)},
              {1, Blend(m.sand, m.sandDark, 0.25)}});

  // Ripples: long wavy crests, wider and farther apart towards the viewer,
  // lit on their upper side.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The gap grows by a tenth after each step, so crests start at floorY + 16, + 25, + 34.9, + 45.8
  // and so on.
  for (double y = floorY + 16, gap = 9; y < h + 10; y += gap, gap *= 1.1) {
    // t is the nearness to the viewer, 0 at floorY and 1 at the bottom edge; the floor's later
    // details use it the same way. Dividing by 0.6 + t stretches the waves as they come closer.
    double t = (y - floorY) / (h - floorY), phase = rng.Range(0, 6.3), freq = rng.Range(0.008, 0.014) / (0.6 + t);
    double amp = 3 + 5 * t;
    // The bright crest goes first and its shadow second, 2 to 4.5 pixels lower. Phase and
    // frequency are drawn outside this loop so that the two lines run parallel.
    for (int pass = 0; pass < 2; ++pass) {
      double off = pass ? 2.0 + 2.5 * t : 0.0;
      bool drawing = false;
      for (double x = -10; x <= w + 10; x += 8) {
        double yy = y + off + amp * std::sin(x * freq + phase) + 1.5 * std::sin(x * freq * 3.1 + phase * 2);
        if (drawing) cairo_line_to(cr, x, yy); else cairo_move_to(cr, x, yy);
        drawing = true;
      }
      SetColor(cr, pass ? m.sandDark : Blend(m.sand, 0xFFFFFFFF, 0.4), pass ? 0.10 + 0.12 * t : 0.12 + 0.15 * t);
      cairo_set_line_width(cr, 1.5 + 2.5 * t);
      cairo_stroke(cr);
    }
  }
  // Caustic web: thin bright wavy loops, blurred a little.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* l = cairo_create(layer);
  for (int i = 0; i < 140; ++i) {
    double cx = rng.Range(0, w), cy = rng.Range(floorY + 10, h), t = (cy - floorY) / (h - floorY);
    double r = rng.Range(14, 30) * (0.5 + t);
    // The loop is flattened to lie on the floor, and the scale is undone before the stroke, or the
    // line would come out thinner where it runs sideways.
    cairo_save(l);
    cairo_translate(l, cx, cy);
    cairo_scale(l, 1.0, 0.35);
    cairo_move_to(l, r, 0);
    // The sixth corner is at the full turn, in the direction of the starting point but at a radius
    // of its own, so closing the path adds a short radial nick.
    for (int k = 1; k <= 6; ++k) {
      double a = k * M_PI / 3, rr = r * rng.Range(0.75, 1.2);
      cairo_line_to(l, std::cos(a) * rr, std::sin(a) * rr);
    }
    cairo_close_path(l);
    cairo_restore(l);
    // The web fades towards the viewer, from an alpha near 0.22 at the horizon to 0.088 at the
    // bottom edge.
    SetColor(l, m.light, 0.22 * (0.4 + 0.6 * (1 - t)));
    cairo_set_line_width(l, 1.2 + t);
    cairo_stroke(l);
  }
  cairo_destroy(l);
  PaintBlurredLayer(cr, layer, 1);
  // Pebbles and little shells.
  for (int i = 0; i < 60; ++i) {
    double y = rng.Range(floorY + 20, h), t = (y - floorY) / (h - floorY), x = rng.Range(0, w);
    double r = rng.Range(1.5, 4.5) * (0.5 + t);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.6);
    // The inner circle sits up and to the left, which puts the highlight there. The source is set
    // while the scale is in force, so the gradient is flattened together with the pebble.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 0.4, 0, 0, 0, r);
    // Each fourth pebble is a pink shell, 15 of the 60. Only the others draw a random number here.
    unsigned c = i % 4 == 0 ? 0xFFE9D3D0 : Blend(m.sandDark, 0xFF606060, rng.Range(0, 0.5));
    AddStop(p, 0, Blend(c, 0xFFFFFFFF, 0.4));
    AddStop(p, 1, c);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
}

void Motes(cairo_t* cr, int w, int h, const Mood& m, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    // Motes keep to the upper three quarters of the picture. Background paints them before the
    // ridges and the sand, which cover those that fall lower.
    double x = rng.Range(0, w), y = rng.Range(0, h * 0.75), r = rng.Range(0.6, 1.8);
    SetColor(cr, m.light, rng.Range(0.15, 0.4));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Vignette(cairo_t* cr, int w, int h, double strength) {
  // Inside the small circle the picture is left as it is. Both stops share one colour and only the
  // alpha changes, so the edges darken without a band of another hue.
  PaintRadial(cr, w / 2.0, h * 0.42, h * 0.35, w / 2.0, h * 0.5, w * 0.72,
              {{0, palette::kAbyss, 0}, {1, palette::kAbyss, strength}});
}

// The wreck: a broken hull lying in the haze, its mast leaning.
void Wreck(cairo_t* cr, int w, int h, const Mood& m) {
  // The wreck is placed by fractions of w and h and takes no random numbers, so moving or changing
  // it leaves the layers after it as they were. Background draws it between the two ridges, and
  // the nearer one hides part of its foot.
  unsigned hull = Blend(m.haze, 0xFF10282C, 0.45);
  cairo_move_to(cr, w * 0.18, h * 0.60);
  cairo_curve_to(cr, w * 0.25, h * 0.50, w * 0.45, h * 0.47, w * 0.62, h * 0.46);
  cairo_line_to(cr, w * 0.66, h * 0.43);
  cairo_line_to(cr, w * 0.70, h * 0.47);
  cairo_curve_to(cr, w * 0.76, h * 0.49, w * 0.80, h * 0.55, w * 0.82, h * 0.62);
  cairo_line_to(cr, w * 0.18, h * 0.64);
  cairo_close_path(cr);
  FillLinear(cr, 0, h * 0.44, 0, h * 0.64, {{0, Blend(hull, m.light, 0.12)}, {1, hull}});
  // Planks and port holes.
  SetColor(cr, Blend(hull, 0xFF000000, 0.3), 0.8);
  cairo_set_line_width(cr, 1.5);
  for (int i = 1; i < 5; ++i) {
    // Each plank sits 0.025 h lower than the one before and is a little shorter at both ends, to
    // follow the hull: from 0.525 h for the first to 0.6 h for the fourth.
    double y = h * (0.50 + i * 0.025);
    cairo_move_to(cr, w * (0.24 + i * 0.01), y);
    cairo_curve_to(cr, w * 0.4, y - 6, w * 0.6, y - 8, w * (0.78 - i * 0.005), y);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, w * (0.34 + i * 0.08), h * 0.53, 6, 0, 2 * M_PI);
    SetColor(cr, 0xFF081518, 0.85);
    cairo_fill(cr);
  }
  // Mast and a torn rope.
  cairo_move_to(cr, w * 0.46, h * 0.48);
  cairo_line_to(cr, w * 0.56, h * 0.14);
  SetColor(cr, hull, 1);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  cairo_move_to(cr, w * 0.50, h * 0.33);
  cairo_line_to(cr, w * 0.62, h * 0.31);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_move_to(cr, w * 0.555, h * 0.16);
  cairo_curve_to(cr, w * 0.6, h * 0.3, w * 0.66, h * 0.38, w * 0.70, h * 0.46);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, hull, 0.7);
  cairo_stroke(cr);
}

// The grotto: dark cave walls framing the picture, glowing crystals.
void CaveFrame(cairo_t* cr, int w, int h, const Mood& m, Rng& rng) {
  unsigned rock = 0xFF0A0C24;
  // With this rule the area between the picture's rectangle and the cave outline is filled and the
  // cave itself stays open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_move_to(cr, w * 0.5, h * 0.06);
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    // Runs from the left over the top to the right. At i = 20 the angle is 1.5 * M_PI, which puts
    // the point at the roof, near 0.06 h.
    double a = M_PI + M_PI * i / n;
    double rx = w * 0.48 * rng.Range(0.94, 1.04), ry = h * 0.62 * rng.Range(0.93, 1.03);
    double x = w * 0.5 + std::cos(a) * rx, y = h * 0.68 + std::sin(a) * ry;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  // The outline is closed 2% outside the picture, so the cave mouth shows no edge at the sides or
  // the bottom.
  cairo_line_to(cr, w * 1.02, h * 0.7);
  cairo_line_to(cr, w * 1.02, h * 1.02);
  cairo_line_to(cr, -w * 0.02, h * 1.02);
  cairo_line_to(cr, -w * 0.02, h * 0.7);
  cairo_close_path(cr);
  // Setting the clip needs the current path for its own rectangle and then clears it, so the frame
  // is kept as a copy and appended again afterwards.
  cairo_path_t* frame = cairo_copy_path(cr);
  cairo_new_path(cr);
  // Only the upper frame is rock; the floor stays visible.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h * 0.66);
  cairo_clip(cr);
  cairo_append_path(cr, frame);
  FillRadial(cr, w / 2.0, h * 0.6, h * 0.5, w / 2.0, h * 0.6, w * 0.7, {{0, Blend(rock, m.mid, 0.5)}, {1, rock}});
  cairo_restore(cr);
  cairo_path_destroy(frame);
  // The even-odd rule was set before the save, so the restore above brings it back; without this
  // line it would carry over to later fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Glowing crystals along the walls.
  for (int i = 0; i < 12; ++i) {
    bool left = i % 2 == 0;
    double x = left ? rng.Range(0.02, 0.12) * w : rng.Range(0.88, 0.98) * w, y = rng.Range(0.15, 0.6) * h;
    double s = rng.Range(8, 18);
    // The glow, three times the crystal's size, goes down first so that the crystal stays sharp on
    // top of it.
    FillGlowDisc(cr, x, y, s * 3, {{0, 0xFF9FE8FF, 0.35}, {1, 0xFF9FE8FF, 0}});
    cairo_move_to(cr, x, y - s);
    cairo_line_to(cr, x + s * 0.4, y);
    cairo_line_to(cr, x, y + s * 0.5);
    cairo_line_to(cr, x - s * 0.4, y);
    cairo_close_path(cr);
    SetColor(cr, 0xFFCFF6FF, 0.9);
    cairo_fill(cr);
  }
}

// A closed lumpy outline about (cx, cy) with radii rx, ry; flat at the bottom
// when flatY is above cy.
void Lump(cairo_t* cr, double cx, double cy, double rx, double ry, double flatY, Rng& rng, int n = 14) {
  // Takes exactly n draws, one radius factor per corner, so an Rng with the same seed gives the
  // same outline at another size. SeaMap uses this for its depth lines.
  std::vector<double> rr(n);
  for (double& r : rr) r = rng.Range(0.85, 1.08);
  // Smooth through the midpoints of the jittered polygon.
  std::vector<double> px(n), py(n);
  for (int k = 0; k < n; ++k) {
    double a = 2 * M_PI * k / n;
    px[k] = cx + std::cos(a) * rx * rr[k];
    // Corners below flatY are lifted onto it. The curves stay within the hull of the corners, so
    // the finished outline doesn't cross flatY either; SeaMap passes 1e9 to leave the bottom
    // round.
    py[k] = std::min(cy + std::sin(a) * ry * rr[k], flatY);
  }
  auto mid = [&](int k, double* x, double* y) {
    *x = (px[k % n] + px[(k + 1) % n]) / 2;
    *y = (py[k % n] + py[(k + 1) % n]) / 2;
  };
  double mx, my;
  mid(0, &mx, &my);
  cairo_move_to(cr, mx, my);
  // Each corner is the control point of a quadratic curve between the midpoints of its two sides,
  // so the pieces meet without a kink. The last step, k = n, takes corner 0 and ends at the
  // starting midpoint.
  for (int k = 1; k <= n; ++k) {
    double ex, ey;
    mid(k, &ex, &ey);
    const double qx = px[k % n], qy = py[k % n];
    // Cairo has cubic curves only. A quadratic becomes a cubic when both control points lie two
    // thirds of the way from the ends to the single one.
    cairo_curve_to(cr, mx + (qx - mx) * 2 / 3, my + (qy - my) * 2 / 3, ex + (qx - ex) * 2 / 3, ey + (qy - ey) * 2 / 3,
                   ex, ey);
    mx = ex;
    my = ey;
  }
  cairo_close_path(cr);
}

// The level map: the sea floor seen from above, sand banks around deep
// channels, reef patches, depth lines and a compass.
void SeaMap(cairo_t* cr, int w, int h, unsigned seed) {
  Rng rng(seed);
  PaintRadial(cr, w * 0.5, h * 0.45, 50, w * 0.5, h * 0.5, w * 0.7, {{0, 0xFF2A9DB8}, {1, 0xFF0B3D66}});
  // Sand banks spread over a jittered grid, each a soft smooth blob with
  // depth lines around it and reef patches on it; the middle stays open
  // water for the level path.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* l = cairo_create(layer);
  for (int gy = 0; gy < 3; ++gy)
    for (int gx = 0; gx < 4; ++gx) {
      // Leaves out the two middle cells of the middle row, so 10 of the 12 cells get a bank.
      if ((gx == 1 || gx == 2) && gy == 1) continue;
      const double bx = (gx + 0.5) * w / 4 + rng.Range(-50, 50), by = (gy + 0.5) * h / 3 + rng.Range(-40, 40);
      const double r = rng.Range(55, 95);
      // One seed for the bank and its four depth lines. Each restarts its own Rng from it, so the
      // lines repeat the bank's shape at a larger size, and their draws don't touch the main
      // sequence.
      const unsigned shapeSeed = static_cast<unsigned>(rng.Range(1, 1e6));
      // From the outermost line inwards, getting brighter: ring 4 is 1.96 times the bank's size at
      // alpha 0.07, ring 1 is 1.24 times at 0.22.
      for (int ring = 4; ring >= 1; --ring) {
        Rng shape(shapeSeed);
        const double grow = 1.0 + ring * 0.24;
        Lump(l, bx, by, r * grow * 1.2, r * grow * 0.85, 1e9, shape, 12);
        SetColor(l, 0xFFE8FAFF, 0.07 + 0.05 * (4 - ring));
        cairo_set_line_width(l, 1.6);
        cairo_stroke(l);
      }
      Rng shape(shapeSeed);
      Lump(l, bx, by, r * 1.2, r * 0.85, 1e9, shape, 12);
      cairo_pattern_t* sand = cairo_pattern_create_radial(bx - r * 0.3, by - r * 0.3, 0, bx, by, r * 1.3);
      AddStop(sand, 0, 0xFFF6E8C0);
      AddStop(sand, 0.7, 0xFFD8BC84);
      AddStop(sand, 1, 0xFFB89A64);
      cairo_set_source(l, sand);
      cairo_fill(l);
      cairo_pattern_destroy(sand);
      // Reef patches: clusters of little coral heads.
      for (int c = 0; c < 4; ++c) {
        // At most 0.6 of the radius from the centre, which holds the clusters well on the sand.
        const double a = rng.Range(0, 2 * M_PI), d = rng.Range(0.1, 0.6) * r;
        const double px = bx + std::cos(a) * d * 1.2, py = by + std::sin(a) * d * 0.8;
        const unsigned col = c % 3 == 0 ? 0xFFF0725C : c % 3 == 1 ? 0xFF2FA37E : 0xFFB45CC8;
        for (int k = 0; k < 6; ++k) {
          const double x = px + rng.Range(-12, 12), y = py + rng.Range(-8, 8), rr = rng.Range(3, 6.5);
          cairo_pattern_t* g = cairo_pattern_create_radial(x - rr * 0.3, y - rr * 0.4, 0, x, y, rr);
          AddStop(g, 0, Blend(col, 0xFFFFFFFF, 0.45));
          AddStop(g, 1, Blend(col, 0xFF000000, 0.25));
          cairo_set_source(l, g);
          cairo_arc(l, x, y, rr, 0, 2 * M_PI);
          cairo_fill(l);
          cairo_pattern_destroy(g);
        }
      }
    }
  cairo_destroy(l);
  PaintBlurredLayer(cr, layer, 1);
  // Light ripples over everything.
  for (int i = 0; i < 220; ++i) {
    double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(10, 26);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Angles from 0 to M_PI are the lower half, so each ripple is a shallow bowl. The stroke comes
    // after the restore and so keeps an even width.
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, r, 0.2, M_PI - 0.2);
    cairo_restore(cr);
    SetColor(cr, 0xFFFFFFFF, 0.07);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // Compass rose in the lower right.
  double cx = w - 90, cy = h - 100, R = 56;
  cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
  SetColor(cr, 0xFF062235, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
  SetColor(cr, palette::kGold, 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  for (int k = 0; k < 8; ++k) {
    // Even points are long and odd ones short, 51.5 and 30.8 pixels for R = 56. Point 0 looks up
    // and is the one in coral.
    double a = -M_PI / 2 + k * M_PI / 4, len = k % 2 ? R * 0.55 : R * 0.92;
    cairo_move_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
    cairo_line_to(cr, cx + std::cos(a + M_PI / 2) * 7, cy + std::sin(a + M_PI / 2) * 7);
    cairo_line_to(cr, cx + std::cos(a - M_PI / 2) * 7, cy + std::sin(a - M_PI / 2) * 7);
    cairo_close_path(cr);
    SetColor(cr, k == 0 ? palette::kCoral : k % 2 ? palette::kPearlPink : palette::kPearl, 0.95);
    cairo_fill(cr);
  }
  // A frame of rope gold around the chart.
  cairo_rectangle(cr, 10, 10, w - 20, h - 20);
  SetColor(cr, palette::kDeepGold, 0.8);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_rectangle(cr, 18, 18, w - 36, h - 36);
  SetColor(cr, palette::kGold, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Vignette(cr, w, h, 0.4);
}

void Background(cairo_t* cr, int w, int h, const std::string& kind, unsigned seed) {
  // The map shares nothing with the underwater views; it starts its own Rng from the same seed.
  if (kind == "map") return SeaMap(cr, w, h, seed);
  Rng rng(seed);
  Mood m = MoodOf(kind);
  // The order from here on is the depth order. Water covers the surface, ridges and gardens follow
  // from far to near, and the sand then hides their feet.
  Water(cr, w, h, m);
  Shafts(cr, w, h, m, rng);
  Motes(cr, w, h, m, rng, 90);
  // Three ridges of rock, farther ones lost in the haze.
  double floorY = h * 0.64;
  Ridge(cr, w, h, h * 0.50, 60, Blend(m.haze, m.mid, 0.3), rng);
  // The garden's base line lies 0.02 h below that of its ridge, so the plants are rooted in the
  // rock instead of floating above it.
  FarGarden(cr, w, h * 0.52, Blend(m.haze, m.mid, 0.15), 14, 40, rng);
  if (kind == "wreck") Wreck(cr, w, h, m);
  Ridge(cr, w, h, h * 0.58, 40, Blend(m.haze, m.deep, 0.35), rng);
  FarGarden(cr, w, h * 0.6, Blend(m.haze, m.deep, 0.4), 18, 55, rng);
  // These gardens take draws from the shared Rng, so for these kinds the sand that follows differs
  // from that of another kind with the same seed.
  if (kind == "reef" || kind == "menu" || kind == "about") {
    // Coral colour showing through the haze on the nearer ridge.
    FarGarden(cr, w, h * 0.62, Blend(m.haze, 0xFFE0705C, 0.35), 8, 38, rng);
    FarGarden(cr, w, h * 0.62, Blend(m.haze, 0xFFB060C0, 0.3), 6, 34, rng);
  }
  SandFloor(cr, w, h, floorY, m, rng);
  if (kind == "grotto") CaveFrame(cr, w, h, m, rng);
  // The depth haze thickens towards the horizon line.
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, h * 0.35, 0, h * 0.75);
  AddStop(haze, 0, m.haze, 0);
  AddStop(haze, 0.55, m.haze, 0.28);
  AddStop(haze, 1, m.haze, 0);
  cairo_set_source(cr, haze);
  cairo_paint(cr);
  cairo_pattern_destroy(haze);
  Vignette(cr, w, h, kind == "grotto" ? 0.55 : 0.4);
}

// ---- Decor --------------------------------------------------------------

// Stone lit from the upper left, darker below, with moss and specks.
void ShadeStone(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned base, Rng& rng) {
  // Works on the caller's current path, with x0..y1 as its rough box for placing the light. The
  // path is needed three times, but clipping and filling clear it, so a copy is kept and freed at
  // the end.
  cairo_path_t* path = cairo_copy_path(cr);
  FillRadial(cr, x0 + (x1 - x0) * 0.32, y0 + (y1 - y0) * 0.2, 0, x0 + (x1 - x0) * 0.45, y0 + (y1 - y0) * 0.45,
             (x1 - x0) * 0.75,
             {{0, Blend(base, 0xFFFFFFFF, 0.35)},
              {0.55, base},
              {1, Blend(base, 0xFF000818, 0.6)}}, KeepPath::Yes);
  cairo_save(cr);
  // The clip follows the caller's fill rule. For Arch that is even-odd, which keeps the specks and
  // the dark base out of the opening.
  cairo_clip(cr);
  // Light from above catches the upper edge: the shape less itself moved
  // down and right. Then specks, and a dark base where it meets the sand.
  cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
  // The shape is added twice, the second time moved by 3, 6. Even-odd keeps only what one of them
  // covers, and the clip removes the part outside the stone, which leaves a bright rim on the
  // upper left. The caller's rule is put back afterwards.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_save(cr);
  cairo_translate(cr, 3, 6);
  cairo_append_path(cr, path);
  cairo_restore(cr);
  SetColor(cr, Blend(base, 0xFFE8FFF4, 0.55), 0.4);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, rule);
  for (int i = 0; i < 50; ++i) {
    SetColor(cr, i % 2 ? 0xFFFFFFFF : 0xFF000000, 0.12);
    cairo_arc(cr, rng.Range(x0, x1), rng.Range(y0, y1), rng.Range(0.8, 2), 0, 2 * M_PI);
    cairo_fill(cr);
  }
  PaintLinear(cr, 0, y1 - (y1 - y0) * 0.25, 0, y1, {{0, 0xFF000818, 0}, {1, 0xFF000818, 0.45}});
  cairo_restore(cr);
  // Clipping is over, so the outline can be stroked at its full width, half of it outside the
  // shape.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  SetColor(cr, Blend(base, 0xFF000000, 0.55), 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

void Rock(cairo_t* cr, int w, int h, Rng& rng, bool small) {
  unsigned base = small ? 0xFF7C7A88 : 0xFF6E7486;
  // Two or three boulders leaning together.
  int parts = small ? 2 : 3;
  for (int p = 0; p < parts; ++p) {
    // Two boulders stand at 0.38 and 0.64 of the width, three at 0.28, 0.52 and 0.76. Number 1 is
    // the largest, and later ones overlap earlier ones.
    double cx = w * (parts == 2 ? 0.38 + p * 0.26 : 0.28 + p * 0.24), rx = w * (p == 1 ? 0.3 : 0.22);
    // The centre is less than ry above the foot, so the boulder would reach below it and Lump cuts
    // it flat. For h = 100 and p = 1, ry is 55 and cy is 60.4: the base would be near 115 and is
    // held at 98.
    double ry = h * (p == 1 ? 0.55 : 0.42), cy = h - ry * 0.72;
    Lump(cr, cx, cy, rx, ry, h - 2, rng);
    ShadeStone(cr, cx - rx, cy - ry, cx + rx, h, Blend(base, 0xFF8E7A62, p * 0.2), rng);
  }
}

void Arch(cairo_t* cr, int w, int h, Rng& rng) {
  // Must be set before ShadeStone, which fills and clips by the rule in force; the opening is a
  // second outline inside the lump and becomes a hole through it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Lump(cr, w * 0.5, h * 0.56, w * 0.48, h * 0.52, h - 2, rng, 20);
  // The opening.
  cairo_new_sub_path(cr);
  // The negative arc from 0 to M_PI goes over the top, so this is the upper half of an ellipse
  // centred just below the foot. The opening is 0.48 w wide and therefore reaches the ground.
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, h + 2);
  cairo_scale(cr, w * 0.24, h * 0.58);
  cairo_arc_negative(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
  ShadeStone(cr, 0, 0, w, h, 0xFF7A6E80, rng);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A branching coral: each branch splits into two, tips lighter.
void Branch(cairo_t* cr, double x, double y, double a, double len, double width, int depth, unsigned col, Rng& rng) {
  double x2 = x + std::cos(a) * len, y2 = y + std::sin(a) * len;
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + std::cos(a + 0.3) * len * 0.4, y + std::sin(a + 0.3) * len * 0.4,
                 x2 - std::cos(a - 0.3) * len * 0.3, y2 - std::sin(a - 0.3) * len * 0.3, x2, y2);
  // The lightening assumes that the trunk starts at depth 4: it gets 0 there and rises to 0.32 at
  // depth 0.
  SetColor(cr, Blend(col, 0xFFFFE0D0, (4 - depth) * 0.08), 1);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Depth 0 ends the recursion with a round bright tip. From depth 4 one trunk gives 1+2+4+8+16 =
  // 31 strokes and 16 tips, so each extra level about doubles the work.
  if (depth == 0) {
    cairo_arc(cr, x2, y2, width * 0.65, 0, 2 * M_PI);
    SetColor(cr, Blend(col, 0xFFFFFFFF, 0.45), 1);
    cairo_fill(cr);
    return;
  }
  for (int s = -1; s <= 1; s += 2)
    Branch(cr, x2, y2, a + s * rng.Range(0.25, 0.55), len * rng.Range(0.62, 0.8), width * 0.72, depth - 1, col, rng);
}

void CoralRed(cairo_t* cr, int w, int h, Rng& rng) {
  // Three trunks side by side, leaning left, upright and right by 0.35 radians.
  for (int t = 0; t < 3; ++t)
    Branch(cr, w * (0.4 + t * 0.1), h - 4, -M_PI / 2 + (t - 1) * 0.35, h * 0.3, w * 0.085, 4, 0xFFD8433A, rng);
}

void CoralFan(cairo_t* cr, int w, int h, Rng& rng) {
  const double bx = w * 0.5, by = h - 2, rx = w * 0.47, ry = h * 0.9;
  // The fan's web: a translucent disc, lighter at its rim.
  cairo_save(cr);
  // The wedge is built on a unit circle and stretched to rx, ry. The matrix is restored before the
  // fill, so the gradient's radii are in plain pixels.
  cairo_translate(cr, bx, by);
  cairo_scale(cr, rx, ry);
  cairo_move_to(cr, 0, 0);
  cairo_arc(cr, 0, 0, 1, M_PI * 1.08, M_PI * 1.92);
  cairo_close_path(cr);
  cairo_restore(cr);
  FillRadial(cr, bx, by, 0, bx, by, ry, {{0, 0xFF5A2070, 0.55}, {0.85, 0xFF9A38B4, 0.4}, {1, 0xFFE890F0, 0.6}});
  // Veins branching out to the rim, then a lace of cross links.
  std::vector<std::pair<double, double>> tips;
  for (int i = 0; i < 9; ++i) {
    // Nine veins fan out from straight up to 1.15 radians on either side. Six segments of 0.155 ry
    // add up to 0.93 ry, so they stop short of the rim.
    const double a = -M_PI / 2 + (i / 8.0 - 0.5) * 2.3;
    double x = bx, y = by, ang = a;
    for (int seg = 0; seg < 6; ++seg) {
      const double len = ry * 0.155;
      // The sideways part is scaled by rx / ry, so the veins follow the fan's ellipse instead of a
      // circle.
      const double nx = x + std::cos(ang) * len * (rx / ry), ny = y + std::sin(ang) * len;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, nx, ny);
      SetColor(cr, Blend(0xFFB050C8, 0xFFFFD8FF, seg / 6.0), 1);
      cairo_set_line_width(cr, 3.6 - seg * 0.45);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      // Holds the end of each segment and not just the outer ones: 9 veins of 6 give 54 points for
      // the lace to start from.
      tips.push_back({nx, ny});
      x = nx;
      y = ny;
      ang += rng.Range(-0.12, 0.12);
    }
  }
  for (int k = 0; k < 160; ++k) {
    // The draw stays below tips.size(), so the cast gives at most index 53 of 54. tips must not be
    // empty here.
    const auto& p = tips[static_cast<size_t>(rng.Range(0, static_cast<double>(tips.size())))];
    const double a = rng.Range(0, 2 * M_PI), len = rng.Range(4, 11);
    cairo_move_to(cr, p.first + rng.Range(-8, 8), p.second + rng.Range(-8, 8));
    cairo_rel_line_to(cr, std::cos(a) * len, std::sin(a) * len);
    SetColor(cr, 0xFFE6A8F0, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  // Polyps along the rim.
  for (int k = 0; k < 26; ++k) {
    // From 1.1 to 1.9 * M_PI, across the top of the fan and a little inside the wedge's ends at
    // 1.08 and 1.92.
    const double a = M_PI * (1.1 + 0.8 * k / 25.0);
    cairo_arc(cr, bx + std::cos(a) * rx * 0.97, by + std::sin(a) * ry * 0.97, 1.8, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFE8FF, 0.9);
    cairo_fill(cr);
  }
  // The stalk.
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx, by - h * 0.12);
  SetColor(cr, 0xFF4E1E60, 1);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void CoralTube(cairo_t* cr, int w, int h, Rng& rng) {
  struct Tube {
    double x, top, r;
  };
  std::vector<Tube> tubes;
  for (int i = 0; i < 7; ++i)
    tubes.push_back({w * (0.18 + i * 0.11) + rng.Range(-4, 4), h * rng.Range(0.05, 0.55), w * rng.Range(0.06, 0.09)});
  // The smallest top is the tallest tube. Those are drawn first, so the shorter ones stand in
  // front and don't disappear.
  std::sort(tubes.begin(), tubes.end(), [](const Tube& a, const Tube& b) { return a.top < b.top; });
  for (const Tube& t : tubes) {
    unsigned col = 0xFFF29B38;
    cairo_rectangle(cr, t.x - t.r, t.top, t.r * 2, h - t.top - 2);
    // The gradient runs across the tube with its light at 0.35 of the width, which makes the flat
    // rectangle look round.
    FillLinear(cr, t.x - t.r, 0, t.x + t.r, 0,
               {{0, Blend(col, 0xFF401000, 0.45)},
                {0.35, Blend(col, 0xFFFFFFFF, 0.35)},
                {1, Blend(col, 0xFF401000, 0.55)}});
    // Rim and the dark mouth.
    cairo_save(cr);
    cairo_translate(cr, t.x, t.top);
    // The rim and the mouth are circles flattened to 0.4, as seen from slightly above. The rim is
    // 1.15 times the tube's radius and so overhangs its sides.
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, t.r * 1.15, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFD27A, 1);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, t.r * 0.75, 0, 2 * M_PI);
    SetColor(cr, 0xFF3A1206, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void Clam(cairo_t* cr, int w, int h, Rng&) {
  double cx = w * 0.5, base = h * 0.97;
  // Lower shell, the open mantle, then the upper shell with its waves.
  auto shell = [&](double top, double bottom, bool upper) {
    const int waves = 6;
    cairo_move_to(cr, w * 0.04, bottom);
    for (int k = 0; k < waves; ++k) {
      double x0 = w * 0.04 + (w * 0.92) * k / waves, x1 = w * 0.04 + (w * 0.92) * (k + 1) / waves;
      // rise is lowest at the sides and highest near the middle: 0.26 for the first wave, 0.97 for
      // the third. It lifts the control points, so the six waves form one arched outline.
      double mid = (x0 + x1) / 2, rise = std::sin(M_PI * (k + 0.5) / waves);
      cairo_curve_to(cr, x0, top + (bottom - top) * (1 - rise) - (upper ? 14 : -8), x1, top + (bottom - top) * (1 - rise) - (upper ? 14 : -8), x1, bottom - (bottom - top) * 0.1 * rise);
      (void)mid;
    }
    cairo_curve_to(cr, w * 0.9, bottom + 10, w * 0.1, bottom + 10, w * 0.04, bottom);
    cairo_close_path(cr);
  };
  cairo_move_to(cr, w * 0.04, h * 0.58);
  cairo_curve_to(cr, w * 0.1, base + 4, w * 0.9, base + 4, w * 0.96, h * 0.58);
  cairo_close_path(cr);
  FillLinear(cr, 0, h * 0.5, 0, base, {{0, 0xFFEFE6D6}, {1, 0xFF8C7E6A}});
  // The mantle: blue with light spots.
  cairo_save(cr);
  // The mantle reaches from 0.48 h to 0.72 h. The upper shell is drawn after it and ends near 0.56
  // h, so only the lower part shows between the shells.
  cairo_translate(cr, cx, h * 0.6);
  cairo_scale(cr, w * 0.42, h * 0.12);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillLinear(cr, 0, h * 0.48, 0, h * 0.72, {{0, 0xFF36C6E0}, {1, 0xFF184C9A}});
  for (int i = 0; i < 12; ++i) {
    cairo_arc(cr, cx + (i - 5.5) * w * 0.06, h * 0.6 + (i % 2 ? 3 : -3), 2.5, 0, 2 * M_PI);
    SetColor(cr, 0xFFB8FFF4, 0.85);
    cairo_fill(cr);
  }
  shell(h * 0.08, h * 0.56, true);
  FillLinear(cr, 0, h * 0.05, 0, h * 0.56, {{0, 0xFFFFF8EE}, {0.6, 0xFFD8CCB6}, {1, 0xFF9A8C76}}, KeepPath::Yes);
  SetColor(cr, 0xFF6A5E4E, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Ribs.
  for (int k = 1; k < 6; ++k) {
    double x = w * 0.04 + w * 0.92 * k / 6;
    // The ribs start close together, at a fifth of their distance from the centre, and spread
    // upwards; the outer ones end lower, to stay under the arch.
    cairo_move_to(cr, cx + (x - cx) * 0.2, h * 0.54);
    cairo_line_to(cr, x, h * 0.2 + std::fabs(x - cx) * 0.3);
    SetColor(cr, 0xFF8A7C66, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void Amphora(cairo_t* cr, int w, int h, Rng& rng) {
  // Leaning a little to the right, half sunk in the sand.
  cairo_save(cr);
  // The origin is moved to the body's centre and tilted by 0.18 radians. Everything up to the
  // matching restore is given in half widths and half heights from there, so the handles, lip and
  // band lean with the body.
  cairo_translate(cr, w * 0.5, h * 0.55);
  cairo_rotate(cr, 0.18);
  double bw = w * 0.36, bh = h * 0.42;
  cairo_move_to(cr, -bw * 0.25, -bh * 1.05);
  cairo_line_to(cr, bw * 0.25, -bh * 1.05);
  cairo_curve_to(cr, bw * 0.22, -bh * 0.7, bw * 1.1, -bh * 0.55, bw, bh * 0.1);
  cairo_curve_to(cr, bw * 0.9, bh * 0.7, bw * 0.3, bh * 1.0, 0, bh * 1.1);
  cairo_curve_to(cr, -bw * 0.3, bh * 1.0, -bw * 0.9, bh * 0.7, -bw, bh * 0.1);
  cairo_curve_to(cr, -bw * 1.1, -bh * 0.55, -bw * 0.22, -bh * 0.7, -bw * 0.25, -bh * 1.05);
  cairo_close_path(cr);
  FillLinear(cr, -bw, 0, bw, 0, {{0, 0xFF7A3A1E}, {0.35, 0xFFE09060}, {1, 0xFF5A2612}});
  // Handles, the lip, a painted band and barnacles.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, s * bw * 0.22, -bh * 0.9);
    cairo_curve_to(cr, s * bw * 0.9, -bh * 1.0, s * bw * 0.9, -bh * 0.6, s * bw * 0.6, -bh * 0.45);
    SetColor(cr, 0xFF9A4E2A, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 0, -bh * 1.05);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, bw * 0.32, 0, 2 * M_PI);
  SetColor(cr, 0xFFD88A5A, 1);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, bw * 0.2, 0, 2 * M_PI);
  SetColor(cr, 0xFF2A1008, 1);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, -bw * 0.95, -bh * 0.05);
  cairo_curve_to(cr, -bw * 0.3, bh * 0.08, bw * 0.3, bh * 0.08, bw * 0.95, -bh * 0.05);
  SetColor(cr, 0xFF2A1408, 0.6);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 0; i < 9; ++i) {
    double x = rng.Range(-bw * 0.7, bw * 0.7), y = rng.Range(-bh * 0.3, bh * 0.8), r = rng.Range(2, 4.5);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColor(cr, 0xFFE8E0D0, 0.85);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r * 0.4, 0, 2 * M_PI);
    SetColor(cr, 0xFF504838, 0.8);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // A little sand heaped around its foot.
  cairo_save(cr);
  // Drawn after the tilt is undone, so the heap lies level. It is the upper half of an ellipse 9
  // pixels high, and it covers the tilted foot.
  cairo_translate(cr, w * 0.5, h - 2);
  cairo_scale(cr, w * 0.36, 9);
  cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
  FillLinear(cr, 0, h - 11, 0, h, {{0, 0xFFE4CE98}, {1, 0xFFB89A64, 0.0}});
}

// Seaweed rooted at the bottom centre row.
void Weed(cairo_t* cr, int w, int h, const std::string& kind, Rng& rng) {
  // Weed gets the full h, as DrawSceneShape keeps no foot strip for it. Names other than weed_kelp
  // and weed_short take the middle form with 4 green blades.
  const bool kelp = kind == "weed_kelp";
  const int blades = kind == "weed_short" ? 5 : kelp ? 3 : 4;
  unsigned col = kelp ? 0xFF8A7A2A : kind == "weed_short" ? 0xFF3FA85A : 0xFF2F8E58;
  for (int b = 0; b < blades; ++b) {
    // Roots are spread evenly about the centre: 4 blades stand at -1.5, -0.5, 0.5 and 1.5 times
    // 0.06 w.
    double x0 = w * 0.5 + (b - (blades - 1) / 2.0) * w * 0.06, len = h * rng.Range(0.75, 0.98);
    double sway = w * rng.Range(0.12, 0.26) * (b % 2 ? 1 : -1), width = kelp ? w * 0.26 : w * 0.09;
    // Blade as a filled ribbon, thinner at the tip.
    const int n = kelp ? 60 : 24;
    std::vector<double> cx(n + 1), cy(n + 1), hw(n + 1);
    for (int k = 0; k <= n; ++k) {
      double t = static_cast<double>(k) / n;
      // The factor t holds the root at x0 and lets the sway grow towards the tip.
      cx[k] = x0 + sway * std::sin(t * M_PI * 1.2) * t;
      cy[k] = h - t * len;
      // hw is half the blade's width. Kelp starts narrow, swells and ripples; the others taper
      // steadily to 0.15 of their root width.
      hw[k] = width * 0.5 *
              (kelp ? (0.25 + 0.75 * std::sin(std::min(1.0, t * 1.1) * M_PI * 0.92)) * (1 + 0.12 * std::sin(t * 60))
                    : (1 - t * 0.85));
    }
    // Up the left edge and back down the right one, which closes the ribbon at the root.
    cairo_move_to(cr, cx[0] - hw[0], cy[0]);
    for (int k = 1; k <= n; ++k) cairo_line_to(cr, cx[k] - hw[k], cy[k]);
    for (int k = n; k >= 0; --k) cairo_line_to(cr, cx[k] + hw[k], cy[k]);
    cairo_close_path(cr);
    FillLinear(cr, 0, h, 0, h - len, {{0, Blend(col, 0xFF001008, 0.5)}, {0.6, col}, {1, Blend(col, 0xFFE8FFB0, 0.35)}});
    // The midrib catches the light.
    cairo_move_to(cr, cx[0], cy[0]);
    for (int k = 1; k <= n; ++k) cairo_line_to(cr, cx[k] - hw[k] * 0.3, cy[k]);
    SetColor(cr, Blend(col, 0xFFFFFFFF, 0.45), 0.45);
    cairo_set_line_width(cr, kelp ? 2.0 : 1.2);
    cairo_stroke(cr);
    if (kelp) {
      // Gas bladders along the stem.
      for (int k = 6; k < n / 2; k += 12) {
        cairo_arc(cr, cx[k] + hw[k] * 0.9, cy[k], 4, 0, 2 * M_PI);
        SetColor(cr, 0xFFC8B450, 0.95);
        cairo_fill(cr);
      }
    }
  }
}

}  // namespace

bool DrawSceneShape(cairo_t* cr, int w, int h, const std::string& verb, const std::string& kind, unsigned seed,
                    bool* known, std::string* error) {
  // False means that the verb belongs to another painter, and known and error are left untouched.
  // From here on the result is true even on failure, so a bad kind shows only in the text put into
  // error.
  if (verb != "scenebg" && verb != "decor") return false;
  *known = true;
  Rng rng(seed);
  if (verb == "scenebg") {
    static const char* kinds[] = {"menu", "map", "about", "help", "intro", "reef", "wreck", "grotto"};
    // Checked before drawing, because MoodOf would quietly paint an unknown name as the menu.
    // Decor names are checked by the chain at the end, after the shadow has been painted.
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) {
      *error = "unknown scene background '" + kind + "'";
      return true;
    }
    Background(cr, w, h, kind, seed);
    return true;
  }
  // Decor that stands on the sand gets a soft contact shadow below its foot
  // row (kDecorFoot above the bottom, where the sprite's hot spot is).
  if (kind.rfind("weed_", 0) != 0) {
    cairo_save(cr);
    // The ellipse is centred on the foot line with a half height of 9, so it reaches from 21 to 3
    // pixels above the bottom edge, before the blur.
    cairo_translate(cr, w / 2.0, h - kDecorFoot);
    cairo_scale(cr, w * 0.42, kDecorFoot * 0.75);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SoftShadow(cr, w, h, 0, 0, 4, 0.55);
    // SoftShadow leaves the ellipse as the current path, and it would otherwise become part of the
    // first shape the decor painter fills.
    cairo_new_path(cr);
    // Only now, since the shadow needed the real height. The painters below treat the reduced h as
    // the ground.
    h -= kDecorFoot;
  }
  if (kind == "rock_big" || kind == "rock_small") Rock(cr, w, h, rng, kind == "rock_small");
  else if (kind == "rock_arch") Arch(cr, w, h, rng);
  else if (kind == "coral_red") CoralRed(cr, w, h, rng);
  else if (kind == "coral_fan") CoralFan(cr, w, h, rng);
  else if (kind == "coral_tube") CoralTube(cr, w, h, rng);
  else if (kind == "clam_shell") Clam(cr, w, h, rng);
  else if (kind == "amphora") Amphora(cr, w, h, rng);
  else if (kind.rfind("weed_", 0) == 0) Weed(cr, w, h, kind, rng);
  else *error = "unknown decor '" + kind + "'";
  return true;
}

}  // namespace datagen
