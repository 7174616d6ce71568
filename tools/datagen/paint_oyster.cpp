#include "tools/datagen/paint_oyster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/datagen/file_util.h"
#include "tools/datagen/image_recipes.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Oyster geometry in shell units: the rim of the lower bowl is an ellipse of
// half width 136 around the row point (0, 0); the lid turns about a hinge
// line at y = -28 and reaches 130 units from it.
constexpr double kHalfWidth = 140.0;
constexpr double kHingeY = -28.0;
constexpr double kLidReach = 130.0;
constexpr double kDepthSquash = 0.48;  // forward on the floor shows as this much downward
constexpr double kOpenAngle = 1.62;    // radians, the lid fully open

struct Palette {
  unsigned shell;      // outer shell
  unsigned shellDark;  // ribs and lip
  unsigned nacre;      // inner face
  unsigned nacreTint;  // iridescent tint of the inner face
};

constexpr Palette kBigShell{0xFF6E5A7E, 0xFF3B2B4E, 0xFFF4EEF2, 0xFFB9E4E6};
constexpr Palette kMiniShell{0xFF4F7FA0, 0xFF24445E, 0xFFF6EFEA, 0xFFF3C6CF};

double Ch(unsigned argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; }

void Stop(cairo_pattern_t* p, double at, unsigned argb, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, at, Ch(argb, 16), Ch(argb, 8), Ch(argb, 0), Ch(argb, 24) * alpha);
}

double Ease(double t) { return t * t * (3.0 - 2.0 * t); }

// The lower bowl seen from outside: a scalloped half dish under the rim.
void BowlPath(cairo_t* cr) {
  cairo_new_path(cr);
  const int n = 96;
  for (int i = 0; i <= n; ++i) {
    const double a = M_PI * i / n;  // 0 right, pi left, through the bottom
    const double scallop = 1.0 + 0.035 * std::fabs(std::sin(11.0 * a));
    const double x = kHalfWidth * std::cos(a) * (1.0 + 0.01 * scallop);
    const double y = 6.0 + 56.0 * std::sin(a) * scallop;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  // Back over the top: the rim's far edge.
  cairo_curve_to(cr, -kHalfWidth, -30.0, kHalfWidth, -30.0, kHalfWidth, 6.0);
  cairo_close_path(cr);
}

void DrawBowl(cairo_t* cr, const Palette& p) {
  BowlPath(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -30, 0, 64);
  Stop(g, 0.0, Lighten(p.shell, 0.35));
  Stop(g, 0.45, p.shell);
  Stop(g, 1.0, Darken(p.shellDark, 0.35));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // Ribs fanning from the hinge, clipped to the dish.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  for (int i = -9; i <= 9; ++i) {
    const double a = i / 9.0;
    cairo_move_to(cr, a * 40.0, -34.0);
    cairo_curve_to(cr, a * 110.0, 0.0, a * 140.0, 30.0, a * 130.0, 70.0);
  }
  cairo_set_line_width(cr, 5.0);
  SetColor(cr, p.shellDark, 0.45);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, Lighten(p.shell, 0.6), 0.35);
  cairo_stroke(cr);
  // Light from above, shade below.
  cairo_pattern_t* light = cairo_pattern_create_radial(-40, -40, 10, -20, 0, 170);
  Stop(light, 0.0, 0xFFFFFFFF, 0.35);
  Stop(light, 1.0, 0xFFFFFFFF, 0.0);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_restore(cr);
  BowlPath(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Darken(p.shellDark, 0.3), 0.9);
  cairo_stroke(cr);
}

void RimPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_scale(cr, 136.0, 30.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// The inside of the lower bowl, pearly, darker toward the hinge.
void DrawInterior(cairo_t* cr, const Palette& p, double open) {
  RimPath(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(-30, 6, 5, 0, 0, 140);
  Stop(g, 0.0, 0xFFFFFFFF);
  Stop(g, 0.35, p.nacre);
  Stop(g, 0.7, p.nacreTint);
  Stop(g, 1.0, Darken(p.nacreTint, 0.3));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // The lid's shadow on the far side fades as it opens.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_pattern_t* s = cairo_pattern_create_linear(0, -30, 0, 20);
  Stop(s, 0.0, palette::kInk, 0.75 - 0.45 * open);
  Stop(s, 1.0, palette::kInk, 0.0);
  cairo_set_source(cr, s);
  cairo_paint(cr);
  cairo_pattern_destroy(s);
  cairo_restore(cr);
  cairo_set_line_width(cr, 4.0);
  SetColor(cr, p.shellDark, 0.9);
  cairo_stroke(cr);
  RimPath(cr);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, 0xFFFFFFFF, 0.5);
  cairo_stroke(cr);
}

void DrawGlowingPearl(cairo_t* cr, double cx, double cy, double r, double glow) {
  if (glow > 0.0) {
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r * 3.6);
    Stop(halo, 0.0, 0xFFFFF6DA, 0.85 * glow);
    Stop(halo, 0.35, 0xFFBFF3F0, 0.35 * glow);
    Stop(halo, 1.0, 0xFFBFF3F0, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r * 3.6, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Its shadow in the nacre, then the pearl.
  cairo_save(cr);
  cairo_translate(cr, cx + r * 0.15, cy + r * 0.75);
  cairo_scale(cr, r * 1.05, r * 0.35);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, palette::kInk, 0.35);
  cairo_fill(cr);
  DrawPearl(cr, cx, cy, r, 0xFFFBF3EA);
  if (glow > 0.0) {
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 4; ++i) {
      const double a = M_PI / 4 + i * M_PI / 2;
      cairo_move_to(cr, cx + std::cos(a) * r * 1.1, cy + std::sin(a) * r * 1.1);
      cairo_line_to(cr, cx + std::cos(a) * r * (1.1 + 0.9 * glow), cy + std::sin(a) * r * (1.1 + 0.9 * glow));
    }
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.45);
    SetColor(cr, 0xFFFFFFFF, 0.6 * glow);
    cairo_stroke(cr);
  }
}

// A point of the lid at distance d from the hinge and side angle phi (0 the
// middle), the lid turned up by theta.
void LidPoint(double d, double phi, double theta, double* x, double* y) {
  const double t = d / kLidReach;
  const double bulge = 34.0 * 4.0 * t * (1.0 - t) * std::cos(phi);
  const double forward = d * std::cos(theta) - bulge * std::sin(theta);
  const double up = d * std::sin(theta) + bulge * std::cos(theta);
  *x = std::sin(phi) * (44.0 + 96.0 * std::pow(std::max(t, 0.0), 0.55));
  *y = kHingeY + forward * kDepthSquash - up;
}

void LidPath(cairo_t* cr, double theta) {
  cairo_new_path(cr);
  const int n = 120;
  for (int i = 0; i <= n; ++i) {
    const double phi = -M_PI / 2 + M_PI * i / n;
    const double scallop = 1.0 - 0.05 * std::fabs(std::sin(9.0 * phi));
    const double d = kLidReach * scallop * (0.32 + 0.68 * std::pow(std::cos(phi), 0.45));
    double x, y;
    LidPoint(d, phi, theta, &x, &y);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  // The hinge ears.
  double x, y;
  LidPoint(0.0, M_PI / 2, theta, &x, &y);
  cairo_line_to(cr, x, y);
  LidPoint(0.0, -M_PI / 2, theta, &x, &y);
  cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

void DrawLid(cairo_t* cr, const Palette& p, double theta) {
  double fx, fy;
  LidPoint(kLidReach, 0.0, theta, &fx, &fy);
  const bool inside = fy < kHingeY - 4.0;  // the front edge has risen above the hinge
  LidPath(cr, theta);
  if (inside) {
    cairo_pattern_t* g = cairo_pattern_create_radial(-30, fy * 0.6 + kHingeY * 0.4, 8, 0, kHingeY, 170);
    Stop(g, 0.0, 0xFFFFFFFF);
    Stop(g, 0.4, p.nacre);
    Stop(g, 0.75, p.nacreTint);
    Stop(g, 1.0, Darken(p.nacreTint, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
  } else {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, fy - 60, 0, fy + 10);
    Stop(g, 0.0, Lighten(p.shell, 0.45));
    Stop(g, 0.6, p.shell);
    Stop(g, 1.0, Darken(p.shellDark, 0.2));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
  }
  // Growth ridges and ribs, faint inside, strong outside.
  cairo_save(cr);
  cairo_clip(cr);
  for (int ring = 1; ring <= 5; ++ring) {
    cairo_new_path(cr);
    const double d = kLidReach * ring / 5.5;
    for (int i = 0; i <= 60; ++i) {
      const double phi = -M_PI / 2 + M_PI * i / 60;
      double x, y;
      LidPoint(d * (0.4 + 0.6 * std::pow(std::cos(phi), 0.45)), phi, theta, &x, &y);
      if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, inside ? 1.2 : 2.4);
    SetColor(cr, inside ? p.nacreTint : p.shellDark, inside ? 0.5 : 0.5);
    cairo_stroke(cr);
  }
  for (int i = -8; i <= 8; ++i) {
    const double phi = i * M_PI / 18;
    double x0, y0, x1, y1;
    LidPoint(6.0, phi, theta, &x0, &y0);
    LidPoint(kLidReach, phi, theta, &x1, &y1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  cairo_set_line_width(cr, inside ? 1.0 : 4.0);
  SetColor(cr, inside ? 0xFFFFFFFF : p.shellDark, inside ? 0.35 : 0.4);
  cairo_stroke(cr);
  // Light from above on the upper part.
  cairo_pattern_t* light = cairo_pattern_create_linear(0, fy - 80, 0, kHingeY + 40);
  Stop(light, 0.0, 0xFFFFFFFF, inside ? 0.25 : 0.3);
  Stop(light, 1.0, 0xFFFFFFFF, 0.0);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_restore(cr);
  // The lid's thick lip.
  LidPath(cr, theta);
  cairo_set_line_width(cr, inside ? 5.0 : 3.0);
  SetColor(cr, inside ? p.shell : Darken(p.shellDark, 0.3), 0.95);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, Lighten(p.shell, 0.7), 0.5);
  cairo_stroke(cr);
}

// One frame of an opening oyster, open 0..1, the row point at (cx, cy), s
// pixels per shell unit.
void DrawOysterFrame(cairo_t* cr, double cx, double cy, double s, double open, const Palette& p, bool pearl) {
  const double e = Ease(std::clamp(open, 0.0, 1.0));
  const double theta = -0.08 + (kOpenAngle + 0.08) * e;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  DrawInterior(cr, p, e);
  if (pearl) DrawGlowingPearl(cr, 6.0, 2.0, 22.0, e);
  DrawLid(cr, p, theta);
  cairo_restore(cr);
}

// The resting picture beneath the frames: the outside of the lower bowl and
// its shadow on the sand.
void DrawOysterBase(cairo_t* cr, double cx, double cy, double s, const Palette& p) {
  cairo_save(cr);
  cairo_translate(cr, cx + 8 * s, cy + 52 * s);
  cairo_scale(cr, 152 * s, 18 * s);
  cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  Stop(sh, 0.0, palette::kAbyss, 0.65);
  Stop(sh, 0.6, palette::kAbyss, 0.35);
  Stop(sh, 1.0, palette::kAbyss, 0.0);
  cairo_set_source(cr, sh);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(sh);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  DrawBowl(cr, p);
  cairo_restore(cr);
}

// A soft pool of light on the sand under a memory oyster.
void DrawHalo(cairo_t* cr, int w, int h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  Stop(g, 0.0, 0xFFF4FFFF, 0.95);
  Stop(g, 0.35, 0xFF9FE8F0, 0.6);
  Stop(g, 0.75, 0xFF3FB6D0, 0.2);
  Stop(g, 1.0, 0xFF3FB6D0, 0.0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

int Arg(const RecipeLine& r, size_t i) { return i < r.args.size() ? std::atoi(r.args[i].c_str()) : 0; }

bool Finish(cairo_surface_t* surface, const std::string& outRoot, const std::string& file,
            std::vector<std::string>* written, std::string* error) {
  const bool ok = WritePng(JoinPath(outRoot, file), surface, error);
  cairo_surface_destroy(surface);
  if (ok) written->push_back(file);
  return ok;
}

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
    DrawOysterBase(cr, hx, hy, s, p);
    cairo_destroy(cr);
    return Finish(surface, outRoot, r.args[0], written, error);
  }
  if (v == "oystermini_halo") {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    DrawHalo(cr, w, h);
    cairo_destroy(cr);
    return Finish(surface, outRoot, r.args[0], written, error);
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
    DrawOysterFrame(cr, (f % columns) * w + hx, (f / columns) * h + hy, s, open, p, pearl);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  if (v == "oystermini_ani") return Finish(surface, outRoot, r.args[0], written, error);
  // The page, then the VAF text naming it (the engine adds "0.png").
  const std::string& prefix = r.args[1];
  std::string page = prefix + "0.png";
  std::string pagePath = "image/" + page;
  for (char& c : pagePath)
    if (c == '\\') c = '/';
  if (!Finish(surface, outRoot, pagePath, written, error)) return false;
  char line[160];
  std::snprintf(line, sizeof line, "ANIMATION {\n  TEXTURE = \"%s\"\n  HOTSPOT = %d, %d\n", prefix.c_str(),
                static_cast<int>(hx), static_cast<int>(hy));
  std::string text = line;
  std::snprintf(line, sizeof line, "  FRAMES = %d  FPS = %g  MODE = LOOP\n", frames, r.Num("fps", 20));
  text += line;
  for (int f = 0; f < frames; ++f) {
    std::snprintf(line, sizeof line, "  RECT = 0, 0, 0, %d, %d, %d, %d\n", (f % columns) * w, (f / columns) * h, w, h);
    text += line;
  }
  text += "}\n";
  if (!WriteWholeFile(JoinPath(outRoot, r.args[0]), text.data(), text.size())) {
    *error = "cannot write " + r.args[0];
    return false;
  }
  written->push_back(r.args[0]);
  return true;
}

}  // namespace datagen
