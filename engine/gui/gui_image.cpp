/*
 * Places a private copy of a sprite relative to its window and stretches it over the resulting
 * rect at the window's alpha. Update computes the rect that Render uses.
 */
#include "engine/gui/gui_image.h"

#include "engine/draw/sprite.h"
#include "engine/gui/gui_window.h"

GUIImage::GUIImage(int imageId, GUIWindow* parent, float cx, float cy, const vornSprite* source, float ownScale)
    : vornGUIObject(imageId, true),
      window(parent),
      centreX(cx),
      centreY(cy),
      width(source->texW),
      height(source->texH),
      sprite(new vornSprite(*source)),
      scale(ownScale) {
  // Only the copy loses its hot spot; the source sprite keeps its own.
  sprite->hotX = 0.0f;
  sprite->hotY = 0.0f;
}

GUIImage::~GUIImage() { delete sprite; }

void GUIImage::Update(float) {
  if (!window->visible || !visible) return;
  const float wx = window->rect.x1, wy = window->rect.y1;
  const float sx = window->scaleX, sy = window->scaleY;
  // The image's scale applies to its position too: centre 100, width 40 and scale 0.5 span 40 to
  // 60 in an unscaled window.
  rect.x1 = (centreX - width / 2.0f) * sx * scale + wx;
  rect.y1 = scale * (centreY - height / 2.0f) * sy + wy;
  rect.x2 = (centreX + width / 2.0f) * sx * scale + wx;
  rect.y2 = scale * (centreY + height / 2.0f) * sy + wy;
  visible = window->visible;
  enabled = window->enabled;
}

void GUIImage::Render() {
  if (!window->visible) return;
  sprite->SetColor(vornGuiAlphaColor(window->alpha), -1);
  sprite->DrawStretched(rect.x1, rect.y1, rect.x2, rect.y2);
}
