/*
 * Keeps two sprite copies for a button and chooses between them from the mouse state it polls.
 * SetKind loads the pictures, the owner sets place and scale, Update tests the mouse against that
 * rectangle, and WasClicked hands over the result. A click needs a press and a release over the
 * button, seen by separate Update calls.
 */
#include "game/gui/button.h"

#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/util/geometry.h"
#include "game/app/app_globals.h"
#include "game/gui/alpha_color.h"

namespace {

// Indexed by kind - 1.
constexpr const char* kPictures[12][2] = {
    {"guiButtonOk1", "guiButtonOk2"},           {"guiButtonYes1", "guiButtonYes2"},
    {"guiButtonNo1", "guiButtonNo2"},           {"guiButtonClose1", "guiButtonClose2"},
    {"guiButtonCreate1", "guiButtonCreate2"},   {"guiButtonDelete1", "guiButtonDelete2"},
    {"guiButtonNext1", "guiButtonNext2"},       {"guiButtonPrev1", "guiButtonPrev2"},
    {"guiButtonHSel1", "guiButtonHSel2"},       {"guiButtonDetails1", "guiButtonDetails2"},
    {"guiButtonTimed1", "guiButtonTimed2"},     {"guiButtonUntimed1", "guiButtonUntimed2"},
};

}  // namespace

const char* ButtonPictureName(int kind, bool pressed) {
  if (kind < 1 || kind > 12) return nullptr;
  return kPictures[kind - 1][pressed ? 1 : 0];
}

// Never returns null, so TakePictures can read the size of the result without a check. The caller
// owns the copy and must delete it.
vornSprite* CopyGameSprite(const char* name) {
  vornSprite* master = g_resMgr ? g_resMgr->GetSprite(name) : nullptr;
  if (master) return new vornSprite(*master);
  vorn::DiagLog("nereon: sprite \"%s\" is not declared; it draws nothing", name);
  return new vornSprite(static_cast<vornTexture*>(nullptr), 0.0f, 0.0f, 0.0f, 0.0f);
}

Button::Button() { TakePictures(BUTTON_OK); }

Button::~Button() {
  delete normal;
  delete pressed;
}

void Button::TakePictures(int newKind) {
  delete normal;
  delete pressed;
  normal = CopyGameSprite(ButtonPictureName(newKind, false));
  pressed = CopyGameSprite(ButtonPictureName(newKind, true));
  kind = newKind;
  // The released picture's size sets the hit area and the hot spot of both pictures, so the button
  // stays centred on x, y when they swap.
  halfWidth = normal->texW * 0.5f;
  halfHeight = normal->texH * 0.5f;
  normal->hotX = pressed->hotX = halfWidth;
  normal->hotY = pressed->hotY = halfHeight;
  held = clicked = hover = false;
}

void Button::SetKind(int newKind) {
  // Checked before TakePictures, which deletes the old pictures first and would look up a null
  // name.
  if (!ButtonPictureName(newKind, false)) {
    vorn::DiagLog("nereon: button kind %d is not one of 1..12; kept kind %d", newKind, kind);
    return;
  }
  TakePictures(newKind);
}

void Button::Update(float) {
  float mx = 0.0f, my = 0.0f;
  m_engine->GetMousePosition(&mx, &my);
  vornRect r;
  // A picture 100 wide at scale 0.5 and x 200 is hit from 175 to 225.
  r.x1 = x - halfWidth * scale;
  r.y1 = y - halfHeight * scale;
  r.x2 = x + halfWidth * scale;
  r.y2 = y + halfHeight * scale;
  if (!r.Contains(mx, my)) {
    // Leaving the button cancels the press and also drops a click not yet taken, so the owner
    // should ask WasClicked after each Update.
    hover = held = clicked = false;
    return;
  }
  hover = true;
  if (m_engine->IsKeyHeld(1)) {
    // Only a press that began over the button holds it: one that began
    // outside and is dragged in must not click on release.
    if (held || m_engine->WasKeyPressed(1)) held = true;
  } else if (held) {
    held = false;
    clicked = true;
  }
}

bool Button::WasClicked() {
  const bool c = clicked;
  clicked = false;
  return c;
}

void Button::Render(float alpha) {
  const uint32_t color = WhiteWithAlpha(alpha);
  normal->SetColor(color, -1);
  pressed->SetColor(color, -1);
  if (held) {
    pressed->DrawTransformed(x, y + 1.0f, 0.0f, scale, scale);
  } else if (hover) {
    pressed->DrawTransformed(x, y, 0.0f, scale, scale);
  } else {
    normal->DrawTransformed(x, y, 0.0f, scale, scale);
  }
}
