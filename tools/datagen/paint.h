// The generator's drawing kit: under-sea shapes on Cairo surfaces.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/datagen/fish_shape.h"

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

// Text faces used inside images, loaded from font files (not looked up), so
// that every machine draws the same pixels.
class TextFaces {
 public:
  static bool Init(const std::string& regularPath, const std::string& boldPath, std::string* error);
  static cairo_font_face_t* Regular();
  static cairo_font_face_t* Bold();
  static void Shutdown();
};

void SetColor(cairo_t* cr, unsigned argb, double alphaScale = 1.0);
unsigned Lighten(unsigned argb, double amount);  // towards white
unsigned Darken(unsigned argb, double amount);   // towards black
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Blurs an ARGB32 surface in place (three box passes, about a Gaussian).
void BlurSurface(cairo_surface_t* surface, int radius);
// Paints the current path's fill as a soft shadow: the shape is drawn into a
// scratch surface, blurred and composited at an offset.
void SoftShadow(cairo_t* cr, int width, int height, double dx, double dy, int radius, double alpha);

struct TextStyle {
  double size = 24;
  bool bold = true;
  unsigned fillTop = palette::kPearl;
  unsigned fillBottom = palette::kPearl;
  unsigned outline = palette::kInk;
  double outlineWidth = 3;
  double shadowAlpha = 0.45;
  int shadowBlur = 3;
  double lineGap = 1.2;
};
// Multi-line text ('\n') centred on (cx, cy).
void DrawTextCentered(cairo_t* cr, int surfaceW, int surfaceH, const std::string& text, double cx, double cy,
                      const TextStyle& style);

// Shapes. Each draws into the given box of the current surface.
void DrawWaterBackdrop(cairo_t* cr, int w, int h, unsigned seed, double depth, int bubbles, bool seabed);
void DrawBubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
void DrawPearl(cairo_t* cr, double cx, double cy, double r, unsigned tint = palette::kPearl);
void DrawShell(cairo_t* cr, double cx, double cy, double r, unsigned color, double angle = 0);
void DrawLightRay(cairo_t* cr, int w, int h);
void DrawButton(cairo_t* cr, int w, int h, const std::string& text, unsigned color, bool hover, double textSize);
// titleY places the top of the title, as a fraction of the height; titleSize 0 picks a size.
void DrawPanel(cairo_t* cr, int w, int h, const std::string& title, const std::string& body, double titleY = 0.1,
               double titleSize = 0);
void DrawSliderTrack(cairo_t* cr, double cx, double cy, double w);
void DrawInsetField(cairo_t* cr, double x, double y, double w, double h);
void DrawCheck(cairo_t* cr, int size, bool checked);
void DrawKnob(cairo_t* cr, int w, int h, unsigned color);
void DrawSelectSlot(cairo_t* cr, int w, int h, bool on);
void DrawPointer(cairo_t* cr, double x, double y, double size, double shimmer);
void DrawCaret(cairo_t* cr, double x, double y, double w, double h, double alpha);
void DrawEar(cairo_t* cr, int w, int h, bool right);
void DrawLogo(cairo_t* cr, int w, int h, const std::string& title, const std::string& subtitle);
void DrawIcon(cairo_t* cr, int size);
// The main menu's plaque: a shell-crested glass tablet; separatorY (0: none)
// draws a thin pearl line across it.
void DrawMenuPlaque(cairo_t* cr, int w, int h, double separatorY);
// One line of the main menu: its text, and when hovered a glowing pill.
void DrawMenuItem(cairo_t* cr, int w, int h, const std::string& text, bool hover, double textSize);
// A soft dark ellipse filling the box, for shadows on the sea floor.
void DrawShadowBlob(cairo_t* cr, int w, int h, double alpha);
// The fish's skin seen from the side, laid out by the shape's U and V over
// the whole w x h image: fins, body, bands and eye.
void DrawFishSkin(cairo_t* cr, int w, int h, const FishShape& shape, unsigned body, unsigned band, unsigned fin);

}  // namespace datagen
