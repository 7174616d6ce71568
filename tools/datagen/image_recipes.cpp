/*
 * Turns recipe lines into PNG files, one line at a time in list order. Each line is offered first
 * to the character, oyster and mode painters, which get the output root and the list of written
 * files. A line they leave gets one ARGB32 surface here, which the branch for its verb paints and
 * WritePng encodes in memory and saves. The first failure ends the run with a message, and files
 * finished before it stay on disk and in the list.
 */
#include "tools/datagen/image_recipes.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tools/datagen/file_util.h"
#include "tools/datagen/paint.h"
#include "tools/datagen/paint_fx.h"
#include "tools/datagen/paint_oyster.h"
#include "tools/datagen/paint_modes.h"
#include "tools/datagen/paint_scene.h"
#include "tools/datagen/paint_characters.h"
#include "tools/datagen/paint_kit_a.h"
#include "tools/datagen/paint_kit_b.h"
#include "tools/datagen/paint_match3.h"

namespace datagen {

namespace {

// Cairo hands over the PNG in successive pieces, so each is appended to the vector that WritePng
// passes as closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Turns a backslash followed by n into a line break and copies everything else, a lone backslash
// at the end included. The four characters a, \, n, b come out as three.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Empty text gives no parts, so an absent track, field or label draws nothing. Empty parts between
// separators are kept: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// A part without a number still counts, as 0: "10,,5" gives 10, 0 and 5. Callers can therefore
// test only how many parts there were.
std::vector<double> Numbers(const std::string& s) {
  std::vector<double> out;
  for (const std::string& p : Split(s, ',')) out.push_back(std::strtod(p.c_str(), nullptr));
  return out;
}

// The fallback serves a missing argument only. One that is no number reads as 0, which the size
// check in DrawImageRecipes refuses.
int ArgInt(const RecipeLine& r, size_t index, int fallback) {
  if (index >= r.args.size()) return fallback;
  return std::atoi(r.args[index].c_str());
}

}  // namespace

// Encodes the whole image before touching the path, so a failed encoding leaves an existing file
// as it was. The surface must be a cairo_surface_t and stays the caller's to destroy.
bool WritePng(const std::string& path, void* surface, std::string* error) {
  std::vector<uint8_t> bytes;
  cairo_surface_flush(static_cast<cairo_surface_t*>(surface));
  if (cairo_surface_write_to_png_stream(static_cast<cairo_surface_t*>(surface), AppendBytes, &bytes) !=
      CAIRO_STATUS_SUCCESS) {
    *error = "cannot encode " + path;
    return false;
  }
  if (!WriteWholeFile(path, bytes)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool DrawImageRecipes(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                      std::vector<std::string>* written, std::string* error) {
  for (const RecipeLine& r : recipes) {
    // These go out before the argument check below, so MakeCharacterRecipe must cope with a line
    // that has no arguments.
    if (IsCharacterRecipe(r.verb)) {
      if (!MakeCharacterRecipe(r, outRoot, written, error)) return false;
      continue;
    }
    if (r.args.empty()) {
      *error = r.Where() + ": no output file";
      return false;
    }
    bool painted = false;
    // Two answers come back: a false return is an error that ends the run, while painted tells
    // whether the line was taken. A line not taken goes on to the next painter.
    if (!PaintOysterRecipe(r, outRoot, written, error, &painted)) return false;
    if (painted) continue;
    if (!PaintModesRecipe(r, outRoot, written, error, &painted)) return false;
    if (painted) continue;
    const std::string& file = r.args[0];
    int w = 0, h = 0;
    const std::string& v = r.verb;
    // Argument 0 is the file. Square shapes follow it with one size, cursor and caret with frames,
    // width and height, and the others with width and height: a cursor with 4 32 32 makes a sheet
    // of 128 x 32.
    bool square = v == "bubble" || v == "pearl" || v == "shell" || v == "check" || v == "icon";
    int frames = 1;
    if (v == "cursor" || v == "caret") {
      frames = ArgInt(r, 1, 1);
      w = ArgInt(r, 2, 0);
      h = ArgInt(r, 3, 0);
    } else if (square) {
      w = h = ArgInt(r, 1, 0);
    } else {
      w = ArgInt(r, 1, 0);
      h = ArgInt(r, 2, 0);
    }
    // Here w and h measure a single frame. Sizes left out have become 0 and are refused, so the
    // branches below can divide by frames and rely on positive sizes.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || frames < 1 || frames > 64) {
      *error = r.Where() + ": bad size";
      return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * frames, h);
    cairo_t* cr = cairo_create(surface);
    unsigned seed = static_cast<unsigned>(r.Num("seed", 1));
    bool known = true;
    std::string sceneError;
    // A true return means the verb was taken, even when drawing failed, so sceneError must be
    // looked at inside. An unknown kind comes back through known and is reported after the chain.
    if (DrawSceneShape(cr, w, h, v, r.Str("kind"), seed, &known, &sceneError)) {
      if (!sceneError.empty()) {
        // This return skips the shared cleanup below, so both objects are released here.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        *error = r.Where() + ": " + sceneError;
        return false;
      }
    } else if (v == "backdrop") {
      DrawWaterBackdrop(cr, w, h, seed, r.Num("depth", 0.3), static_cast<int>(r.Num("bubbles", 30)),
                        r.Num("seabed", 1) != 0);
      if (r.Has("title")) {
        int lw = std::min(w, 760), lh = std::min(h, 260);
        cairo_save(cr);
        // Centres the logo box across the image and puts its middle at titley. On 1024 x 768 the
        // box is 760 x 260, so it starts at x = 132 and y = 307.2 - 130 = 177.2.
        cairo_translate(cr, (w - lw) / 2.0, h * r.Num("titley", 0.4) - lh / 2.0);
        cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lw, lh);
        cairo_t* lc = cairo_create(logo);
        DrawLogo(lc, lw, lh, Unescape(r.Str("title")), Unescape(r.Str("subtitle")));
        cairo_destroy(lc);
        cairo_set_source_surface(cr, logo, 0, 0);
        cairo_paint(cr);
        // Drops only this function's reference; the context holds its own while the logo is its
        // source. The restore then also undoes the translation, so the caption is placed in
        // whole-image coordinates.
        cairo_surface_destroy(logo);
        cairo_restore(cr);
      }
      if (r.Has("caption")) {
        TextStyle ts;
        ts.size = r.Num("captionsize", 34);
        ts.fillTop = 0xFFFFFFFF;
        ts.fillBottom = palette::kPearlPink;
        DrawTextCentered(cr, w, h, Unescape(r.Str("caption")), w / 2.0, h * r.Num("captiony", 0.72), ts);
      }
    } else if (v == "bubble") {
      DrawBubble(cr, w / 2.0, h / 2.0, w / 2.0 - 1);
    } else if (v == "pearl") {
      DrawPearl(cr, w / 2.0, h / 2.0, w / 2.0 - 2, r.Color("color", palette::kPearl));
    } else if (v == "shell") {
      DrawShell(cr, w / 2.0, h * 0.45, w * 0.42, r.Color("color", palette::kCoral));
    } else if (v == "ray") {
      DrawLightRay(cr, w, h);
    } else if (v == "button") {
      DrawButton(cr, w, h, Unescape(r.Str("text")), r.Color("color", palette::kCoral), r.Num("hover", 0) != 0,
                 r.Num("textsize", 0));
    } else if (v == "panel") {
      DrawPanel(cr, w, h, Unescape(r.Str("title")), Unescape(r.Str("body")), r.Num("titley", 0.1),
                r.Num("titlesize", 0));
      for (const std::string& t : Split(r.Str("track"), '|')) {
        // This v hides the verb only inside the loop; the unknown-shape message further down needs
        // the outer one. An entry without exactly three numbers is skipped.
        std::vector<double> v = Numbers(t);
        if (v.size() == 3) DrawSliderTrack(cr, v[0], v[1], v[2]);
      }
      for (const std::string& f : Split(r.Str("field"), '|')) {
        std::vector<double> v = Numbers(f);
        if (v.size() == 4) DrawInsetField(cr, v[0], v[1], v[2], v[3]);
      }
      for (const std::string& l : Split(r.Str("label"), '|')) {
        // The last '@' divides text from position, so the text may hold one itself: "a@b@100,40"
        // draws "a@b" at 100, 40 in the default size 20.
        size_t at = l.rfind('@');
        if (at == std::string::npos) continue;
        std::vector<double> v = Numbers(l.substr(at + 1));
        if (v.size() < 2) continue;
        TextStyle ts;
        ts.size = v.size() > 2 ? v[2] : 20;
        ts.fillTop = 0xFFFFFFFF;
        ts.fillBottom = palette::kPearl;
        ts.outlineWidth = 1.5;
        ts.shadowAlpha = 0.3;
        DrawTextCentered(cr, w, h, Unescape(l.substr(0, at)), v[0], v[1], ts);
      }
    } else if (v == "check") {
      DrawCheck(cr, w, r.Num("checked", 0) != 0);
    } else if (v == "knob") {
      DrawKnob(cr, w, h, r.Color("color", palette::kCoral));
    } else if (v == "slot") {
      DrawSelectSlot(cr, w, h, r.Num("on", 0) != 0);
    } else if (v == "cursor") {
      for (int f = 0; f < frames; ++f) {
        // Dividing by frames, not frames - 1, keeps the last frame from repeating the first when
        // the loop wraps. Four frames give 0, 0.5, 1, 0.5.
        double t = 0.5 - 0.5 * std::cos(2 * M_PI * f / frames);
        DrawPointer(cr, f * w + 2.0, 2.0, std::min(w, h) - 6.0, t);
      }
    } else if (v == "caret") {
      for (int f = 0; f < frames; ++f) {
        // Swings between 1 and 0.1, so the caret dims without vanishing: four frames give 1, 0.55,
        // 0.1, 0.55.
        double a = 0.55 + 0.45 * std::cos(2 * M_PI * f / frames);
        DrawCaret(cr, f * w + w * 0.3, 1, w * 0.4, h - 2, a);
      }
    } else if (v == "ear") {
      DrawEar(cr, w, h, r.Str("side") == "right");
    } else if (v == "logo") {
      DrawLogo(cr, w, h, Unescape(r.Str("title")), Unescape(r.Str("subtitle")));
    } else if (v == "icon") {
      DrawIcon(cr, w);
    } else if (v == "menu") {
      DrawMenuPlaque(cr, w, h, r.Num("separator", 0));
    } else if (v == "menuitem") {
      DrawMenuItem(cr, w, h, Unescape(r.Str("text")), r.Num("hover", 0) != 0, r.Num("textsize", 0));
    } else if (v == "shadow") {
      DrawShadowBlob(cr, w, h, r.Num("alpha", 0.6));
    } else if (v == "fx") {
      known = DrawFxRecipe(cr, w, h, r);
    } else if (DrawKitBImage(cr, r, w, h)) {
    } else if (v == "match3") {
      known = DrawMatch3Recipe(cr, w, h, r);
    } else {
      // DrawKitBImage above paints from within its condition, hence its empty branch. This call is
      // the last resort, so its result decides whether the verb is unknown.
      known = DrawKitShape(cr, r, w, h);
    }
    cairo_destroy(cr);
    if (!known) {
      cairo_surface_destroy(surface);
      *error = r.Where() + ": unknown shape '" + v + "'";
      return false;
    }
    bool ok = WritePng(JoinPath(outRoot, file), surface, error);
    cairo_surface_destroy(surface);
    if (!ok) return false;
    // Listed only once the file is written, as Build makes its manifest from this list.
    written->push_back(file);
  }
  return true;
}

}  // namespace datagen
