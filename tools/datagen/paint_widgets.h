// The interface's pieces: buttons, panels, fields, checks, knobs, the
// pointer, the main menu's plaque and items, the logo and the icon.
#pragma once

#include <cairo.h>

#include <string>

namespace datagen {

// Each draws into the given box of the current surface.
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

}  // namespace datagen
