/*
 * Saves finished cairo surfaces as PNG files under the output root and records their names. An
 * animation sheet also gets a text file giving its texture, hotspot, timing and frame rectangles,
 * written only after its image succeeds.
 */
#include "tools/datagen/image_files.h"

#include <cstdio>

#include "tools/datagen/file_util.h"
#include "tools/datagen/image_recipes.h"

namespace datagen {

// Takes over the surface and destroys it even when writing fails, so the caller must not use it
// again.
bool SavePng(cairo_surface_t* surface, const std::string& outRoot, const std::string& file,
             std::vector<std::string>* written, std::string* error) {
  const bool ok = WritePng(JoinPath(outRoot, file), surface, error);
  cairo_surface_destroy(surface);
  if (ok) written->push_back(file);
  return ok;
}

bool SaveAnimationSheet(cairo_surface_t* sheet, const AnimationSheet& a, const std::string& outRoot,
                        std::vector<std::string>* written, std::string* error) {
  // Only the path on disk gets forward slashes; the TEXTURE entry keeps the prefix as given.
  std::string pagePath = "image/" + a.prefix + "0.png";
  for (char& c : pagePath)
    if (c == '\\') c = '/';
  if (!SavePng(sheet, outRoot, pagePath, written, error)) return false;
  char line[160];
  std::snprintf(line, sizeof line, "ANIMATION {\n  TEXTURE = \"%s\"\n  HOTSPOT = %d, %d\n", a.prefix.c_str(), a.hotX,
                a.hotY);
  std::string text = line;
  std::snprintf(line, sizeof line, "  FRAMES = %d  FPS = %g  MODE = LOOP\n", a.frames, a.fps);
  text += line;
  for (int f = 0; f < a.frames; ++f) {
    // Frames run left to right, then down. With 4 columns of 64 by 48, frame 5 starts at 64, 48.
    // columns must not be 0.
    std::snprintf(line, sizeof line, "  RECT = 0, 0, 0, %d, %d, %d, %d\n", (f % a.columns) * a.w,
                  (f / a.columns) * a.h, a.w, a.h);
    text += line;
  }
  text += "}\n";
  if (!WriteWholeFile(JoinPath(outRoot, a.vafFile), text.data(), text.size())) {
    *error = "cannot write " + a.vafFile;
    return false;
  }
  written->push_back(a.vafFile);
  return true;
}

}  // namespace datagen
