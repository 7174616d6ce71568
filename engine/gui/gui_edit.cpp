/*
 * Edits a short text from the engine's last key and character and draws it centred in a window.
 * Update derives the rect from the window's, then hands the input to Type, which deletes or
 * inserts at the caret. Render relies on the rect of the last update, and sets the shared font's
 * colour and scale again on each draw. A hidden window stops both placing and typing.
 */
#include "engine/gui/gui_edit.h"

#include <cstring>

#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/gui/gui_window.h"

namespace {
constexpr int kBackspace = 8;
}

GUIEdit::GUIEdit(int editId, float ex, float ey, float w, vornBitmapFont* textFont, GUIWindow* parent,
                 const vornAnimation* cursorSource, const char* initial, float ownScale)
    : vornGUIObject(editId, false),
      x(ex - 2.0f),
      y(ey - 2.0f),
      width(w + 4.0f),
      height((textFont ? textFont->lineHeight : 0.0f) + 4.0f),
      window(parent),
      cursor(cursorSource ? new vornAnimation(*cursorSource) : nullptr),
      font(textFont),
      scale(ownScale) {
  if (cursor) cursor->Play();
  SetText(initial);
}

GUIEdit::~GUIEdit() { delete cursor; }

void GUIEdit::SetText(const char* newText) {
  if (!newText) return;
  const size_t n = strnlen(newText, kMaxLength);
  std::memcpy(text, newText, n);
  text[n] = '\0';
  caret = static_cast<int32_t>(n);
}

void GUIEdit::Update(float dt) {
  if (!window->visible) return;
  const float wx = window->rect.x1, wy = window->rect.y1;
  const float sx = window->scaleX, sy = window->scaleY;
  rect.x1 = x * sx + wx;
  rect.y1 = y * sy + wy;
  rect.x2 = rect.x1 + width * sx;
  rect.y2 = rect.y1 + height * sy;
  visible = window->visible;
  enabled = window->enabled;
  if (cursor) cursor->Update(dt);
  if (s_engine) Type(s_engine->GetLastKey(), s_engine->GetLastChar());
}

void GUIEdit::Type(int key, int ch) {
  const int length = static_cast<int>(strnlen(text, kBufferSize - 1));
  // A caret outside the text is put at its end, since the moves below would otherwise use negative
  // sizes or offsets.
  if (caret < 0 || caret > length) caret = length;
  if (key == kBackspace) {
    if (caret == 0) return;
    // The count includes the terminator: with "abc" and the caret at 3, one byte moves and "ab" is
    // left.
    std::memmove(text + caret - 1, text + caret, static_cast<size_t>(length - caret + 1));
    --caret;
    return;
  }
  if (ch == 0 || ch == 13 || ch == 10) return;
  // Glyphs of zero or negative advance never reach the width limit, so the
  // length is bounded on its own.
  if (length >= kMaxLength) return;
  // The width is known only after the insertion, so the old buffer is kept to undo a character
  // that makes the text too wide.
  char saved[kBufferSize];
  std::memcpy(saved, text, sizeof saved);
  std::memmove(text + caret + 1, text + caret, static_cast<size_t>(length - caret));
  text[caret] = static_cast<char>(ch);
  text[length + 1] = '\0';
  ++caret;
  if (font && font->GetTextWidth(text, true) > kMaxWidth) {
    std::memcpy(text, saved, sizeof text);
    --caret;
  }
}

void GUIEdit::Render() {
  if (!window->visible || !font) return;
  const uint32_t c = (window->color & 0xFF000000u) | (color & 0x00FFFFFFu);
  font->SetColor(c);
  font->scale = scale * window->scaleX;
  font->DrawText(rect.x1 + 2.0f + width * window->scaleX / 2.0f, rect.y1 + 4.0f, VORN_ALIGN_CENTER, text);
  if (!cursor) return;
  const float textWidth = font->GetTextWidth(text, true);
  cursor->SetColor(c, -1);
  // The cursor starts half a text width past the middle: width 200, text 60 and scale 1 put it 130
  // right of rect.x1.
  cursor->DrawTransformed(rect.x1 + window->scaleX * (width / 2.0f + textWidth / 2.0f),
                          rect.y1 + (rect.y2 - rect.y1) / 3.0f, 0.0f, window->scaleX, window->scaleX);
}
