// A picture inside a window, stretched over its rect.
#pragma once

#include "engine/gui/gui_object.h"

class GUIWindow;
class vornSprite;

class GUIImage : public vornGUIObject {
 public:
  // (centreX, centreY) is window-local; the sprite is copied.
  GUIImage(int id, GUIWindow* window, float centreX, float centreY, const vornSprite* sprite, float scale);
  ~GUIImage() override;

  void Render() override;
  void Update(float dt) override;

  GUIWindow* window;
  float centreX;
  float centreY;
  float width;  // the sprite's texture-rectangle size
  float height;
  vornSprite* sprite;  // owned copy, hot spot (0, 0)
  float scale;
};
