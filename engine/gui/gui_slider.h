// A horizontal slider inside a window. While the left button is held after a
// press on it, every frame maps the mouse's x across the rect onto the range
// and reports the slider as activated.
#pragma once

#include "engine/gui/gui_object.h"

class GUIWindow;
class vornSprite;

class GUISlider : public vornGUIObject {
 public:
  // The knob is the resource manager's sprite itself (not copied, not
  // owned); its hot spot is moved to its centre. The value is kept as given.
  GUISlider(int id, GUIWindow* window, float centreX, float centreY, float width, float height, vornSprite* knob,
            float minimum, float maximum, float value);

  void Render() override;
  void Update(float dt) override;
  bool OnLeftButton(bool isDown) override;
  bool OnMouseMove(float x, float y) override;

  // Clamped into minimum..maximum.
  void SetValue(float v);
  float GetValue() const { return value; }

  bool dragging = false;
  float minimum;
  float maximum;
  float value;
  vornSprite* knob;
  float centreX;
  float centreY;
  float width;
  float height;
  GUIWindow* window;
};
