/*
 * Paints three kinds of picture sheet for the map: pearls with cups, rings of light and the
 * octopus animation. PaintMapRecipe looks at the verb and hands the line to one painter. Each
 * painter makes a transparent surface, walks its frames with a clip round each cell, releases the
 * drawing context and passes the surface on to be saved. Pearls and rings share the cell size and
 * the pearl's centre and radius, so a ring frame laid over a pearl frame fits it. The octopus
 * takes its frame size and count from the recipe and checks them first.
 */
#include "tools/datagen/paint_map.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/datagen/image_files.h"
#include "tools/datagen/paint.h"

namespace datagen {

namespace {

constexpr int kCell = 64;
// The pearl's frames: the pearl's centre; the game hangs the frame on
// (32, 39), a little below it, where it rests.
constexpr double kPearlX = 32.0, kPearlY = 31.0, kPearlR = 24.0;

// The soft shadow the pearl casts on the sand below it.
void DrawContactShadow(cairo_t* cr, double cx, double cy) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 0.3);
  cairo_pattern_t* shade = cairo_pattern_create_radial(0, 0, 2, 0, 0, 24);
  AddStop(shade, 0, 0xFF021A2C, 0.6);
  AddStop(shade, 1, 0xFF021A2C, 0.0);
  cairo_set_source(cr, shade);
  cairo_arc(cr, 0, 0, 24, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
}

// A little cup standing in front of the nest: bronze, silver or gold.
void DrawCup(cairo_t* cr, double cx, double cy, int cup) {
  const unsigned base[3] = {0xFFC9793A, 0xFFC8D2DC, 0xFFF2C23A};
  const unsigned dark[3] = {0xFF6E3A14, 0xFF5F6C7A, 0xFF8F5E08};
  // Cup numbers run from 1 to 3, so 1 picks index 0, bronze; 0 or 4 would read outside the tables.
  // PaintPearls keeps to this by drawing no cup on frame 0.
  const unsigned c = base[cup - 1], d = dark[cup - 1];
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Soft shadow on the sand.
  cairo_save(cr);
  cairo_scale(cr, 1.0, 0.35);
  // The squeeze acts on the centre too: y 34 becomes 34 * 0.35 = 11.9, just below the foot at y
  // 10.
  FillGlowDisc(cr, 1, 34, 11, {{0, 0xFF000000, 0.45}, {1, 0xFF000000, 0.0}});
  cairo_restore(cr);
  cairo_pattern_t* metal = cairo_pattern_create_linear(-8, 0, 8, 0);
  AddStop(metal, 0, d);
  AddStop(metal, 0.35, Lighten(c, 0.55));
  AddStop(metal, 0.6, c);
  AddStop(metal, 1, d);
  // Bowl, stem and foot.
  cairo_move_to(cr, -8, -9);
  cairo_line_to(cr, 8, -9);
  cairo_curve_to(cr, 8, -1, 5, 3, 1.5, 4);
  cairo_line_to(cr, 1.5, 7);
  cairo_line_to(cr, 5, 10);
  cairo_line_to(cr, -5, 10);
  cairo_line_to(cr, -1.5, 7);
  cairo_line_to(cr, -1.5, 4);
  cairo_curve_to(cr, -5, 3, -8, -1, -8, -9);
  cairo_close_path(cr);
  cairo_set_source(cr, metal);
  cairo_fill_preserve(cr);
  SetColor(cr, d, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // Handles.
  cairo_set_line_width(cr, 1.6);
  cairo_set_source(cr, metal);
  cairo_arc(cr, -8, -5, 3, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  // The stroke above has emptied the path; otherwise cairo_arc would join this handle to the left
  // one with a straight line.
  cairo_arc(cr, 8, -5, 3, -M_PI * 0.5, M_PI * 0.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(metal);
  // Rim and a glint.
  cairo_save(cr);
  cairo_translate(cr, 0, -9);
  cairo_scale(cr, 1.0, 0.3);
  cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, Darken(c, 0.35));
  cairo_fill(cr);
  SetColor(cr, 0xFFFFFFFF, 0.85);
  cairo_arc(cr, -3.5, -5, 1.4, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

bool PaintPearls(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                 std::string* error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * 4, kCell);
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < 4; ++f) {
    const double ox = f * kCell;
    cairo_save(cr);
    cairo_rectangle(cr, ox, 0, kCell, kCell);
    cairo_clip(cr);
    // A faint glow in the water round it, so it reads on any background.
    PaintRadial(cr, ox + kPearlX, kPearlY, 4, ox + kPearlX, kPearlY, 31, {{0, 0xFFE8FBFF, 0.45}, {1, 0xFFE8FBFF, 0.0}});
    DrawContactShadow(cr, ox + 32, kPearlY + kPearlR - 1);
    DrawPearl(cr, ox + kPearlX, kPearlY, kPearlR);
    if (f > 0) {
      cairo_save(cr);
      // At 1.3 scale the foot lands on y 57 (44 + 10 * 1.3) and the right handle reaches x 63.3
      // (49 + 11 * 1.3), so a larger cup, or one further right, would be cut by the clip.
      cairo_translate(cr, ox + 49, 44);
      cairo_scale(cr, 1.3, 1.3);
      DrawCup(cr, 0, 0, f);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return SavePng(surface, outRoot, r.args[0], written, error);
}

// Twelve frames of a ring of light about the pearl with sparkles turning on it.
bool PaintRings(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                std::string* error) {
  constexpr int kFrames = 12;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * kFrames, kCell);
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < kFrames; ++f) {
    const double cx = f * kCell + kPearlX, cy = kPearlY;
    cairo_save(cr);
    cairo_rectangle(cr, f * kCell, 0, kCell, kCell);
    cairo_clip(cr);
    // The cosine gives 1 at frame 0 and 0 at frame 6, and frame 12 would equal frame 0, so the
    // glow loops without a jump.
    const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * f / kFrames);
    // The halo runs from radius 20 to 32 and is clear at both ends, so the pearl's middle shows
    // through. Its strongest stop, at 0.3, falls at radius 23.6, almost on the pearl's edge at 24.
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, kPearlR - 4, cx, cy, kPearlR + 8);
    AddStop(halo, 0, 0xFFFFF6C8, 0.0);
    AddStop(halo, 0.3, 0xFFFFF2B0, 0.75 + 0.2 * pulse);
    AddStop(halo, 0.55, 0xFFFFD76A, 0.5);
    AddStop(halo, 1, 0xFFFFC040, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, kPearlR + 8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    for (int s = 0; s < 4; ++s) {
      // Four sparkles sit a quarter turn apart and move 7.5 degrees a frame. Twelve frames make 90
      // degrees, which brings each one to where its neighbour started.
      const double a = 2 * M_PI * (s / 4.0 + static_cast<double>(f) / kFrames / 4.0);
      const double sx = cx + std::cos(a) * (kPearlR + 1), sy = cy + std::sin(a) * (kPearlR + 1);
      const double len = s % 2 ? 4.0 : 6.0;
      FillGlowDisc(cr, sx, sy, len, {{0, 0xFFFFFFFF, 1.0}, {1, 0xFFFFFFFF, 0.0}});
      SetColor(cr, 0xFFFFFFFF, 0.9);
      cairo_set_line_width(cr, 1.0);
      cairo_move_to(cr, sx - len, sy);
      cairo_line_to(cr, sx + len, sy);
      cairo_move_to(cr, sx, sy - len);
      cairo_line_to(cr, sx, sy + len);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return SavePng(surface, outRoot, r.args[0], written, error);
}

// One octopus frame about its hot spot (the middle of its lowest curl):
// a rounded mantle with eyes, six arms waving with the phase.
void DrawOctopus(cairo_t* cr, double hx, double hy, double phase) {
  const unsigned skin = 0xFFE0607E, skinDark = 0xFF8E2846, skinLight = 0xFFFFA6B8;
  // Shadow on the sea floor.
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_scale(cr, 1.0, 0.22);
  FillGlowDisc(cr, 0, 0, 62, {{0, 0xFF011626, 0.5}, {1, 0xFF011626, 0.0}});
  cairo_restore(cr);
  // Sizes from here on are fixed pixels measured from the hot spot, not scaled to the cell. The
  // mantle's top is about 124 above hy, and a frame with less room there loses it to the clip.
  const double bodyY = hy - 78;
  // Arms: from under the mantle out to curled tips.
  for (int arm = 0; arm < 6; ++arm) {
    const double side = arm < 3 ? -1.0 : 1.0;
    const int k = arm < 3 ? arm : arm - 3;
    // Each arm is 1.1 radians ahead of the one before, so they do not swing together; the sine
    // closes the loop as the phase goes through a full turn.
    const double wave = std::sin(phase + arm * 1.1) * 6.0;
    const double rootX = hx + side * (6 + k * 9), rootY = bodyY + 26;
    const double tipX = hx + side * (26 + k * 17 + wave * 0.6), tipY = hy - 8 + k * 3 + wave * 0.4;
    cairo_move_to(cr, rootX - side * 6, rootY);
    cairo_curve_to(cr, rootX + side * (4 + wave), rootY + 24, tipX - side * 14, tipY - 2, tipX, tipY);
    cairo_curve_to(cr, tipX + side * 8, tipY + 1, tipX + side * 9, tipY - 9, tipX + side * 3, tipY - 10);
    cairo_curve_to(cr, tipX + side * 5, tipY - 4, tipX - side * 2, tipY - 4, tipX - side * 4, tipY - 7);
    cairo_curve_to(cr, tipX - side * 16, tipY - 9, rootX + side * (12 + wave), rootY + 14, rootX + side * 6, rootY);
    cairo_close_path(cr);
    FillLinear(cr, 0, rootY, 0, tipY + 4, {{0, skin}, {1, Darken(skin, 0.25)}}, KeepPath::Yes);
    SetColor(cr, skinDark, 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Suckers along the underside.
    for (int s = 1; s <= 3; ++s) {
      const double t = s / 4.0;
      const double sx = rootX + (tipX - rootX) * t, sy = rootY + 16 * std::sin(t * M_PI) + (tipY - rootY) * t;
      SetColor(cr, skinLight, 0.9);
      cairo_arc(cr, sx, sy + 3, 2.2 - t, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // Mantle: a soft dome, lit from above.
  const double breathe = 1.0 + 0.03 * std::sin(phase);
  cairo_save(cr);
  cairo_translate(cr, hx, bodyY);
  // Width and height change inversely, between about 0.97 and 1.03, so the mantle bulges without
  // growing. The transform stays on until the end, so spots, eyes and smile move with it.
  cairo_scale(cr, breathe, 1.0 / breathe);
  cairo_move_to(cr, -34, 22);
  cairo_curve_to(cr, -44, -8, -26, -46, 0, -46);
  cairo_curve_to(cr, 26, -46, 44, -8, 34, 22);
  cairo_curve_to(cr, 20, 32, -20, 32, -34, 22);
  cairo_close_path(cr);
  FillRadial(cr, -10, -30, 4, 0, -6, 52, {{0, skinLight}, {0.45, skin}, {1, skinDark}}, KeepPath::Yes);
  SetColor(cr, skinDark, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Spots.
  const double spots[][3] = {{-16, -28, 3.5}, {12, -34, 2.8}, {22, -16, 3.0}, {-24, -10, 2.4}, {2, -40, 2.0}};
  for (const auto& s : spots) {
    SetColor(cr, skinDark, 0.35);
    cairo_arc(cr, s[0], s[1], s[2], 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Gloss from the light above.
  FillGlowDisc(cr, -12, -34, 16, {{0, 0xFFFFFFFF, 0.7}, {1, 0xFFFFFFFF, 0.0}});
  // Eyes that blink once in the loop.
  const bool blink = std::fmod(phase, 2 * M_PI) > 5.6;
  // The eyes close while the phase is above 5.6 of 6.28; with 12 frames that is the last one
  // alone, at 5.76.
  for (int side : {-1, 1}) {
    const double ex = side * 14, ey = 2;
    SetColor(cr, 0xFFFFFFFF);
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, 1.0, blink ? 0.15 : 1.15);
    cairo_arc(cr, 0, 0, 8.5, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill_preserve(cr);
    SetColor(cr, skinDark, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (blink) continue;
    SetColor(cr, 0xFF1A1030);
    cairo_arc(cr, ex + side * 1.5, ey + 2, 4.6, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, 0xFFFFFFFF);
    cairo_arc(cr, ex + side * 1.5 - 1.6, ey + 0.2, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // A smile.
  SetColor(cr, skinDark);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 0, 12, 6, 0.2 * M_PI, 0.8 * M_PI);
  cairo_stroke(cr);
  // Cheeks.
  for (int side : {-1, 1}) {
    SetColor(cr, 0xFFFF8FA8, 0.55);
    cairo_arc(cr, side * 23, 14, 4, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// map_octopus VAF-FILE PAGE-PREFIX FRAMES W H  hotx= hoty= fps= columns=
bool PaintOctopus(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                  std::string* error) {
  const int frames = r.args.size() >= 5 ? std::atoi(r.args[2].c_str()) : 0;
  const int w = r.args.size() >= 5 ? std::atoi(r.args[3].c_str()) : 0;
  const int h = r.args.size() >= 5 ? std::atoi(r.args[4].c_str()) : 0;
  // Too few arguments and non-numeric text both arrive here as 0, so one test covers them. The
  // upper limits keep the sheet to at most 32 * 512 = 16384 pixels a side.
  if (frames < 1 || frames > 32 || w <= 0 || h <= 0 || w > 512 || h > 512) {
    *error = r.Where() + ": bad size or frame count";
    return false;
  }
  // The hot spot is cut to whole pixels once, and the same numbers go to the drawing and to the
  // saved animation, so the two agree.
  const int hx = static_cast<int>(r.Num("hotx", w / 2.0)), hy = static_cast<int>(r.Num("hoty", h - 10.0));
  const int columns = std::max(1, std::min(frames, static_cast<int>(r.Num("columns", 4))));
  // Rounds up: 10 frames in 4 columns need 3 rows, and the two cells left over stay transparent.
  const int rows = (frames + columns - 1) / columns;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * columns, h * rows);
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < frames; ++f) {
    const double ox = (f % columns) * w, oy = (f / columns) * h;
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_clip(cr);
    // The phase stops one step short of a full turn, so the last frame does not repeat the first.
    DrawOctopus(cr, ox + hx, oy + hy, 2 * M_PI * f / frames);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return SaveAnimationSheet(surface, {r.args[0], r.args[1], frames, columns, w, h, hx, hy, r.Num("fps", 10)}, outRoot,
                            written, error);
}

}  // namespace

bool PaintMapRecipe(const RecipeLine& r, const std::string& outRoot, std::vector<std::string>* written,
                    std::string* error, bool* handled) {
  const std::string& v = r.verb;
  *handled = v == "map_pearls" || v == "map_rings" || v == "map_octopus";
  if (!*handled) return true;
  if (v == "map_pearls") return PaintPearls(r, outRoot, written, error);
  if (v == "map_rings") return PaintRings(r, outRoot, written, error);
  // Reached by map_octopus alone, as the test of handled has let only three verbs through. A new
  // verb needs adding both there and as a branch above, or it would be painted as an octopus.
  return PaintOctopus(r, outRoot, written, error);
}

}  // namespace datagen
