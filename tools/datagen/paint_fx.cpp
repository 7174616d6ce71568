/*
 * Paints the sprites and light effects that a recipe line asks for. DrawFxRecipe reads the kind,
 * frame count and seed, divides the image into equal cells side by side, and passes the work to
 * one painter. The caustic and sun ray painters write pixels straight into the surface's memory,
 * while the others draw through cairo, either inside a translated and clipped cell or, for the
 * single pictures, over the whole image. Animated painters derive their motion from the frame
 * number alone, so a cell depends on nothing drawn in an earlier one.
 */
#include "tools/datagen/paint_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/paint.h"

namespace datagen {

namespace {

// Eases from 0 at e0 to 1 at e1 with zero slope at both ends. The two must differ, since their
// difference is the divisor. Smooth(0, 0.06, 0.03) has t = 0.5 and returns 0.5.
double Smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Writes one straight-alpha pixel into a premultiplied ARGB32 surface.
void PutPixel(unsigned char* data, int stride, int x, int y, double r, double g, double b, double a) {
  // Colours are expected in 0 to 1; above that the product could exceed alpha, which premultiplied
  // storage does not allow. Half-bright red at half alpha is stored as 0.25 * 255 = 63.75, rounded
  // to 64. The old pixel is replaced, not blended.
  a = std::clamp(a, 0.0, 1.0);
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  uint32_t px = byte(a) << 24 | byte(r * a) << 16 | byte(g * a) << 8 | byte(b * a);
  *reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4) = px;
}

// A four-pointed glint.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  FillGlowDisc(cr, 0, 0, r * 0.6, {{0, 0xFFFFFFFF, 0.8 * alpha}, {1, 0xFFFFF4C8, 0}});
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, std::cos(a + 0.18) * r * 0.18, std::sin(a + 0.18) * r * 0.18);
    cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    cairo_line_to(cr, std::cos(a - 0.18) * r * 0.18, std::sin(a - 0.18) * r * 0.18);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- caustic: a looping network of light lines, tileable across ----------

void DrawCaustic(cairo_surface_t* s, int cw, int h, int frames, unsigned seed) {
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
  // otherwise pending drawing or cached copies may disagree with the memory.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  struct Cell {
    // A centre circles its home point x, y at radius r. phase is where on the circle it starts and
    // speed, +1 or -1, its direction; a whole number brings it back to its start after one loop.
    double x, y, r, phase, speed;
  };
  // Two layers: broad cells and a finer, fainter net.
  auto makeCells = [&](int n, double radius, unsigned salt) {
    Rng rng(seed * 31 + salt);
    std::vector<Cell> cells;
    for (int i = 0; i < n; ++i)
      cells.push_back({rng.Range(0, cw), rng.Range(0, h), rng.Range(0.4, 1.0) * radius, rng.Range(0, 2 * M_PI),
                       rng.Range(0, 1) < 0.5 ? 1.0 : -1.0});
    return cells;
  };
  const std::vector<Cell> cells = makeCells(13, 8.0, 1);
  for (int f = 0; f < frames; ++f) {
    // t stops one step short of a full circle. With 8 frames the last is at 315 degrees and the
    // next step is frame 0 again, so the loop holds no repeated frame.
    double t = 2 * M_PI * f / frames;
    // Distance between the nearest two cell centres: small along the edges.
    auto edge = [&](double px, double py) {
      double d1 = 1e9, d2 = 1e9;
      for (const Cell& c : cells) {
        double cx = c.x + std::cos(t * c.speed + c.phase) * c.r;
        double cy = c.y + std::sin(t * c.speed + c.phase) * c.r;
        // Distances wrap around both tile edges, so a cell near the right border also acts at the
        // left one. With cw = 64, a point at 62 and a centre at 2 differ by 60, and min(60, 4)
        // makes that 4. The fmod folds in points and centres that have moved off the tile.
        double dx = std::fmod(std::fabs(px - cx), cw), dy = std::fmod(std::fabs(py - cy), h);
        dx = std::min(dx, cw - dx);
        dy = std::min(dy, h - dy);
        double d = std::sqrt(dx * dx + dy * dy);
        if (d < d1) {
          d2 = d1;
          d1 = d;
        } else if (d < d2) {
          d2 = d;
        }
      }
      return d2 - d1;
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < cw; ++x) {
        // A gentle warp bends the straight cell edges into light threads;
        // every term repeats across the tile and over the loop.
        double wx = x + 0.5 + 4.0 * std::sin(2 * M_PI * 2 * (y + 0.5) / h + t);
        double wy = y + 0.5 + 3.0 * std::sin(2 * M_PI * 3 * (x + 0.5) / cw - t);
        double e = edge(wx, wy);
        // A narrow bright core plus a wide faint halo: e = 0 gives 1.07, e = 2 about 0.52 and e =
        // 10 about 0.03. The variation below scales this by 0.3 to 1, and the min caps what still
        // exceeds 1.
        double line = std::exp(-e * e / 4.0) * 0.85 + std::exp(-e * e / 50.0) * 0.22;
        double vary = 0.65 + 0.35 * std::sin(2 * M_PI * 2 * x / cw + 2 * M_PI * y / h + t) *
                                 std::cos(2 * M_PI * x / cw - t);
        double v = std::min(1.0, line * vary);
        PutPixel(data, stride, f * cw + x, y, 0.88 + 0.12 * v, 0.98, 1.0, v);
      }
    }
    // The band's lower half is this picture turned by half a turn, meeting it
    // along the bottom row: there column u meets column 1 - u. Bottom rows
    // blended toward their own mirror image hide that seam.
    const int blendRows = std::min(16, h);
    for (int y = h - blendRows; y < h; ++y) {
      // k grows with the square of the row. With 16 blend rows it starts near 0.002 and ends at
      // exactly 0.5, where both pixels become their average and the bottom row is its own mirror
      // image.
      double k = std::pow((y - (h - blendRows) + 1.0) / blendRows, 2.0) * 0.5;
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride) + f * cw;
      // Half the width is enough, because each step settles x and its mirror cw - 1 - x together;
      // both are read before either is written. In an odd width the middle column mirrors itself
      // and stays as it is.
      for (int x = 0; x < cw / 2; ++x) {
        uint32_t a = row[x], b = row[cw - 1 - x], na = 0, nb = 0;
        for (int sh = 0; sh < 32; sh += 8) {
          double ca = (a >> sh) & 0xFF, cb = (b >> sh) & 0xFF;
          na |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * k)) << sh;
          nb |= static_cast<uint32_t>(std::lround(cb + (ca - cb) * k)) << sh;
        }
        row[x] = na;
        row[cw - 1 - x] = nb;
      }
    }
  }
  cairo_surface_mark_dirty(s);
}

// ---- sun ray: a long soft beam from its top centre -------------------------

void DrawSunRay(cairo_surface_t* s, int w, int h) {
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // The added half samples each row at its centre. The beam widens from 0.06 to 0.46 of w on
    // each side of the middle, while along fades it in over the top 6% and out toward the bottom.
    double v = (y + 0.5) / h;
    double half = (0.12 + 0.80 * v) * w * 0.5;
    double along = Smooth(0.0, 0.06, v) * std::pow(1.0 - v, 1.4);
    for (int x = 0; x < w; ++x) {
      // a measures the distance from the axis in half widths, so the profile spreads with the
      // beam. At a = 1 the falloff is down to about 0.11, which leaves no hard edge.
      double a = (x + 0.5 - w * 0.5) / half;
      double across = std::exp(-a * a * 2.2);
      // Faint streaks inside the beam.
      double streak = 0.82 + 0.18 * std::cos(a * 7.0 + v * 3.0);
      double i = across * along * streak;
      PutPixel(data, stride, x, y, 1.0, 0.98, 0.88 + 0.1 * v, i);
    }
  }
  cairo_surface_mark_dirty(s);
}

// ---- jellyfish -------------------------------------------------------------

void BellPath(cairo_t* cr, double cx, double top, double bw, double bh, double scallop) {
  // Appends to the current path, which must be empty if only the bell is to be filled. The dome
  // ends at the right rim point, so the scallops run back to the left, where the outline closes.
  double l = cx - bw / 2, r = cx + bw / 2, rim = top + bh;
  cairo_move_to(cr, l, rim);
  cairo_curve_to(cr, l - bw * 0.02, top + bh * 0.25, cx - bw * 0.32, top, cx, top);
  cairo_curve_to(cr, cx + bw * 0.32, top, r + bw * 0.02, top + bh * 0.25, r, rim);
  // Scalloped rim, right to left.
  const int n = 8;
  for (int i = n; i > 0; --i) {
    double x0 = l + bw * i / n, x1 = l + bw * (i - 1) / n;
    cairo_curve_to(cr, x0 - bw / n * 0.2, rim + scallop, x1 + bw / n * 0.2, rim + scallop, x1, rim);
  }
  cairo_close_path(cr);
}

// Paints the halo, tentacles and arms before the translucent bell, so the bell covers the tops of
// the limbs. The pulse and the sway each complete one cycle over the strip.
void DrawJellyfish(cairo_t* cr, int cw, int h, int f, int frames) {
  double ph = 2 * M_PI * f / frames;
  double pulse = std::sin(ph);
  double cx = cw / 2.0;
  // The bell widens as it flattens. At full pulse it is about 0.719 of cw wide and 0.306 of h
  // high; the crown drops by 60% of the lost height and the rim rises by the other 40%, so the
  // bell squeezes roughly in place.
  double bw = cw * 0.66 * (1 + 0.09 * pulse), bh = h * 0.34 * (1 - 0.10 * pulse);
  double top = h * 0.07 + (h * 0.34 - bh) * 0.6;
  double rim = top + bh;
  // Halo of soft light around the bell.
  PaintRadial(cr, cx, top + bh * 0.55, bw * 0.2, cx, top + bh * 0.55, bw * 0.75,
              {{0, 0xFFFFB8DA, 0.28}, {1, 0xFFFFB8DA, 0}});

  // Trailing tentacles from the rim: thin, each waving a little behind the last.
  const int tentacles = 9;
  for (int i = 0; i < tentacles; ++i) {
    double sx = cx - bw * 0.45 + bw * 0.9 * i / (tentacles - 1);
    double len = h * (0.46 + 0.08 * std::sin(i * 2.1));
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, rim, 0, rim + len);
    AddStop(fade, 0, 0xFFFF9CC8, 0.75);
    AddStop(fade, 1, 0xFFFFC8E0, 0.0);
    cairo_set_source(cr, fade);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, sx, rim);
    for (int k = 1; k <= 24; ++k) {
      double s = k / 24.0;
      // Subtracting ph makes the wave travel down the tentacle, and i * 0.7 sets neighbours apart.
      // The swing grows from about 2 pixels near the rim to 9 at the tip. ph enters with factor 1,
      // so the motion closes after one loop.
      double sway = std::sin(2 * M_PI * (s * 1.3) - ph + i * 0.7) * (2.0 + 7.0 * s);
      cairo_line_to(cr, sx + sway + (sx - cx) * s * 0.25, rim + len * s);
    }
    cairo_stroke(cr);
    cairo_pattern_destroy(fade);
  }
  // Frilly oral arms under the middle.
  for (int i = 0; i < 3; ++i) {
    double sx = cx + (i - 1) * bw * 0.13;
    double len = h * 0.40;
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, rim - 4, 0, rim + len);
    AddStop(fade, 0, 0xFFFFD4E8, 0.8);
    AddStop(fade, 1, 0xFFFF8EC0, 0.0);
    cairo_set_source(cr, fade);
    cairo_move_to(cr, sx - 3, rim - 4);
    std::vector<std::pair<double, double>> right;
    // The left edge goes into the path at once while the right points are stored. Adding them in
    // reverse afterwards gives one closed ribbon whose sides do not cross.
    for (int k = 0; k <= 20; ++k) {
      double s = k / 20.0;
      double sway = std::sin(2 * M_PI * s - ph * 1.0 + i * 1.9) * (1.5 + 5 * s);
      double frill = 2.6 * (1 - s) + 1.2 * std::fabs(std::sin(s * 18 + i));
      cairo_line_to(cr, sx + sway - frill, rim - 4 + (len + 4) * s);
      right.push_back({sx + sway + frill, rim - 4 + (len + 4) * s});
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->first, it->second);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }

  // The bell: translucent pink, brighter at the crown, deeper at the rim.
  BellPath(cr, cx, top, bw, bh, bh * 0.10);
  FillRadial(cr, cx - bw * 0.12, top + bh * 0.25, bw * 0.05, cx, top + bh * 0.6, bw * 0.62,
             {{0, 0xFFFFE6F2, 0.80},
              {0.45, 0xFFFFA6CF, 0.62},
              {0.85, 0xFFEF6FA8, 0.72},
              {1, 0xFFD94F8E, 0.85}}, KeepPath::Yes);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, 0xFFFFD0E6, 0.85);
  cairo_stroke(cr);
  // Inner rim, a lighter band just above the scallops.
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, 0xFFFFE2F0, 0.45);
  cairo_move_to(cr, cx - bw * 0.46, rim - bh * 0.12);
  cairo_curve_to(cr, cx - bw * 0.2, rim - bh * 0.02, cx + bw * 0.2, rim - bh * 0.02, cx + bw * 0.46, rim - bh * 0.12);
  cairo_stroke(cr);
  // Four rosy rings seen through the bell, set as a clover seen from aside.
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2 + M_PI / 4 + ph * 0.05;
    double gx = cx + std::cos(a) * bw * 0.14, gy = top + bh * 0.56 + std::sin(a) * bh * 0.10;
    // The scale applies only while the arc is built. Restoring before the stroke keeps the line an
    // even 1.6 pixels wide, and the path survives because cairo_save does not cover it.
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_scale(cr, bw * 0.075, bh * 0.10);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, 0xFFE0609A, 0.32);
    cairo_stroke(cr);
  }
  // Glossy highlight on the crown.
  FillSoftEllipse(cr, cx - bw * 0.2, top + bh * 0.28, bw * 0.16, bh * 0.12, -0.5,
                  {{0, 0xFFFFFFFF, 0.85}, {1, 0xFFFFFFFF, 0}});
}

// ---- coin: tumbling; frames 19 and 20 are seen nearly flat -----------------

void Star(cairo_t* cr, double r, double inner) {
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = i % 2 ? r * inner : r;
    if (i == 0)
      cairo_move_to(cr, std::cos(a) * rr, std::sin(a) * rr);
    else
      cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
  }
  cairo_close_path(cr);
}

void DrawCoin(cairo_t* cr, int cw, int h, int f, int frames) {
  // The game draws the coin turned a quarter turn clockwise; draw it in the
  // screen's frame by turning back first.
  cairo_translate(cr, cw / 2.0, h / 2.0);
  cairo_rotate(cr, -M_PI / 2);
  // The strip covers half a turn, since the disc and its rim look the same after that. Frame 19 is
  // the anchor, with a cosine of 0.42. With 36 frames a step is 5 degrees, so frame 24 stands near
  // 90.2 degrees, almost edge-on.
  double step = M_PI / frames;
  double theta = std::acos(0.42) + (f - 19) * step;
  double c = std::cos(theta), sn = std::sin(theta);
  // The floor of 0.08 keeps an edge-on coin visible as a thin ellipse; a scale of 0 would put the
  // cairo context into an error state.
  double squash = std::max(0.08, std::fabs(c));
  double R = std::min(cw, h) * 0.40;
  double thick = R * 0.22 * std::fabs(sn);
  double edgeDir = c * sn >= 0 ? 1.0 : -1.0;  // which side the rim shows on
  // Rim (the coin's thickness).
  for (int k = 6; k >= 0; --k) {
    double off = edgeDir * thick * k / 6.0;
    cairo_save(cr);
    cairo_translate(cr, 0, off);
    cairo_scale(cr, R, R * squash);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, k == 6 ? 0xFF7A4A10 : 0xFFB07A22);
    cairo_fill(cr);
  }
  // Face.
  cairo_save(cr);
  // Until the restore one unit equals R, so radii and line widths are fractions of the coin and
  // flatten with it. The glint comes after the restore to keep its shape.
  cairo_scale(cr, R, R * squash);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  FillRadial(cr, -0.35, -0.45, 0.05, 0, 0, 1.05,
             {{0, 0xFFFFF6C0}, {0.4, 0xFFF7CF5A}, {0.85, 0xFFD9A032}, {1, 0xFFA8701A}});
  // Raised ring and a star in the middle.
  cairo_set_line_width(cr, 0.08);
  cairo_arc(cr, 0, 0, 0.78, 0, 2 * M_PI);
  SetColor(cr, 0xFFB07A22, 0.9);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.04);
  cairo_arc(cr, -0.02, -0.03, 0.74, M_PI * 0.9, M_PI * 1.8);
  SetColor(cr, 0xFFFFF2C0, 0.9);
  cairo_stroke(cr);
  Star(cr, 0.46, 0.45);
  FillLinear(cr, -0.4, -0.4, 0.4, 0.4, {{0, 0xFFFFF4C4}, {1, 0xFFD39A2C}}, KeepPath::Yes);
  cairo_set_line_width(cr, 0.05);
  SetColor(cr, 0xFF9A6414, 0.9);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_set_line_width(cr, 0.05);
  SetColor(cr, 0xFF7A4A10, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A glint that flashes as the face turns to the light.
  double glint = std::pow(std::max(0.0, c), 6.0);
  // The sixth power confines the flash to nearly face-on frames: c = 0.9 gives 0.53 and an alpha
  // of 0.67, while c = 0.42 gives less than 0.01. A negative c counts as 0 and leaves the base
  // alpha of 0.3.
  Sparkle(cr, -R * 0.38, -R * 0.38 * squash, R * 0.7, 0.3 + 0.7 * glint);
}

// ---- shell chip ------------------------------------------------------------

void DrawChip(cairo_t* cr, int cw, int h, int f, int frames) {
  double r = std::min(cw, h) * 0.42;
  DrawShell(cr, cw / 2.0, h * 0.47, r, 0xFFF49A7E, 0);
  // The glint crosses from 0.3 toward 0.7 of the width, dipping in the middle. Its alpha is 0.1 at
  // t = 0 and 1.0 at t = 0.5. A single frame has t = 0 and so shows the faint glint.
  double t = static_cast<double>(f) / frames;
  Sparkle(cr, cw * (0.3 + 0.4 * t), h * (0.30 + 0.25 * std::sin(t * M_PI)), r * 0.5,
          0.9 * std::sin(t * M_PI) + 0.1);
}

// ---- treasure chest: frame 0 open, frame 1 closed --------------------------

void WoodFill(cairo_t* cr, double x, double y, double w, double h, unsigned light, unsigned dark) {
  // Fills the path the caller has already built and keeps it for the outline stroke. The gradient
  // is vertical, so x and w have no effect.
  FillLinear(cr, 0, y, 0, y + h, {{0, light}, {1, dark}}, KeepPath::Yes);
  (void)x;
  (void)w;
}

void GoldBand(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, std::min(w, h) * 0.3);
  FillLinear(cr, x, y, x + w, y + h, {{0, 0xFFFFEBA0}, {0.45, 0xFFF2C057}, {1, 0xFFA86E18}}, KeepPath::Yes);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, 0xFF6E4410, 0.9);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
  SetColor(cr, 0xFF8A5A16);
  cairo_fill(cr);
  cairo_arc(cr, x - 0.6, y - 0.6, 1.0, 0, 2 * M_PI);
  SetColor(cr, 0xFFFFF4C8);
  cairo_fill(cr);
}

void DrawChest(cairo_t* cr, int cw, int h, bool open) {
  const double L = cw * 0.14, R = cw * 0.86, W = R - L;
  const double bodyTop = h * 0.50, bodyBottom = h * 0.875;
  // Contact shadow.
  FillSoftEllipse(cr, cw / 2.0, bodyBottom + 2, W * 0.58, 7, 0, {{0, 0xFF021020, 0.55}, {1, 0xFF021020, 0}});

  if (open) {
    // Glow rising out of the treasure.
    PaintRadial(cr, cw / 2.0, bodyTop, 4, cw / 2.0, bodyTop - h * 0.05, W * 0.62,
                {{0, 0xFFFFF7C8, 0.95}, {0.4, 0xFFFFD870, 0.45}, {1, 0xFFFFD870, 0}});
    // The lid thrown back: its dark inside above the box.
    double lt = h * 0.10;
    cairo_move_to(cr, L + 6, bodyTop - 2);
    cairo_line_to(cr, L - 2, lt + 14);
    cairo_curve_to(cr, L + W * 0.2, lt - 4, R - W * 0.2, lt - 4, R + 2, lt + 14);
    cairo_line_to(cr, R - 6, bodyTop - 2);
    cairo_close_path(cr);
    WoodFill(cr, L, lt, W, bodyTop - lt, 0xFF6B3E1A, 0xFF3A200C);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, 0xFF2A1606);
    cairo_stroke(cr);
    GoldBand(cr, L - 1, lt + 10, W + 2, 6);
    // Treasure heaped in the box: coins and pearls.
    Rng rng(77);
    cairo_save(cr);
    // The clip spans bodyTop - 24 to bodyTop + 6. The box front, painted later, covers the lower 6
    // pixels, so no gap opens between the heap and the rim.
    cairo_rectangle(cr, L + 3, bodyTop - 24, W - 6, 30);
    cairo_clip(cr);
    for (int i = 0; i < 34; ++i) {
      // The squared distance from the middle lowers items toward the sides and rounds the heap: a
      // quarter of W away adds 0.0625 * 30, about 1.9 pixels, and near the walls just under 7.5.
      double x = rng.Range(L + 8, R - 8), y = bodyTop - rng.Range(-4, 14) + std::pow(std::fabs(x - cw / 2.0) / W, 2) * 30;
      if (rng.Range(0, 1) < 0.75) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 7, 3.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillLinear(cr, x - 6, y - 3, x + 6, y + 3, {{0, 0xFFFFF2B0}, {1, 0xFFC88A24}}, KeepPath::Yes);
        cairo_set_line_width(cr, 0.8);
        SetColor(cr, 0xFF8A5A16, 0.9);
        cairo_stroke(cr);
      } else {
        DrawPearl(cr, x, y - 2, 4.5);
      }
    }
    cairo_restore(cr);
  }

  // The box.
  RoundedRect(cr, L, bodyTop, W, bodyBottom - bodyTop, 5);
  WoodFill(cr, L, bodyTop, W, bodyBottom - bodyTop, 0xFF9A6230, 0xFF5A3214);
  cairo_set_line_width(cr, 2);
  SetColor(cr, 0xFF2E1808);
  cairo_stroke(cr);
  // Planks.
  cairo_set_line_width(cr, 1.2);
  for (int i = 1; i < 3; ++i) {
    double y = bodyTop + (bodyBottom - bodyTop) * i / 3.0;
    cairo_move_to(cr, L + 2, y);
    cairo_line_to(cr, R - 2, y);
    SetColor(cr, 0xFF3A200C, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, L + 2, y + 1.3);
    cairo_line_to(cr, R - 2, y + 1.3);
    SetColor(cr, 0xFFC08A50, 0.35);
    cairo_stroke(cr);
  }
  if (!open) {
    // The closed, rounded lid.
    double lt = h * 0.24;
    cairo_move_to(cr, L, bodyTop + 2);
    cairo_line_to(cr, L, lt + 18);
    cairo_curve_to(cr, L + 4, lt - 2, R - 4, lt - 2, R, lt + 18);
    cairo_line_to(cr, R, bodyTop + 2);
    cairo_close_path(cr);
    WoodFill(cr, L, lt, W, bodyTop - lt, 0xFFB27440, 0xFF6E401C);
    cairo_set_line_width(cr, 2);
    SetColor(cr, 0xFF2E1808);
    cairo_stroke(cr);
    // Sheen across the lid.
    cairo_move_to(cr, L + 8, lt + 16);
    cairo_curve_to(cr, L + W * 0.3, lt + 4, R - W * 0.3, lt + 4, R - 8, lt + 16);
    cairo_set_line_width(cr, 3);
    SetColor(cr, 0xFFFFE2B0, 0.35);
    cairo_stroke(cr);
    GoldBand(cr, L - 2, bodyTop - 5, W + 4, 9);
  } else {
    GoldBand(cr, L - 2, bodyTop - 3, W + 4, 7);
  }
  // Upright bands with rivets.
  for (double bx : {L + W * 0.16, R - W * 0.16 - 10}) {
    // On the closed chest the bands also run up over the lid. The band along the bottom is painted
    // after them and covers their lower ends.
    double top = open ? bodyTop : h * 0.24 + 6;
    GoldBand(cr, bx, top, 10, bodyBottom - top);
    for (double y = top + 7; y < bodyBottom - 4; y += 14) Rivet(cr, bx + 5, y);
  }
  GoldBand(cr, L - 2, bodyBottom - 8, W + 4, 8);
  // Lock plate and keyhole.
  double lx = cw / 2.0, ly = bodyTop + (open ? 10 : 8);
  RoundedRect(cr, lx - 11, ly - 9, 22, 26, 5);
  FillLinear(cr, lx - 11, ly - 9, lx + 11, ly + 17, {{0, 0xFFFFF0B0}, {1, 0xFFB07A22}}, KeepPath::Yes);
  cairo_set_line_width(cr, 1.3);
  SetColor(cr, 0xFF6E4410);
  cairo_stroke(cr);
  cairo_arc(cr, lx, ly + 2, 3.2, 0, 2 * M_PI);
  cairo_move_to(cr, lx - 1.6, ly + 3);
  cairo_line_to(cr, lx - 2.6, ly + 11);
  cairo_line_to(cr, lx + 2.6, ly + 11);
  cairo_line_to(cr, lx + 1.6, ly + 3);
  SetColor(cr, 0xFF1E1006);
  cairo_fill(cr);
  if (open) Sparkle(cr, cw * 0.62, bodyTop - 12, 12, 0.95);
}

// ---- key -------------------------------------------------------------------

void DrawKey(cairo_t* cr, int cw, int h, int f, int frames) {
  double s = std::min(cw, h) / 64.0;
  cairo_save(cr);
  cairo_translate(cr, cw / 2.0, h / 2.0);
  cairo_rotate(cr, -0.70);
  cairo_scale(cr, s, s);
  // Built along x: the bow at the left, the bit at the right.
  cairo_new_path(cr);
  // Bow: a ring with three lobes.
  for (int i = 0; i < 3; ++i) {
    double a = M_PI + (i - 1) * 1.1;
    cairo_new_sub_path(cr);
    cairo_arc(cr, -16 + std::cos(a) * 6, std::sin(a) * 6, 6.5, 0, 2 * M_PI);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, -16, 0, 8.5, 0, 2 * M_PI);
  // Shaft and collar.
  cairo_rectangle(cr, -8, -2.6, 34, 5.2);
  cairo_rectangle(cr, -7, -4.2, 4, 8.4);
  // Bit with two teeth.
  cairo_rectangle(cr, 16, 2, 11, 5);
  cairo_rectangle(cr, 16, 6, 4, 5);
  cairo_rectangle(cr, 23, 6, 4, 6);
  // The arcs and rectangles all run in the same direction, so the winding rule fills their
  // overlaps as solid metal instead of cutting holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  FillLinear(cr, -20, -8, 20, 10,
             {{0, 0xFFFFF2B8}, {0.35, 0xFFF2C057}, {0.7, 0xFFD89A2E}, {1, 0xFF9A6414}}, KeepPath::Yes);
  cairo_set_line_width(cr, 1.3);
  SetColor(cr, 0xFF5E3A0C, 0.95);
  cairo_stroke(cr);
  // Hole of the bow.
  cairo_arc(cr, -16, 0, 3.6, 0, 2 * M_PI);
  // CLEAR erases to transparent, so the background shows through the bow. OVER has to come back
  // straight after, or the strokes that follow would erase too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_arc(cr, -16, 0, 3.6, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, 0xFF5E3A0C, 0.95);
  cairo_stroke(cr);
  // Shine along the shaft.
  cairo_move_to(cr, -6, -1.2);
  cairo_line_to(cr, 25, -1.2);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, 0xFFFFFBE0, 0.8);
  cairo_stroke(cr);
  // A glint running from bow to bit.
  double t = static_cast<double>(f) / frames;
  double gx = -18 + 46 * t;
  cairo_restore(cr);
  // The angle must match the rotation used for the key. The glint is placed by hand after the
  // restore so its points stay level with the screen. At frame 0 with s = 1, gx = -18 lands about
  // 13.8 left of and 11.6 below the centre.
  double ca = std::cos(-0.70), sa = std::sin(-0.70);
  Sparkle(cr, cw / 2.0 + (gx * ca) * s, h / 2.0 + (gx * sa) * s, 9 * s, 0.35 + 0.65 * std::sin(t * M_PI));
}

// ---- ray glow --------------------------------------------------------------

void DrawRayGlow(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  Rng rng(5);
  for (int i = 0; i < 14; ++i) {
    // The 14 rays lie 0.449 radians apart. Even if jitter brings two neighbours 0.2 closer and
    // both have the largest half width of 0.1, a gap of about 0.05 remains, so rays do not
    // overlap.
    double a = i * 2 * M_PI / 14 + rng.Range(-0.1, 0.1);
    double len = r * rng.Range(0.7, 0.98), half = rng.Range(0.05, 0.10);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, std::cos(a - half) * len, std::sin(a - half) * len);
    cairo_line_to(cr, std::cos(a + half) * len, std::sin(a + half) * len);
    cairo_close_path(cr);
    FillRadial(cr, 0, 0, 0, 0, 0, len, {{0, 0xFFFFF6D0, 0.75}, {1, 0xFFFFD870, 0}});
  }
  FillGlowDisc(cr, 0, 0, r * 0.6, {{0, 0xFFFFFFFF, 0.95}, {0.3, 0xFFFFF0C0, 0.55}, {1, 0xFFFFD870, 0}});
  cairo_restore(cr);
}

// ---- hidden pearl ----------------------------------------------------------

void DrawHiddenPearl(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.38;
  // Soft nacre halo.
  PaintRadial(cr, cx, cy, r * 0.85, cx, cy, r * 1.3, {{0, 0xFFFFF2F8, 0.40}, {1, 0xFFFFF2F8, 0}});
  // Body: lit from above left, cream to rose to a cool lilac shade.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, cx + r * 0.1, cy + r * 0.1, r * 1.15,
             {{0, 0xFFFFFFFF}, {0.28, 0xFFFBF1EA}, {0.62, 0xFFEBD3D6}, {0.86, 0xFFB9A7C2}, {1, 0xFF8C7FA4}});
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  // Iridescent sheen: rose and sea-green bands across the lower half.
  PaintLinear(cr, cx - r, cy - r * 0.2, cx + r, cy + r,
              {{0, 0xFFFFB8D8, 0.0}, {0.45, 0xFFFFB8D8, 0.28}, {0.7, 0xFF9EEAE0, 0.30}, {1, 0xFF9EEAE0, 0.0}});
  // Light bounced up from below.
  PaintRadial(cr, cx + r * 0.25, cy + r * 0.75, 0, cx + r * 0.25, cy + r * 0.75, r * 0.6,
              {{0, 0xFFE8FFFF, 0.45}, {1, 0xFFE8FFFF, 0}});
  cairo_restore(cr);
  // Crisp window highlight.
  FillSoftEllipse(cr, cx - r * 0.36, cy - r * 0.42, r * 0.30, r * 0.17, -0.7,
                  {{0, 0xFFFFFFFF, 1.0}, {0.6, 0xFFFFFFFF, 0.7}, {1, 0xFFFFFFFF, 0}});
  // Moving in by half a pixel makes the 1 pixel line end exactly on the disc's radius.
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.0);
  SetColor(cr, 0xFF6E5F88, 0.45);
  cairo_stroke(cr);
  Sparkle(cr, cx - r * 0.2, cy - r * 0.62, r * 0.5, 0.85);
}

}  // namespace

bool DrawFxRecipe(cairo_t* cr, int w, int h, const RecipeLine& r) {
  const std::string kind = r.Str("kind");
  const int frames = std::max(1, static_cast<int>(r.Num("frames", 1)));
  // The division drops any remainder: 100 pixels in 3 frames gives cells of 33 and leaves the last
  // column unpainted, so w should be a multiple of frames.
  const int cw = w / frames;
  const unsigned seed = static_cast<unsigned>(r.Num("seed", 1));
  // The painters that take this surface need it to be an ARGB32 image surface, and they bypass the
  // transform and clip of cr.
  cairo_surface_t* s = cairo_get_target(cr);
  auto eachCell = [&](auto draw) {
    for (int f = 0; f < frames; ++f) {
      cairo_save(cr);
      // Lets a painter work from its own 0, 0. The clip keeps glows and tentacles out of the
      // neighbouring cell, and the restore also undoes the turn that DrawCoin leaves on the
      // context.
      cairo_translate(cr, f * cw, 0);
      cairo_rectangle(cr, 0, 0, cw, h);
      cairo_clip(cr);
      cairo_new_path(cr);
      draw(f);
      cairo_restore(cr);
    }
  };
  if (kind == "caustic") {
    DrawCaustic(s, cw, h, frames, seed);
  } else if (kind == "sunray") {
    DrawSunRay(s, w, h);
  } else if (kind == "jellyfish") {
    eachCell([&](int f) { DrawJellyfish(cr, cw, h, f, frames); });
  } else if (kind == "coin") {
    eachCell([&](int f) { DrawCoin(cr, cw, h, f, frames); });
  } else if (kind == "chip") {
    eachCell([&](int f) { DrawChip(cr, cw, h, f, frames); });
  } else if (kind == "chest") {
    eachCell([&](int f) { DrawChest(cr, cw, h, f == 0); });
  } else if (kind == "key") {
    eachCell([&](int f) { DrawKey(cr, cw, h, f, frames); });
  } else if (kind == "rayglow") {
    DrawRayGlow(cr, w, h);
  } else if (kind == "pearl") {
    DrawHiddenPearl(cr, w, h);
  } else {
    return false;
  }
  return true;
}

}  // namespace datagen
