// Bitmap fonts: one sprite per character code 0-255 from a "VFNT" glyph file
// and the PNG of the same name. Text is 8-bit; no kerning, no wrapping; a
// line feed starts a new line.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

class vornSprite;

// The low two bits of DrawText's alignment.
enum vornTextAlign : int {
  VORN_ALIGN_LEFT = 0,    // x is the left edge
  VORN_ALIGN_RIGHT = 1,   // x is the right edge
  VORN_ALIGN_CENTER = 2,  // x is the middle
};

class vornBitmapFont {
 public:
  // A missing or wrong glyph file gives a font that draws nothing and
  // measures 0. The flag is not used.
  explicit vornBitmapFont(const char* glyphFile, bool flag = false);
  ~vornBitmapFont();
  vornBitmapFont(const vornBitmapFont&) = delete;
  vornBitmapFont& operator=(const vornBitmapFont&) = delete;

  // The first line's width, or with multiline the widest line's, in screen
  // units (scale and proportion applied). A code without glyph counts as '?'.
  float GetTextWidth(const char* text, bool multiline);
  // y is the top of the first line. Codes without glyph are skipped.
  void DrawText(float x, float y, int alignment, const char* text);
  // Formats into one shared 1,024-byte buffer (longer results are cut).
  void DrawTextF(float x, float y, int alignment, const char* format, ...) __attribute__((format(printf, 5, 6)));

  void SetColor(uint32_t argb);
  void SetZOrder(float depth);
  void SetBlend(int flags);

  vornTexture* texture = nullptr;  // owned
  vornSprite* glyphs[256] = {};    // owned; null where there is no glyph
  float pre[256] = {};
  float post[256] = {};
  float lineHeight = 0.0f;
  float scale = 1.0f;
  float proportion = 1.0f;  // horizontal factor on top of scale
  float rotation = 0.0f;    // radians, each glyph about its top-left corner
  float tracking = 0.0f;    // extra advance after each glyph, texels
  float lineSpacing = 1.0f;
  uint32_t color = 0xFFFFFFFFu;
  float z = 0.5f;
  int blend = 2;

  static c_VORN* s_engine;  // class-wide; one reference per font

 private:
  float Advance(unsigned char c) const;
  float LineWidth(const char* line) const;  // up to a line feed or the end, in texels
  float StartX(float x, int alignment, const char* line) const;
};
