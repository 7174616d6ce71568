/*
 * Each recipe line becomes one page image and one glyph file. BakeOne renders the characters with
 * FreeType, packs them in rows of equal cells, grows their coverage into a rim, and paints shadow,
 * rim and gradient fill before writing both files. The common cell height ties the steps together:
 * the packer spaces rows by it and the painter finds its place in a row from it. BakeFonts shares
 * one FreeType library among all lines and stops at the first that fails.
 */
#include "tools/datagen/font_baker.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/draw/vfnt_format.h"
#include "tools/datagen/file_util.h"
#include "tools/datagen/image_recipes.h"

namespace datagen {

namespace {

// Coverage runs from 0 to 1, stored row by row with w values to a row.
struct Bitmap {
  int w = 0, h = 0;
  std::vector<float> cov;
  float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.f : cov[static_cast<size_t>(y) * w + x]; }
};

// One character on its way to the page. Rendering fills the bitmap, metrics and cell width, and
// packing sets the cell position later. left and top are FreeType's offsets from the pen position
// and baseline to the bitmap's corner.
struct Placed {
  int code = 0;
  Bitmap bmp;
  int left = 0, top = 0, advance = 0;
  int cellX = 0, cellY = 0, cellW = 0;
};

double Ch(unsigned argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; }

// Coverage grown by a disc of radius r, with a soft rim.
std::vector<float> Dilate(const std::vector<float>& cov, int w, int h, double r) {
  std::vector<float> out(cov.size(), 0.f);
  int ir = static_cast<int>(std::ceil(r));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -ir; dy <= ir; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -ir; dx <= ir; ++dx) {
          int xx = x + dx;
          if (xx < 0 || xx >= w) continue;
          float c = cov[static_cast<size_t>(yy) * w + xx];
          // The factor below is at most 1, so a weaker source cannot beat the best found so far.
          if (c <= best) continue;
          // The rim fades over one pixel around r. With r = 2, a source 1 pixel away counts fully,
          // one 2 pixels away by half, and a diagonal (2, 2), about 2.83 away, not at all.
          double k = std::clamp(r + 0.5 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
          best = std::max(best, static_cast<float>(c * k));
        }
      }
      out[static_cast<size_t>(y) * w + x] = best;
    }
  return out;
}

bool BakeOne(const RecipeLine& r, FT_Library ft, const std::string& faceDir, const std::string& charset,
             const std::string& outRoot, std::vector<std::string>* written, std::string* error) {
  if (r.args.empty()) {
    *error = r.Where() + ": no output name";
    return false;
  }
  std::string base = r.args[0];  // e.g. "font/font4": writes font4.fnt and font4.png
  std::string facePath = JoinPath(faceDir, r.Str("face", "DejaVuSans-Bold.ttf"));
  int size = static_cast<int>(r.Num("size", 32));
  double outline = r.Num("outline", 2);
  int shadow = static_cast<int>(r.Num("shadow", 1));
  int pageW = static_cast<int>(r.Num("page", 512));
  // Room below each line as a share of its height: texts that step lines by
  // half a cell still read apart.
  double leading = r.Num("leading", 0);
  unsigned top = r.Color("top", 0xFFFFFFFF), bottom = r.Color("bottom", 0xFFF2C057);
  unsigned edge = r.Color("edge", 0xFF062235);
  // Writing the leading test as a negated range also refuses a value that is not a number.
  if (size < 6 || size > 200 || outline < 0 || outline > 8 || shadow < 0 || shadow > 8 || pageW < 64 ||
      pageW > 4096 || !(leading >= 0 && leading <= 2)) {
    *error = r.Where() + ": bad font parameters";
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(ft, facePath.c_str(), 0, &face)) {
    *error = r.Where() + ": cannot open " + facePath;
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  // FreeType gives these metrics in 64ths of a pixel. Both are rounded away from the baseline so
  // that no row is lost: 1857 becomes 30, and a descender of -484 becomes -8.
  int asc = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int desc = static_cast<int>(face->size->metrics.descender >> 6);  // negative
  // Leaves room on each side for the rim and the shadow beyond it, plus one spare pixel, so
  // neighbouring cells do not paint into each other. Outline 2 and shadow 1 give 4.
  int pad = static_cast<int>(std::ceil(outline)) + shadow + 1;
  int cellH = asc - desc + 2 * pad;
  // Glyphs are placed from the top of the cell, so the extra height falls below them. A cell of 46
  // with leading 0.5 grows to 69.
  cellH += static_cast<int>(std::lround(cellH * leading));

  std::vector<Placed> glyphs;
  // The unsigned type keeps codes above 127 positive, which matters when the code indexes the
  // glyph table below.
  for (unsigned char c : charset) {
    Placed p;
    p.code = c;
    // Text is 8-bit: each byte is read as the Latin-1 character of that code.
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
      FT_Done_Face(face);
      *error = r.Where() + ": no glyph for code " + std::to_string(c);
      return false;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    p.bmp.w = static_cast<int>(b.width);
    p.bmp.h = static_cast<int>(b.rows);
    p.bmp.cov.resize(static_cast<size_t>(p.bmp.w) * p.bmp.h);
    // FreeType's rows lie pitch bytes apart, which can be more than the width. The copy drops that
    // padding.
    for (int y = 0; y < p.bmp.h; ++y)
      for (int x = 0; x < p.bmp.w; ++x)
        p.bmp.cov[static_cast<size_t>(y) * p.bmp.w + x] = b.buffer[y * b.pitch + x] / 255.f;
    p.left = face->glyph->bitmap_left;
    p.top = face->glyph->bitmap_top;
    p.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    // A character without pixels, such as a space, still gets a cell one pixel wide. Its spacing
    // comes from the advance.
    p.cellW = p.bmp.w > 0 ? p.bmp.w + 2 * pad : 1;
    glyphs.push_back(std::move(p));
  }
  FT_Done_Face(face);

  // Shelf packing with a one-texel gap so filtering never bleeds.
  int x = 0, y = 0;
  for (Placed& p : glyphs) {
    if (p.cellW + 1 > pageW) {
      *error = r.Where() + ": glyph wider than the page";
      return false;
    }
    // With a 512 page, a 20-wide cell at x = 500 would end at 520, so it starts a new row. For
    // cells 46 high that row lies 47 further down.
    if (x + p.cellW > pageW) {
      x = 0;
      y += cellH + 1;
    }
    p.cellX = x;
    p.cellY = y;
    x += p.cellW + 1;
  }
  int pageH = y + cellH;

  std::vector<float> cov(static_cast<size_t>(pageW) * pageH, 0.f);
  for (const Placed& p : glyphs) {
    // Adding asc - top puts every baseline at the same depth in its cell. With asc 30, a glyph
    // whose top is 23 starts 7 rows below the padding.
    int ox = p.cellX + pad, oy = p.cellY + pad + (asc - p.top);
    for (int gy = 0; gy < p.bmp.h; ++gy)
      for (int gx = 0; gx < p.bmp.w; ++gx) {
        int px = ox + gx, py = oy + gy;
        if (px >= 0 && py >= 0 && px < pageW && py < pageH)
          cov[static_cast<size_t>(py) * pageW + px] = p.bmp.cov[static_cast<size_t>(gy) * p.bmp.w + gx];
      }
  }
  std::vector<float> rim = outline > 0 ? Dilate(cov, pageW, pageH, outline) : cov;

  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
  // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
  cairo_surface_flush(page);
  unsigned char* data = cairo_image_surface_get_data(page);
  int stride = cairo_image_surface_get_stride(page);
  for (int py = 0; py < pageH; ++py) {
    // Rows repeat every cellH + 1 pixels, so the page row alone gives the place in the cell. With
    // cellH 46 and pad 4, row 51 gives 0, the top of the second row's gradient, which ends at the
    // descender.
    int inCell = (py % (cellH + 1)) - pad;
    double t = std::clamp(inCell / double(asc - desc), 0.0, 1.0);
    double fr = Ch(top, 16) * (1 - t) + Ch(bottom, 16) * t;
    double fg = Ch(top, 8) * (1 - t) + Ch(bottom, 8) * t;
    double fb = Ch(top, 0) * (1 - t) + Ch(bottom, 0) * t;
    for (int px = 0; px < pageW; ++px) {
      size_t i = static_cast<size_t>(py) * pageW + px;
      // Premultiplied: shadow, then the rim over it, then the fill over both.
      double sa = 0;
      // Looking up and to the left in the rim makes the shadow fall down and to the right, at 45
      // percent strength.
      if (shadow > 0 && px >= shadow && py >= shadow) sa = rim[i - static_cast<size_t>(shadow) * pageW - shadow] * 0.45;
      double ra = outline > 0 ? rim[i] : 0.0;
      double fa = cov[i];
      // The shadow is black, so it contributes alpha but no colour.
      double a = sa, r = 0, g = 0, b = 0;
      r = r * (1 - ra) + Ch(edge, 16) * ra;
      g = g * (1 - ra) + Ch(edge, 8) * ra;
      b = b * (1 - ra) + Ch(edge, 0) * ra;
      a = a * (1 - ra) + ra;
      r = r * (1 - fa) + fr * fa;
      g = g * (1 - fa) + fg * fa;
      b = b * (1 - fa) + fb * fa;
      a = a * (1 - fa) + fa;
      // Cairo's ARGB32 is a native 32-bit word with alpha in the top byte, so the pixel is built
      // as a number and not byte by byte.
      uint32_t pix = (static_cast<uint32_t>(std::lround(a * 255)) << 24) |
                     (static_cast<uint32_t>(std::lround(r * 255)) << 16) |
                     (static_cast<uint32_t>(std::lround(g * 255)) << 8) | static_cast<uint32_t>(std::lround(b * 255));
      std::memcpy(data + py * stride + px * 4, &pix, 4);
    }
  }
  cairo_surface_mark_dirty(page);

  vornVfntFile records;
  for (const Placed& p : glyphs) {
    vornVfntGlyph& g = records.glyphs[p.code];
    g.x = p.cellX;
    g.y = p.cellY;
    g.w = p.cellW;
    g.h = cellH;
    g.pre = p.bmp.w > 0 ? p.left - pad : 0;
    // pre + w + post must equal the advance, so the padding does not widen the text. With left 1,
    // pad 4, width 28 and advance 22, pre is -3 and post is -3.
    g.post = p.advance - g.pre - g.w;
  }
  std::string fontFile = base + ".fnt";
  std::string pageFile = VfntTextureName(fontFile);
  bool ok = WritePng(JoinPath(outRoot, pageFile), page, error);
  // Released before the result is looked at, so a failed write frees the page too.
  cairo_surface_destroy(page);
  if (!ok) return false;
  if (!WriteWholeFile(JoinPath(outRoot, fontFile), WriteVfntFile(records))) {
    *error = "cannot write " + fontFile;
    return false;
  }
  // Both names are added only once both files are written.
  written->push_back(fontFile);
  written->push_back(pageFile);
  return true;
}

}  // namespace

bool BakeFonts(const std::vector<RecipeLine>& recipes, const std::string& faceDir, const std::string& charset,
               const std::string& outRoot, std::vector<std::string>* written, std::string* error) {
  FT_Library ft = nullptr;
  if (FT_Init_FreeType(&ft)) {
    *error = "FreeType does not start";
    return false;
  }
  bool ok = true;
  for (const RecipeLine& r : recipes) {
    if (r.verb != "font") {
      *error = r.Where() + ": unknown recipe '" + r.verb + "'";
      // Leaving by break, not return, lets the FreeType library be released below.
      ok = false;
      break;
    }
    if (!BakeOne(r, ft, faceDir, charset, outRoot, written, error)) {
      ok = false;
      break;
    }
  }
  FT_Done_FreeType(ft);
  return ok;
}

}  // namespace datagen
