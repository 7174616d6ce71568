// A text label inside a window; clicking it activates it. Its text is drawn
// from the top edge of its rect with the label's alignment.
#pragma once

#include "engine/gui/gui_object.h"

class GUIWindow;
class vornBitmapFont;

class GUIText2 : public vornGUIObject {
 public:
  static constexpr int kBufferSize = 256;  // at most 255 characters

  // (x, y) is the window-local centre. The font is shared; its scale is set
  // to the label's. A fixed-size label is never measured.
  GUIText2(int id, vornBitmapFont* font, GUIWindow* window, float x, float y, float scale, float lineSpacing,
           const char* text, int alignment, bool fixedSize);

  void Render() override;
  void Update(float dt) override;
  bool OnLeftButton(bool isDown) override;

  // Null changes nothing. A fixed-size label gets a zero-size rect; any other
  // is measured at the font's current scale.
  void SetText(const char* newText);
  const char* GetText() const { return text; }

  float x;
  float y;
  float halfWidth = 0.0f;
  float height = 0.0f;
  GUIWindow* window;
  vornBitmapFont* font;
  float scale;
  float lineSpacing;
  int alignment;  // vornTextAlign
  char text[kBufferSize] = {};
  bool fixedSize;

 private:
  void Copy(const char* source);
  void Measure();
};
