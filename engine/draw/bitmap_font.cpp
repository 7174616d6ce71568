/*
 * Builds one sprite per character code present in a glyph file, then measures and draws 8-bit text
 * with them. Measuring sums advances in texels and scales the total, while drawing moves a pen by
 * the same parts already scaled. The colour, depth and blend setters push their value into the
 * existing glyph sprites, so writing those public fields alone does not change what is drawn. The
 * engine reference taken at construction is given back last, after the glyphs and the texture.
 */
#include "engine/draw/bitmap_font.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "engine/draw/vfnt_format.h"
#include "engine/util/engine_override.h"

c_VORN* vornBitmapFont::s_engine = nullptr;

vornBitmapFont::vornBitmapFont(const char* glyphFile, bool) {
  // Taken before the early returns, so the destructor has a reference to give back even when the
  // font failed to load.
  s_engine = vornAcquireToolkitEngine();
  if (!s_engine || !glyphFile) return;
  int size = 0;
  char* buf = s_engine->ReadPackFile(glyphFile, &size);
  if (!buf) {
    vorn::DiagLog("font: \"%s\" is in no pack; the font draws nothing", glyphFile);
    return;
  }
  vornVfntFile file;
  const bool ok = size > 0 && ReadVfntFile(reinterpret_cast<const uint8_t*>(buf), static_cast<size_t>(size), &file);
  s_engine->FreePackFile(buf);
  if (!ok) {
    const bool shortFile = size < 0 || static_cast<size_t>(size) < kVfntFileSize;
    vorn::DiagLog("font: \"%s\" is not a glyph file (%s); the font draws nothing", glyphFile,
                  shortFile ? "too short" : "wrong tag");
    return;
  }
  const std::string pictureName = VfntTextureName(glyphFile);
  texture = s_engine->LoadTexture(pictureName.c_str(), 0, false);
  if (!texture)
    vorn::DiagLog("font: \"%s\" has no picture \"%s\"; its glyphs draw nothing", glyphFile, pictureName.c_str());
  // Runs even without a picture, because the glyph sizes and spacing come from the glyph file.
  for (int c = 0; c < kVfntGlyphCount; ++c) {
    const vornVfntGlyph& g = file.glyphs[static_cast<size_t>(c)];
    if (!g.Present()) continue;
    glyphs[c] = new vornSprite(texture, static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w),
                               static_cast<float>(g.h));
    pre[c] = static_cast<float>(g.pre);
    post[c] = static_cast<float>(g.post);
    if (static_cast<float>(g.h) > lineHeight) lineHeight = static_cast<float>(g.h);
  }
}

vornBitmapFont::~vornBitmapFont() {
  // The glyph sprites refer to the texture, so they go before it is freed, and freeing it still
  // needs the engine.
  for (vornSprite*& g : glyphs) {
    delete g;
    g = nullptr;
  }
  if (texture && s_engine) s_engine->FreeTexture(texture);
  texture = nullptr;
  vornReleaseToolkitEngine(s_engine);
}

float vornBitmapFont::Advance(unsigned char c) const {
  if (!glyphs[c]) {
    c = '?';
    if (!glyphs[c]) return 0.0f;
  }
  // The glyph's width between its two margins: pre 1, width 10, post 2 and tracking 0 advance by
  // 13 texels.
  return pre[c] + glyphs[c]->texW + post[c] + tracking;
}

float vornBitmapFont::LineWidth(const char* line) const {
  float w = 0.0f;
  for (const char* p = line; *p && *p != '\n'; ++p) w += Advance(static_cast<unsigned char>(*p));
  return w;
}

float vornBitmapFont::GetTextWidth(const char* text, bool multiline) {
  if (!text) return 0.0f;
  const float k = scale * proportion;
  if (!multiline) return LineWidth(text) * k;
  float widest = 0.0f;
  const char* p = text;
  // LineWidth stops at a line feed, so each pass measures one line and then skips the whole run of
  // breaks; blank lines add no width.
  while (*p) {
    const float w = LineWidth(p);
    if (w > widest) widest = w;
    while (*p && *p != '\n') ++p;
    while (*p == '\n' || *p == '\r') ++p;  // the breaks between lines
  }
  return widest * k;
}

float vornBitmapFont::StartX(float x, int alignment, const char* line) const {
  switch (alignment & 3) {
    case VORN_ALIGN_RIGHT: return x - LineWidth(line) * scale * proportion;
    case VORN_ALIGN_CENTER: return x - LineWidth(line) * scale * proportion / 2.0f;
    default: return x;
  }
}

void vornBitmapFont::DrawText(float x, float y, int alignment, const char* text) {
  if (!text) return;
  const float k = scale * proportion;
  float pen = StartX(x, alignment, text);
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      y += scale * lineHeight * lineSpacing;
      // Each line is aligned afresh from the original x, using the width of the text after the
      // feed.
      pen = StartX(x, alignment, p + 1);
      continue;
    }
    vornSprite* g = glyphs[c];
    if (!g) continue;
    const float gx = pen + pre[c] * k;
    g->DrawTransformed(gx, y, rotation, k, scale);
    // With pen 100, k 2, pre 1, width 10 and post 2, the glyph is drawn at 102 and the pen moves
    // to 126. Proportion affects the horizontal factor k, not the vertical one.
    pen = gx + (g->texW + post[c] + tracking) * k;
  }
}

void vornBitmapFont::DrawTextF(float x, float y, int alignment, const char* format, ...) {
  static char buffer[1024];
  if (!format) return;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // After a formatting error the buffer's content can't be relied on, so an empty text is drawn.
  if (n < 0) buffer[0] = '\0';
  DrawText(x, y, alignment, buffer);
}

void vornBitmapFont::SetColor(uint32_t argb) {
  color = argb;
  for (vornSprite* g : glyphs)
    if (g) g->SetColor(argb, -1);
}

void vornBitmapFont::SetZOrder(float depth) {
  z = depth;
  for (vornSprite* g : glyphs)
    if (g) g->SetZOrder(depth, -1);
}

void vornBitmapFont::SetBlend(int flags) {
  blend = flags;
  for (vornSprite* g : glyphs)
    if (g) g->quad.blend = static_cast<uint32_t>(flags);
}
