// Drawing data for the toolkit's tests on the real engine, written as files
// of a pack folder: an image sheet and a two-glyph bitmap font with its page.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw/vfnt_format.h"
#include "pack_fixture.h"
#include "support/png_maker.h"

namespace toolkit_test {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kCyan = 0xFF00FFFFu;

// "image\sheet.png", 16 x 8. The left square (0, 0, 8, 8) is red in its
// columns 0-3 and blue in 4-7; the right half holds four 4 x 4 cells, green
// and white on top, yellow and cyan below.
constexpr int kSheetW = 16, kSheetH = 8;
inline uint32_t SheetPixel(int x, int y) {
  if (x < 4) return kRed;
  if (x < 8) return kBlue;
  if (y < 4) return x < 12 ? kGreen : kWhite;
  return x < 12 ? kYellow : kCyan;
}

// "font\mini.fnt" with its page "font\mini.png" (8 x 8): 'A' is a white
// 3 x 5 block at (0, 0), 'B' a green one at (4, 0); both have 1 texel before
// and 1 after. Every other texel of the page is transparent.
constexpr int kGlyphW = 3, kGlyphH = 5, kGlyphPre = 1, kGlyphPost = 1, kGlyphBX = 4;
inline uint32_t PagePixel(int x, int y) {
  if (y >= kGlyphH) return 0;
  if (x < kGlyphW) return kWhite;
  if (x >= kGlyphBX && x < kGlyphBX + kGlyphW) return kGreen;
  return 0;
}

inline std::vector<uint32_t> Pixels(int w, int h, uint32_t (*at)(int, int)) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(at(x, y));
  return px;
}

inline void WriteFiles(const pack_test::fs::path& dir) {
  pack_test::WriteFile(dir / "image" / "sheet.png", testpng::Make(kSheetW, kSheetH, Pixels(kSheetW, kSheetH, SheetPixel)));
  pack_test::WriteFile(dir / "font" / "mini.png", testpng::Make(8, 8, Pixels(8, 8, PagePixel)));
  vornVfntFile font;
  font.glyphs['A'] = {0, 0, kGlyphW, kGlyphH, kGlyphPre, kGlyphPost};
  font.glyphs['B'] = {kGlyphBX, 0, kGlyphW, kGlyphH, kGlyphPre, kGlyphPost};
  const std::vector<uint8_t> bytes = WriteVfntFile(font);
  pack_test::WriteFile(dir / "font" / "mini.fnt", std::string(bytes.begin(), bytes.end()));
}

}  // namespace toolkit_test
