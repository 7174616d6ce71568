/*
 * Moves and scales a board through opening and closing, and places its buttons to match. Scale,
 * position and speed change by the same step, so Restart must come before each opening, while
 * closing carries on from where opening ended. StepLife ties both to a panel's state; the panel
 * itself sets 3 to start closing.
 */
#include "game/panels/panel_anim.h"

#include "engine/draw/sprite.h"
#include "game/app/shared_layers.h"
#include "game/gui/button.h"

void (*PanelAnim::s_armCapture)() = &ArmTransitionCapture;

void PanelAnim::Restart() {
  x = 512.0f;
  y = 100.0f;
  scaleX = scaleY = 0.0f;
  angle = 0.0f;
  speed = 4.0f;
}

bool PanelAnim::StepOpen(float dt) {
  const float d = dt * speed;
  scaleX += d;
  scaleY += d;
  y += 270.0f * d;
  // Speed loses what the scale gains: from 4 it is near 3 when the board is open, with y near 370.
  speed -= d;
  if (scaleX > 1.0f) scaleX = 1.0f;
  if (scaleY > 1.0f) {
    scaleX = scaleY = 1.0f;
    return true;
  }
  return false;
}

bool PanelAnim::StepClose(float dt) {
  const float d = dt * speed;
  scaleX -= d;
  scaleY -= d;
  y += 270.0f * d;
  speed += d;
  if (scaleX < 0.0f) scaleX = 0.0f;
  // scaleY stays just below 0, which the panels' draw tests take as hidden.
  if (scaleY < 0.0f) {
    if (s_armCapture) s_armCapture();
    return true;
  }
  return false;
}

void PanelAnim::DrawBoard(vornSprite* board) const { board->DrawTransformed(x, y, angle, scaleX, scaleY); }

vornSprite* CopyPanelBoard(const char* name) {
  vornSprite* s = CopyGameSprite(name);
  s->hotX = s->texW * 0.5f;
  s->hotY = s->texH * 0.5f;
  return s;
}

void PanelAnim::PlaceButton(Button* button, float a, float b) const {
  button->SetPosition(OffsetX(a), OffsetY(b));
  button->SetScale(scaleX);
  button->Render(1.0f);
}

bool PanelAnim::StepLife(int32_t& state, float dt) {
  switch (state) {
    case 1:
      if (StepOpen(dt)) state = 2;  // clicks count from the next frame
      return false;
    case 2: return true;
    case 3:
      if (StepClose(dt)) state = 4;
      return false;
    default: return false;
  }
}
