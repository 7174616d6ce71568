// The painters' colour and shading primitives on Cairo: the palette, colours
// as 0xAARRGGBB, gradient stops, rounded boxes, soft glows and shadows.
#pragma once

#include <cairo.h>

#include <initializer_list>

namespace datagen {

// The palette: deep teal and blue water, coral and gold accents, pearl.
namespace palette {
constexpr unsigned kSurfaceTeal = 0xFF2A9DB0;
constexpr unsigned kMidTeal = 0xFF0E6680;
constexpr unsigned kDeepBlue = 0xFF061F3E;
constexpr unsigned kAbyss = 0xFF030F24;
constexpr unsigned kCoral = 0xFFF0725C;
constexpr unsigned kGold = 0xFFF2C057;
constexpr unsigned kDeepGold = 0xFFB97A1E;
constexpr unsigned kPearl = 0xFFF6F1E7;
constexpr unsigned kPearlPink = 0xFFE9D3D0;
constexpr unsigned kInk = 0xFF062235;
constexpr unsigned kSeaweed = 0xFF1F6B4F;
constexpr unsigned kSand = 0xFFC9A66B;
}  // namespace palette

// One channel of an ARGB colour (shift 24 alpha, 16 red, 8 green, 0 blue) as 0..1.
double Channel(unsigned argb, int shift);
// Each channel from a towards b by t, rounded.
unsigned Mix(unsigned a, unsigned b, double t);
unsigned Lighten(unsigned argb, double amount);  // towards white
unsigned Darken(unsigned argb, double amount);   // towards black
void SetColor(cairo_t* cr, unsigned argb, double alphaScale = 1.0);
// A gradient stop in an ARGB colour, its alpha scaled.
void AddStop(cairo_pattern_t* p, double at, unsigned argb, double alphaScale = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// One stop of a gradient: where (0..1), the colour, its alpha scaled.
struct ColorStop {
  double at;
  unsigned argb;
  double alphaScale = 1.0;
};

// Whether a fill keeps the current path (for a stroke after it) or clears it.
enum class KeepPath { No, Yes };
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1).
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<ColorStop> stops,
                KeepPath keep = KeepPath::No);
// Fills the current path with a radial gradient from the circle (x0, y0, r0) to the circle (x1, y1, r1).
void FillRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<ColorStop> stops, KeepPath keep = KeepPath::No);

// Paints the whole clip with a linear or a radial gradient, as the fills above.
void PaintLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<ColorStop> stops);
void PaintRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                 std::initializer_list<ColorStop> stops);

// Fills a disc round (x, y) of radius r with a gradient from its centre to
// its rim: glows, halos, soft lights.
void FillGlowDisc(cairo_t* cr, double x, double y, double r, std::initializer_list<ColorStop> stops);

// Fills an ellipse round (x, y) with radii rx, ry, turned by angle, with a
// gradient from its centre to its edge: gleams, glows, halos, contact shadows.
void FillSoftEllipse(cairo_t* cr, double x, double y, double rx, double ry, double angle,
                     std::initializer_list<ColorStop> stops);

// Blurs an ARGB32 surface in place (three box passes, about a Gaussian).
void BlurSurface(cairo_surface_t* surface, int radius);
// Blurs a layer drawn apart, paints it over the surface at the origin and
// destroys it.
void PaintBlurredLayer(cairo_t* cr, cairo_surface_t* layer, int radius);
// Paints the current path's fill as a soft shadow: the shape is drawn into a
// scratch surface, blurred and composited at an offset.
void SoftShadow(cairo_t* cr, int width, int height, double dx, double dy, int radius, double alpha);

}  // namespace datagen
