/*
 * Turns ARGB colour values into Cairo sources and lays them down as flat colours, gradients,
 * glows, blurs and shadows. The linear and radial fills and paints create a pattern and hand it to
 * CoverWith, which adds the stops, covers the path or the clip and frees the pattern. BlurSurface
 * works directly on an image surface's pixels, and PaintBlurredLayer and SoftShadow both blur a
 * separate surface with it before compositing that onto the picture.
 */
#include "tools/datagen/paint_primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

// Box blur of one channel row set, radius r, with clamped edges.
void BoxBlurPass(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
  int len = horizontal ? w : h;
  int lines = horizontal ? h : w;
  float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float& {
      i = std::clamp(i, 0, len - 1);
      return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
    };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < len; ++i) {
      float& out = horizontal ? dst[static_cast<size_t>(l) * w + i] : dst[static_cast<size_t>(i) * w + l];
      out = sum * norm;
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

double Channel(unsigned argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; }

void AddStop(cairo_pattern_t* p, double at, unsigned argb, double alphaScale) {
  cairo_pattern_add_color_stop_rgba(p, at, Channel(argb, 16), Channel(argb, 8), Channel(argb, 0),
                                    Channel(argb, 24) * alphaScale);
}

unsigned Mix(unsigned a, unsigned b, double t) {
  unsigned out = 0;
  for (int s = 0; s < 32; s += 8) {
    // The clamp keeps a t outside 0..1 from spilling into the neighbouring byte. 0x00 towards 0xFF
    // by 0.25 gives 63.75, stored as 64.
    double v = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    out |= static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 255.0))) << s;
  }
  return out;
}

void SetColor(cairo_t* cr, unsigned argb, double alphaScale) {
  cairo_set_source_rgba(cr, Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24) * alphaScale);
}

unsigned Lighten(unsigned argb, double amount) { return Mix(argb, 0xFFFFFFFFu, amount) | (argb & 0xFF000000u); }
unsigned Darken(unsigned argb, double amount) { return Mix(argb, 0xFF000000u, amount) | (argb & 0xFF000000u); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // At most half the shorter side, so the corner arcs can't overlap: a 10 by 40 box asked for
  // radius 8 gets 5. Cairo joins each arc to the one before with a straight line, which draws the
  // sides.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

namespace {

enum class Cover { Fill, FillKeepingPath, Paint };

// Sets the gradient's stops, covers with it and frees it.
void CoverWith(cairo_t* cr, cairo_pattern_t* g, std::initializer_list<ColorStop> stops, Cover cover) {
  for (const ColorStop& s : stops) AddStop(g, s.at, s.argb, s.alphaScale);
  cairo_set_source(cr, g);
  if (cover == Cover::Paint)
    cairo_paint(cr);
  else if (cover == Cover::FillKeepingPath)
    cairo_fill_preserve(cr);
  else
    cairo_fill(cr);
  // The context holds its own reference to the source, so the creator's is dropped here and
  // callers must not use g again.
  cairo_pattern_destroy(g);
}

Cover FillCover(KeepPath keep) { return keep == KeepPath::Yes ? Cover::FillKeepingPath : Cover::Fill; }

}  // namespace

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<ColorStop> stops,
                KeepPath keep) {
  CoverWith(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, FillCover(keep));
}

void FillRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<ColorStop> stops, KeepPath keep) {
  CoverWith(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops, FillCover(keep));
}

void PaintLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<ColorStop> stops) {
  CoverWith(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, Cover::Paint);
}

void PaintRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                 std::initializer_list<ColorStop> stops) {
  CoverWith(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops, Cover::Paint);
}

void FillGlowDisc(cairo_t* cr, double x, double y, double r, std::initializer_list<ColorStop> stops) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  for (const ColorStop& s : stops) AddStop(g, s.at, s.argb, s.alphaScale);
  cairo_set_source(cr, g);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void FillSoftEllipse(cairo_t* cr, double x, double y, double rx, double ry, double angle,
                     std::initializer_list<ColorStop> stops) {
  cairo_save(cr);
  // The scale comes last, so the unit disc is squashed first and then tilted as a whole, its
  // gradient with it. rx and ry must not be 0, because a matrix that can't be inverted puts the
  // context in an error state.
  cairo_translate(cr, x, y);
  if (angle != 0) cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  FillGlowDisc(cr, 0, 0, 1, stops);
  cairo_restore(cr);
}

void BlurSurface(cairo_surface_t* surface, int radius) {
  if (radius < 1) return;
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<float> a(static_cast<size_t>(w) * h), b(a.size());
  for (int ch = 0; ch < channels; ++ch) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = data[y * stride + x * channels + ch];
    // Each round goes from a to b across and back from b to a downwards, so the result ends in a.
    // Three rounds spread a pixel over at most 3 * radius pixels each way.
    for (int pass = 0; pass < 3; ++pass) {
      BoxBlurPass(a, b, w, h, radius, true);
      BoxBlurPass(b, a, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float v = std::clamp(a[static_cast<size_t>(y) * w + x], 0.f, 255.f);
        data[y * stride + x * channels + ch] = static_cast<unsigned char>(v + 0.5f);
      }
  }
  cairo_surface_mark_dirty(surface);
}

void PaintBlurredLayer(cairo_t* cr, cairo_surface_t* layer, int radius) {
  BlurSurface(layer, radius);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(layer);
}

void SoftShadow(cairo_t* cr, int width, int height, double dx, double dy, int radius, double alpha) {
  // Only the shape's box (grown by the blur) is blurred, in one channel.
  double x1, y1, x2, y2;
  // Under the identity matrix the path is copied and measured in device pixels, whatever transform
  // the caller has set. Nothing here consumes the path, so it is still current when the function
  // returns.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  // Three box passes carry the edge 3 * radius pixels, with 2 to spare: radius 4 gives 14.
  int margin = radius * 3 + 2;
  int bx = std::max(0, static_cast<int>(std::floor(x1 + dx)) - margin);
  int by = std::max(0, static_cast<int>(std::floor(y1 + dy)) - margin);
  int ex = std::min(width, static_cast<int>(std::ceil(x2 + dx)) + margin);
  int ey = std::min(height, static_cast<int>(std::ceil(y2 + dy)) + margin);
  if (ex <= bx || ey <= by) {
    cairo_path_destroy(path);
    return;
  }
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, ex - bx, ey - by);
  cairo_t* s = cairo_create(scratch);
  // The offset goes into the scratch drawing, whose origin is the box corner, so the mask below is
  // placed at bx, by alone.
  cairo_translate(s, dx - bx, dy - by);
  cairo_append_path(s, path);
  cairo_set_source_rgba(s, 0, 0, 0, 1);
  cairo_fill(s);
  cairo_path_destroy(path);
  cairo_destroy(s);
  BlurSurface(scratch, radius);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, 0.01, 0.05, 0.1, alpha);
  cairo_mask_surface(cr, scratch, bx, by);
  cairo_restore(cr);
  cairo_surface_destroy(scratch);
}

}  // namespace datagen
