// Saving what the painters draw: a surface as a PNG, and a sheet of frames
// with the animation text that cuts it up.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace datagen {

// Writes the surface as the PNG outRoot/file and lists file in written; the
// surface is destroyed either way.
bool SavePng(cairo_surface_t* surface, const std::string& outRoot, const std::string& file,
             std::vector<std::string>* written, std::string* error);

// A sheet of looping animation frames, each w x h, left to right in rows of
// columns, with its hot spot in each frame.
struct AnimationSheet {
  std::string vafFile;  // the animation text
  std::string prefix;   // its TEXTURE; the engine adds "0.png", the page is "image/<prefix>0.png"
  int frames = 1;
  int columns = 1;
  int w = 0, h = 0;
  int hotX = 0, hotY = 0;
  double fps = 10;
};
// Saves the page, then the animation text naming it; the surface is destroyed either way.
bool SaveAnimationSheet(cairo_surface_t* sheet, const AnimationSheet& a, const std::string& outRoot,
                        std::vector<std::string>* written, std::string* error);

}  // namespace datagen
