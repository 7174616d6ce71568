/*
 * Runs a button that belongs to a window: Update derives its screen rectangle from the window's
 * position and scale, the input handlers change the hover and down state, and Render draws the
 * sprite that state selects. Nothing is updated, clicked or drawn while the window or button is
 * hidden. Render uses the rectangle from the last Update.
 */
#include "engine/gui/gui_button.h"

#include "engine/draw/sprite.h"
#include "engine/gui/gui_window.h"

GUIButton::GUIButton(int buttonId, GUIWindow* parent, float cx, float cy, const vornSprite* normal,
                     const vornSprite* hover, const vornSprite* pressed, int click, int hoverSample,
                     bool isToggle, int pressedOffset)
    : vornGUIObject(buttonId, false),
      toggle(isToggle),
      centreX(cx),
      centreY(cy),
      width(normal->texW),
      height(normal->texH),
      normalSprite(new vornSprite(*normal)),
      hoverSprite(new vornSprite(hover ? *hover : *normal)),
      pressedSprite(new vornSprite(pressed ? *pressed : hover ? *hover : *normal)),
      window(parent),
      clickSound(click),
      hoverSound(hoverSample) {
  // These are the button's own copies, so the caller's sprites keep their hot spots.
  normalSprite->hotX = normalSprite->hotY = 0.0f;
  hoverSprite->hotX = hoverSprite->hotY = 0.0f;
  pressedSprite->hotX = 0.0f;
  pressedSprite->hotY = static_cast<float>(pressedOffset);
}

GUIButton::~GUIButton() {
  delete normalSprite;
  delete hoverSprite;
  delete pressedSprite;
}

void GUIButton::Update(float) {
  if (!window->visible || !visible) return;
  const float wx = window->rect.x1, wy = window->rect.y1;
  const float sx = window->scaleX, sy = window->scaleY;
  // With centreX 100, width 40, scale 2 and the window at 10, x1 is (100 - 20) * 2 + 10 = 170 and
  // x2 is 250.
  rect.x1 = (centreX - width / 2.0f) * sx + wx;
  rect.y1 = (centreY - height / 2.0f) * sy + wy;
  rect.x2 = (centreX + width / 2.0f) * sx + wx;
  rect.y2 = (centreY + height / 2.0f) * sy + wy;
  visible = window->visible;
}

void GUIButton::SetHovered(bool entered) {
  if (!window->visible || !visible) return;
  if (entered && hoverSound != 0 && s_engine) s_engine->PlaySample(hoverSound, false);
  hovered = entered;
}

bool GUIButton::OnLeftButton(bool isDown) {
  if (!window->visible || !visible || !window->enabled) return false;
  if (isDown) {
    if (clickSound != 0 && s_engine) s_engine->PlaySample(clickSound, false);
    previousDown = down;
    down = true;
    return false;
  }
  // A toggle flips on release: the first click finds previousDown false and stays down, the second
  // finds it true and comes up. A plain button always comes up.
  down = toggle && !previousDown;
  return true;
}

void GUIButton::Render() {
  if (!window->visible || !visible) return;
  vornSprite* picture = down ? pressedSprite : hovered ? hoverSprite : normalSprite;
  picture->SetColor(vornGuiAlphaColor(window->alpha), -1);
  picture->DrawTransformed(rect.x1, rect.y1, 0.0f, window->scaleX, window->scaleY);
}
