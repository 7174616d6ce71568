/*
 * Keeps a bounded copy of a string, sizes a rect around it and draws it with a shared font. Copy
 * must come before Measure, which reads the stored text; Update then turns the half width and
 * height into a rect that follows the window's position and scale.
 */
#include "engine/gui/gui_text2.h"

#include <cstring>

#include "engine/draw/bitmap_font.h"
#include "engine/gui/gui_window.h"

GUIText2::GUIText2(int labelId, vornBitmapFont* textFont, GUIWindow* parent, float lx, float ly, float ownScale,
                   float spacing, const char* initial, int align, bool fixed)
    : vornGUIObject(labelId, true),
      x(lx),
      y(ly),
      window(parent),
      font(textFont),
      scale(ownScale),
      lineSpacing(spacing),
      alignment(align),
      fixedSize(fixed) {
  // The scale is set before Measure because the width is taken at the font's current scale.
  if (font) font->scale = scale;
  Copy(initial);
  if (fixedSize) {
    halfWidth = 1.0f;
    height = 1.0f;
  } else {
    Measure();
  }
}

void GUIText2::Copy(const char* source) {
  // Null makes an empty label at construction; SetText returns before it gets here.
  if (!source) source = "";
  const size_t n = strnlen(source, kBufferSize - 1);
  std::memcpy(text, source, n);
  text[n] = '\0';
}

void GUIText2::Measure() {
  if (!font) return;
  halfWidth = font->GetTextWidth(text, true) / 2.0f;
  height = font->lineHeight * scale;
}

void GUIText2::SetText(const char* newText) {
  if (!newText) return;
  Copy(newText);
  if (fixedSize) {
    halfWidth = 0.0f;
    height = 0.0f;
  } else {
    Measure();
  }
}

void GUIText2::Update(float) {
  if (!window->visible) return;
  const float wx = window->rect.x1, wy = window->rect.y1;
  const float sx = window->scaleX, sy = window->scaleY;
  rect.x1 = (x - halfWidth) * sx + wx;
  rect.y1 = (y - height / 2.0f) * sy + wy;
  rect.x2 = (x + halfWidth) * sx + wx;
  rect.y2 = (y + height / 2.0f) * sy + wy;
  visible = window->visible;
  enabled = window->enabled;
}

bool GUIText2::OnLeftButton(bool isDown) {
  // Only the release activates. The press returns false, but SendMouse has already captured the
  // label, so the release reaches it.
  return !isDown && window->visible && visible && window->enabled;
}

void GUIText2::Render() {
  if (!window->visible || !font) return;
  // Other labels may share this font, so its spacing, scale and colour are set before each draw.
  font->lineSpacing = lineSpacing;
  font->scale = scale * window->scaleX;
  // The opacity comes from the window's colour and the red, green and blue from the label's own.
  font->SetColor((window->color & 0xFF000000u) | (color & 0x00FFFFFFu));
  font->DrawText(rect.x1 + halfWidth, rect.y1, alignment, text);
}
