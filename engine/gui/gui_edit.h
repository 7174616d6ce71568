// A one-line text entry inside a window. Typing is taken in the update: every
// entry of a visible window takes the frame's key and character, with or
// without the focus. Its text is drawn centred, with the cursor animation
// just after it.
#pragma once

#include "engine/gui/gui_object.h"

class GUIWindow;
class vornAnimation;
class vornBitmapFont;

class GUIEdit : public vornGUIObject {
 public:
  static constexpr int kBufferSize = 128;
  static constexpr int kMaxLength = 63;  // characters the text may hold
  static constexpr float kMaxWidth = 170.0f;  // pixels, at the font's current scale

  // (x, y) is the window-local top-left of the text area. The cursor
  // animation (or null) is copied and played; the font is shared.
  GUIEdit(int id, float x, float y, float width, vornBitmapFont* font, GUIWindow* window,
          const vornAnimation* cursor, const char* text, float scale);
  ~GUIEdit() override;

  void Render() override;
  void Update(float dt) override;

  // Keeps at most 63 characters; the caret goes to the end. Null is ignored.
  void SetText(const char* newText);
  const char* GetText() const { return text; }

  float x;  // the given x and y minus 2
  float y;
  float width;   // the given width plus 4
  float height;  // the font's line height plus 4
  GUIWindow* window;
  vornAnimation* cursor;  // owned copy, or null
  vornBitmapFont* font;
  int32_t caret = 0;
  float scale;
  char text[kBufferSize] = {};

 private:
  void Type(int key, int ch);
};
