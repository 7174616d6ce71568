/*
 * Maps a horizontal drag across the rect to a value, and the value back to a knob position.
 * OnLeftButton only switches dragging on or off; OnMouseMove does the work, using the rect from
 * the last Update.
 */
#include "engine/gui/gui_slider.h"

#include "engine/draw/sprite.h"
#include "engine/gui/gui_window.h"

GUISlider::GUISlider(int sliderId, GUIWindow* parent, float cx, float cy, float w, float h, vornSprite* knobSprite,
                     float lo, float hi, float v)
    : vornGUIObject(sliderId, false),
      minimum(lo),
      maximum(hi),
      value(v),
      knob(knobSprite),
      centreX(cx),
      centreY(cy),
      width(w),
      height(h),
      window(parent) {
  // The sprite is shared, so this hot spot also holds for its other users.
  knob->hotX = knob->texW / 2.0f;
  knob->hotY = knob->texH / 2.0f;
}

void GUISlider::SetValue(float v) {
  if (v < minimum) v = minimum;
  if (v > maximum) v = maximum;
  value = v;
}

void GUISlider::Update(float) {
  if (!window->visible) return;
  const float wx = window->rect.x1, wy = window->rect.y1;
  const float sx = window->scaleX, sy = window->scaleY;
  rect.x1 = (centreX - width / 2.0f) * sx + wx;
  rect.y1 = (centreY - height / 2.0f) * sy + wy;
  rect.x2 = (centreX + width / 2.0f) * sx + wx;
  rect.y2 = (centreY + height / 2.0f) * sy + wy;
  visible = window->visible;
}

bool GUISlider::OnLeftButton(bool isDown) {
  dragging = isDown;
  // Returning false lets SendMouse go on to OnMouseMove in the same frame, so a press moves the
  // knob at once.
  return false;
}

bool GUISlider::OnMouseMove(float x, float) {
  if (!dragging) return false;
  const float w = rect.x2 - rect.x1;
  // A window shrunk to nothing would divide 0 by 0: the value stays.
  if (!(w > 0.0f)) return true;
  // A captured drag may leave the rect, so x is held to its ends. In a 200-wide rect with range 0
  // to 100, x 50 gives 25 and x 300 gives 100.
  if (x < 0.0f) x = 0.0f;
  if (x > w) x = w;
  value = minimum + (maximum - minimum) * x / w;
  return true;
}

void GUISlider::Render() {
  if (!window->visible) return;
  const float range = maximum - minimum;
  // An empty range has one place for the knob: the left end.
  const float along = range != 0.0f ? (value - minimum) * (rect.x2 - rect.x1) / range : 0.0f;
  knob->SetColor(vornGuiAlphaColor(window->alpha), -1);
  knob->DrawTransformed(rect.x1 + along, (rect.y1 + rect.y2) / 2.0f, 0.0f, window->scaleX, window->scaleY);
}
