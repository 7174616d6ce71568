#include "tools/datagen/paint_oyster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "tools/datagen/image_files.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Oyster geometry in shell units. The floor plane runs right (x) and toward
// the viewer (f); u is up. The rim of the lower bowl is an ellipse from the
// hinge (f = 0) to the front lip (f = 124); the lid has the same outline and
// turns about the hinge. The viewer looks down at 29 degrees: forward shows
// as down by sin, up as up by cos.
constexpr double kRimX = 138.0;
constexpr double kRimF = 62.0;  // half the rim's depth; its centre is this far forward
constexpr double kBowlDepth = 58.0;
constexpr double kDomeHeight = 34.0;
constexpr double kHingeRow = -30.0;  // screen row of the hinge; the rim's centre lands on 0
constexpr double kSinView = 0.48;
constexpr double kCosView = 0.877;
constexpr double kOpenAngle = 1.78;  // radians: the lid leans a little past upright

struct Palette {
  unsigned shell;      // outer shell
  unsigned shellDark;  // ribs and lip
  unsigned nacre;      // inner face
  unsigned tintA;      // iridescent tints of the inner face
  unsigned tintB;
};

constexpr Palette kBigShell{0xFF8A6E9C, 0xFF3E2A55, 0xFFF8F1F4, 0xFFBFE8EA, 0xFFF6C9D6};
constexpr Palette kMiniShell{0xFF5F93B6, 0xFF1F4462, 0xFFF8F2EC, 0xFFF7CBD4, 0xFFC6F0E6};

double Ease(double t) { return t * t * (3.0 - 2.0 * t); }

struct V3 {
  double x, f, u;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.f - b.f, a.u - b.u}; }
V3 Cross(V3 a, V3 b) { return {a.f * b.u - a.u * b.f, a.u * b.x - a.x * b.u, a.x * b.f - a.f * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.f * b.f + a.u * b.u; }
V3 Unit(V3 a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? V3{a.x / l, a.f / l, a.u / l} : V3{0, 0, 1};
}

const V3 kToViewer{0.0, kCosView, kSinView};
const V3 kLight = Unit({-0.35, 0.3, 1.0});

double ScreenX(V3 p) { return p.x; }
double ScreenY(V3 p) { return kHingeRow + p.f * kSinView - p.u * kCosView; }
double Nearness(V3 p) { return Dot(p, kToViewer); }

struct Rgb {
  double r, g, b;
};
Rgb ToRgb(unsigned c) { return {Channel(c, 16), Channel(c, 8), Channel(c, 0)}; }
Rgb MixRgb(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// A point of a shell surface at rim parameter (radius t 0..1 from the
// outline's centre, angle a; a = 0 at the hinge, pi at the front lip) in the
// surface's own frame: x, d (forward from the hinge) and h (out of its plane).
struct Local {
  double x, d, h;
};
Local SurfacePoint(double t, double a, double height, bool scallop) {
  // The lip is scalloped toward the front, smooth at the hinge.
  const double front = 0.5 - 0.5 * std::cos(a);
  const double wave = scallop ? 1.0 + 0.035 * front * std::cos(16.0 * a) : 1.0;
  const double r = t * wave;
  const double x = kRimX * r * std::sin(a);
  const double d = kRimF - kRimF * r * std::cos(a);
  const double h = height * std::pow(std::max(0.0, 1.0 - t * t), 0.75);
  return {x, d, h};
}

struct Quad {
  double sx[4], sy[4];
  double nearness;
  Rgb color;
};

// Shades one facet: the side that faces the viewer, lit from above, as nacre
// (inner side) or shell.
Rgb Shade(V3 normalIn, double t, double a, bool innerSeen, const Palette& p, double dim) {
  V3 n = innerSeen ? normalIn : V3{-normalIn.x, -normalIn.f, -normalIn.u};
  const double lambert = std::max(0.0, Dot(n, kLight));
  const V3 half = Unit({kLight.x + kToViewer.x, kLight.f + kToViewer.f, kLight.u + kToViewer.u});
  const double shine = std::pow(std::max(0.0, Dot(n, half)), innerSeen ? 18.0 : 10.0);
  Rgb c;
  if (innerSeen) {
    // Mother of pearl: bands of tint that shift with the angle of view.
    const double band = 0.5 + 0.5 * std::sin(t * 9.0 + Dot(n, kToViewer) * 6.0 + std::sin(a * 3.0));
    c = MixRgb(ToRgb(p.nacre), MixRgb(ToRgb(p.tintA), ToRgb(p.tintB), band), 0.35 + 0.3 * t);
    c = Scale(c, (0.62 + 0.42 * lambert) * dim);
    const double sp = 0.55 * shine;
    c = {c.r + sp, c.g + sp, c.b + sp};
  } else {
    const double rib = 0.5 + 0.5 * std::cos(a * 22.0);
    const double ring = 0.5 + 0.5 * std::cos(t * 26.0);
    c = MixRgb(ToRgb(p.shellDark), ToRgb(p.shell), 0.55 + 0.45 * rib * (0.7 + 0.3 * ring));
    c = MixRgb(c, ToRgb(Lighten(p.shell, 0.5)), 0.25 * (1.0 - t));
    c = Scale(c, (0.62 + 0.55 * lambert) * dim);
    // Warm light thrown back by the sand onto the underside.
    const double bounce = 0.16 * std::max(0.0, -n.u);
    const double sp = 0.25 * shine;
    c = {c.r + sp + bounce * 0.79, c.g + sp + bounce * 0.65, c.b + sp + bounce * 0.42};
  }
  return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

// The facets of one shell surface. toWorld maps the surface's own frame to
// the floor frame; innerSign says which way its inner side faces (+1 along h).
template <class ToWorld>
void SurfaceQuads(double height, bool scallop, double innerSign, const Palette& p, ToWorld toWorld,
                  const std::function<double(double t, double a)>& dim, std::vector<Quad>* out) {
  constexpr int kRings = 16, kSpokes = 72;
  auto world = [&](double t, double a) { return toWorld(SurfacePoint(t, a, height, scallop)); };
  for (int i = 0; i < kRings; ++i) {
    const double t0 = static_cast<double>(i) / kRings, t1 = static_cast<double>(i + 1) / kRings;
    for (int j = 0; j < kSpokes; ++j) {
      const double a0 = 2 * M_PI * j / kSpokes, a1 = 2 * M_PI * (j + 1) / kSpokes;
      const V3 c[4] = {world(t0, a0), world(t1, a0), world(t1, a1), world(t0, a1)};
      // The inner side's normal: along +h of the surface turned into the world.
      // From the diagonals, which stay apart where a ring shrinks to a point.
      V3 n = Unit(Cross(Sub(c[2], c[0]), Sub(c[3], c[1])));
      const V3 probeOut = toWorld({0, kRimF, 1.0});
      const V3 probeIn = toWorld({0, kRimF, 0.0});
      const V3 up = Sub(probeOut, probeIn);
      if (Dot(n, up) * innerSign < 0) n = {-n.x, -n.f, -n.u};
      const double tm = (t0 + t1) / 2, am = (a0 + a1) / 2;
      const bool innerSeen = Dot(n, kToViewer) > 0;
      Quad q;
      for (int k = 0; k < 4; ++k) {
        q.sx[k] = ScreenX(c[k]);
        q.sy[k] = ScreenY(c[k]);
      }
      V3 mid{(c[0].x + c[2].x) / 2, (c[0].f + c[2].f) / 2, (c[0].u + c[2].u) / 2};
      q.nearness = Nearness(mid);
      q.color = Shade(n, tm, am, innerSeen, p, dim(tm, am));
      out->push_back(q);
    }
  }
}

void FillQuads(cairo_t* cr, std::vector<Quad>& quads) {
  std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.nearness < b.nearness; });
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Quad& q : quads) {
    cairo_new_path(cr);
    cairo_move_to(cr, q.sx[0], q.sy[0]);
    for (int k = 1; k < 4; ++k) cairo_line_to(cr, q.sx[k], q.sy[k]);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, q.color.r, q.color.g, q.color.b);
    cairo_fill_preserve(cr);
    // A hairline of the same colour closes the seams between facets.
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
}

// The outline of a surface, as a path.
template <class ToWorld>
void OutlinePath(cairo_t* cr, double height, ToWorld toWorld) {
  cairo_new_path(cr);
  for (int j = 0; j <= 144; ++j) {
    const V3 w = toWorld(SurfacePoint(1.0, 2 * M_PI * j / 144, height, true));
    if (j == 0) cairo_move_to(cr, ScreenX(w), ScreenY(w)); else cairo_line_to(cr, ScreenX(w), ScreenY(w));
  }
  cairo_close_path(cr);
}

auto BowlToWorld() {
  return [](Local l) { return V3{l.x, l.d, -l.h}; };
}
auto LidToWorld(double theta) {
  return [theta](Local l) {
    return V3{l.x, l.d * std::cos(theta) - l.h * std::sin(theta), l.d * std::sin(theta) + l.h * std::cos(theta)};
  };
}

double LidAngle(double open) { return -0.03 + (kOpenAngle + 0.03) * Ease(std::clamp(open, 0.0, 1.0)); }

void DrawBowl(cairo_t* cr, const Palette& p, double open) {
  std::vector<Quad> quads;
  // Under the closed lid the inside lies in shade, the back more than the front.
  auto dim = [open](double t, double a) {
    const double back = 0.5 + 0.5 * std::cos(a) * t;
    return 1.0 - (1.0 - Ease(open)) * 0.45 - 0.25 * back * (1.0 - open);
  };
  SurfaceQuads(kBowlDepth, true, -1.0, p, BowlToWorld(), dim, &quads);
  // The lip first: the facets then hide its inner half and its hidden parts.
  OutlinePath(cr, kBowlDepth, BowlToWorld());
  cairo_set_line_width(cr, 4.0);
  SetColor(cr, p.shellDark, 0.9);
  cairo_stroke(cr);
  FillQuads(cr, quads);
}

void DrawLid(cairo_t* cr, const Palette& p, double open) {
  const double theta = LidAngle(open);
  std::vector<Quad> quads;
  SurfaceQuads(kDomeHeight, true, -1.0, p, LidToWorld(theta), [](double, double) { return 1.0; }, &quads);
  OutlinePath(cr, kDomeHeight, LidToWorld(theta));
  cairo_set_line_width(cr, 4.0);
  SetColor(cr, Darken(p.shellDark, 0.2), 0.9);
  cairo_stroke(cr);
  FillQuads(cr, quads);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(g, 0.0, 0xFFFFFFFF, alpha);
  AddStop(g, 1.0, 0xFFFFFFFF, 0.0);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawGlowingPearl(cairo_t* cr, double open) {
  const V3 at{10.0, 66.0, -22.0};
  const double cx = ScreenX(at), cy = ScreenY(at), r = 23.0;
  const double glow = Ease(std::clamp(open, 0.0, 1.0));
  // Its shadow in the nacre.
  cairo_save(cr);
  cairo_translate(cr, cx + 4, cy + r * 0.8);
  cairo_scale(cr, r * 1.1, r * 0.32);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, 0xFF2A1838, 0.35);
  cairo_fill(cr);
  if (glow > 0.05) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r * 4.2);
    AddStop(halo, 0.0, 0xFFFFF8E6, 0.8 * glow);
    AddStop(halo, 0.3, 0xFFCFF6F2, 0.4 * glow);
    AddStop(halo, 1.0, 0xFFCFF6F2, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r * 4.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  DrawPearl(cr, cx, cy, r, 0xFFFDF6EE);
  if (glow > 0.5) {
    const double k = (glow - 0.5) * 2.0;
    Sparkle(cr, cx - r * 0.4, cy - r * 0.45, r * (0.5 + 0.9 * k), 0.95 * k);
    Sparkle(cr, cx + r * 1.6, cy - r * 1.3, r * 0.45 * k, 0.7 * k);
    Sparkle(cr, cx - r * 1.9, cy - r * 0.6, r * 0.35 * k, 0.6 * k);
  }
}

// One frame of an opening oyster, open 0..1, the row point at (cx, cy), s
// pixels per shell unit. The bowl and pearl are left out for a lid-only strip.
void DrawOysterFrame(cairo_t* cr, double cx, double cy, double s, double open, const Palette& p, bool bowl,
                     bool pearl) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  if (bowl) DrawBowl(cr, p, open);
  if (pearl) DrawGlowingPearl(cr, open);
  DrawLid(cr, p, open);
  cairo_restore(cr);
}

// The soft shadow of the oyster on the sand.
void DrawOysterShadow(cairo_t* cr, double cx, double cy, double s) {
  FillSoftEllipse(cr, cx + 4 * s, cy + 50 * s, 136 * s, 22 * s, 0,
                  {{0.0, palette::kAbyss, 0.7}, {0.55, palette::kAbyss, 0.4}, {1.0, palette::kAbyss, 0.0}});
}

// A soft pool of light on the sand under a memory oyster.
void DrawHalo(cairo_t* cr, int w, int h) {
  FillSoftEllipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0,
                  {{0.0, 0xFFF4FFFF, 0.95}, {0.35, 0xFF9FE8F0, 0.6}, {0.75, 0xFF3FB6D0, 0.2}, {1.0, 0xFF3FB6D0, 0.0}});
}

int Arg(const RecipeLine& r, size_t i) { return i < r.args.size() ? std::atoi(r.args[i].c_str()) : 0; }

}  // namespace

bool PaintOysterRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                       std::string* error, bool* handled) {
  const std::string& v = r.verb;
  *handled = v == "oyster_base" || v == "oyster_vaf" || v == "oystermini_shell" || v == "oystermini_ani" ||
             v == "oystermini_halo";
  if (!*handled) return true;
  const Palette& p = v == "oyster_base" || v == "oyster_vaf" ? kBigShell : kMiniShell;
  // oyster_vaf VAF-FILE PAGE-PREFIX FRAMES W H  hotx= hoty= fps= columns=
  // oystermini_ani FILE FRAMES W H  hotx= hoty=
  // the others: FILE W H  hotx= hoty=
  const bool strip = v == "oyster_vaf" || v == "oystermini_ani";
  const size_t first = v == "oyster_vaf" ? 2 : 1;
  const int frames = strip ? Arg(r, first) : 1;
  const int w = Arg(r, strip ? first + 1 : 1), h = Arg(r, strip ? first + 2 : 2);
  if (r.args.size() < (v == "oyster_vaf" ? 5u : strip ? 4u : 3u) || w <= 0 || h <= 0 || w > 1024 || h > 1024 ||
      frames < 1 || frames > 32) {
    *error = r.Where() + ": bad size or frame count";
    return false;
  }
  const double hx = r.Num("hotx", w / 2.0), hy = r.Num("hoty", h / 2.0);
  const double s = r.Num("scale", 1.0);
  if (v == "oyster_base" || v == "oystermini_shell") {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    if (v == "oyster_base") {
      DrawOysterShadow(cr, hx, hy, s);
    } else {
      cairo_translate(cr, hx, hy);
      cairo_scale(cr, s, s);
      DrawBowl(cr, p, 1.0);
    }
    cairo_destroy(cr);
    return SavePng(surface, outRoot, r.args[0], written, error);
  }
  if (v == "oystermini_halo") {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    DrawHalo(cr, w, h);
    cairo_destroy(cr);
    return SavePng(surface, outRoot, r.args[0], written, error);
  }
  const bool pearl = v == "oyster_vaf";
  const int columns = v == "oyster_vaf" ? std::clamp(static_cast<int>(r.Num("columns", 4)), 1, frames) : frames;
  const int rows = (frames + columns - 1) / columns;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * columns, h * rows);
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < frames; ++f) {
    const double open = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0.0;
    cairo_save(cr);
    cairo_rectangle(cr, (f % columns) * w, (f / columns) * h, w, h);
    cairo_clip(cr);
    DrawOysterFrame(cr, (f % columns) * w + hx, (f / columns) * h + hy, s, open, p, pearl, pearl);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  if (v == "oystermini_ani") return SavePng(surface, outRoot, r.args[0], written, error);
  return SaveAnimationSheet(surface,
                            {r.args[0], r.args[1], frames, columns, w, h, static_cast<int>(hx), static_cast<int>(hy),
                             r.Num("fps", 20)},
                            outRoot, written, error);
}

}  // namespace datagen
