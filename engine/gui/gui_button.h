// A push or toggle button inside a window. It is activated when the mouse
// button is let go (anywhere, since the press captured it); a toggle flips its
// checked state on each click.
#pragma once

#include "engine/gui/gui_object.h"

class GUIWindow;
class vornSprite;

class GUIButton : public vornGUIObject {
 public:
  // (centreX, centreY) is window-local. The sprites are copied: a missing
  // hover sprite is the normal one, a missing pressed sprite the hover one.
  // The pressed picture's hot spot is (0, pressedOffset), so a negative
  // offset draws it that many pixels lower. Sounds are sample handles, 0 for
  // none.
  GUIButton(int id, GUIWindow* window, float centreX, float centreY, const vornSprite* normal,
            const vornSprite* hover, const vornSprite* pressed, int clickSound, int hoverSound, bool toggle,
            int pressedOffset);
  ~GUIButton() override;

  void Render() override;
  void Update(float dt) override;
  void SetHovered(bool entered) override;
  bool OnLeftButton(bool isDown) override;

  void SetDown(bool isDown) { down = isDown; }
  bool IsDown() const { return down; }

  bool toggle;
  bool down = false;          // shows the pressed picture; a toggle's checked state
  bool previousDown = false;  // down as it was before the last press
  bool hovered = false;
  float centreX;
  float centreY;
  float width;  // the normal sprite's texture-rectangle size
  float height;
  vornSprite* normalSprite;  // owned copies
  vornSprite* hoverSprite;
  vornSprite* pressedSprite;
  GUIWindow* window;
  int clickSound;
  int hoverSound;
};
