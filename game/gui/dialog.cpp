#include "game/gui/dialog.h"

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/alpha_color.h"
#include "game/gui/button.h"
#include "game/gui/text_fit.h"
#include "game/profile/profile_files.h"

Dialog::Dialog() {
  font = g_resMgr ? g_resMgr->GetFont("sevilla_decor") : nullptr;
  bubble = CopyGameSprite("guiDialog");
  first = new Button;
  second = new Button;
  hotX = bubble->hotX;
  hotY = bubble->hotY;
  timer.Restart(10000);
}

Dialog::~Dialog() {
  delete first;
  delete second;
  delete bubble;
}

void Dialog::Show(float px, float py, int dialogType, float textScaleIn, float bubbleScaleIn, const char* shownText) {
  text = shownText ? shownText : "";
  state = 1;
  type = dialogType;
  x = px;
  y = py;
  timer.Restart(10000);
  textScale = textScaleIn;
  bubbleScale = bubbleScaleIn;
  fade = 0.0f;
  below = y < 300.0f;
  // The picture is mirrored about its declared hot spot (the tail's tip),
  // which stays where the script puts it: the placing below relies on that.
  if (x > 512.0f) {
    flipped = true;
    bubble->SetFlip(true, below, false);
    buttonOffsetX = 320.0f;
    buttonOffsetY = 5.0f;
    hotX = bubble->hotX + bubble->texW * bubbleScale;
    hotY = bubble->hotY;
    if (x < 562.0f) x += 20.0f;
  } else {
    flipped = false;
    bubble->SetFlip(false, below, false);
    buttonOffsetX = -285.0f;
    buttonOffsetY = 5.0f;
    hotX = bubble->hotX;
    hotY = bubble->hotY;
    if (x > 462.0f) x += 20.0f;
  }
  switch (type) {
    case DIALOG_OK: first->SetKind(BUTTON_OK); break;
    case DIALOG_NEXT: first->SetKind(BUTTON_NEXT); break;
    case DIALOG_YES_NO:
      first->SetKind(BUTTON_YES);
      second->SetKind(BUTTON_NO);
      break;
    case DIALOG_CLOSE: first->SetKind(BUTTON_CLOSE); break;
    case DIALOG_TIMED:
      first->SetKind(BUTTON_TIMED);
      second->SetKind(BUTTON_UNTIMED);
      break;
    default: break;
  }
  // A button this bubble does not draw keeps the place of an older bubble;
  // at scale 0 it can no longer be hit there.
  const bool drawsFirst = HasButtons();
  const bool drawsSecond = type == DIALOG_YES_NO || type == DIALOG_TIMED;
  if (!drawsFirst) first->SetScale(0.0f);
  if (!drawsSecond) second->SetScale(0.0f);
  m_engine->PlayStreamOnce("dialog.ogg", g_profile.soundVolume);
}

void Dialog::Update(float dt) {
  if (state == 0) return;
  first->Update(dt);
  second->Update(dt);
  switch (state) {
    case 1:
      fade += 6.0f * dt;
      if (fade > 1.0f) {
        fade = 1.0f;
        state = 2;
        timer.Restart(1000);
      }
      break;
    case 2:
      if (type == DIALOG_SELF && vornTickCount() - timer.start > 1000u && m_engine->WasKeyPressed(1)) {
        timer.Restart(1000);
        state = 3;
      }
      break;
    case 3:
      fade -= 8.0f * dt;
      if (fade < 0.0f) {
        fade = 0.0f;
        state = 0;
      }
      break;
    default: break;
  }
}

bool Dialog::HasButtons() const {
  return type == DIALOG_OK || type == DIALOG_NEXT || type == DIALOG_CLOSE || type == DIALOG_YES_NO ||
         type == DIALOG_TIMED;
}

float Dialog::ButtonRowY(float s) const {
  // On the lower rim: just above the tip, or, for a bubble opened below its
  // point and so mirrored top to bottom, as far above its lower edge (else
  // the row lies over the first line of text).
  if (!below) return y - buttonOffsetY * s;
  const float lowerEdge = 150.0f + static_cast<float>(bubble->texH) - bubble->hotY;
  const float rimToEdge = static_cast<float>(bubble->texH) - bubble->hotY + buttonOffsetY;
  return y + (lowerEdge - rimToEdge) * s;
}

void Dialog::Render(float a) {
  if (state == 0) return;
  const bool hasButtons = HasButtons();
  const float s = bubbleScale;
  const float f = fade;
  const uint32_t color = WhiteWithAlpha(f * a);
  bubble->SetColor(color, -1);
  bubble->DrawTransformed(x - hotX * f, below ? y + 150.0f * f * s : y, 0.0f, f * s, f * s);

  if (font) {
    font->SetColor(color);
    font->lineSpacing = 0.5f;
    // What fits the bubble is measured fully grown, so the cut stays the
    // same while it fades.
    font->scale = textScale;
    const float fullX = flipped ? x - (hotX - 40.0f * s) : x + s * (hotX + 95.0f);
    const float fullY = below ? y - s * (hotY - 30.0f * s - 150.0f) : y - s * (hotY - 10.0f * s);
    const float right = x - hotX + (bubble->texW - bubble->hotX) * s - 12.0f * s;
    // The lines end above the button row, where the bubble has one.
    const float bottom = hasButtons ? ButtonRowY(s) - 4.0f * s
                                    : (below ? y + 150.0f * s : y) + (bubble->texH - bubble->hotY) * s;
    const float lineH = font->lineHeight * textScale;
    const float step = lineH * 0.5f;
    const int lines = step > 0.0f ? static_cast<int>((bottom - fullY - lineH) / step) + 1 : 1;
    const std::string shown = FitText(font, text.c_str(), right - fullX, lines < 1 ? 1 : lines);
    font->scale = textScale * f;
    const float tx = flipped ? x - f * (hotX - 40.0f * s) : x + s * f * (hotX + 95.0f);
    const float ty = below ? y - s * f * (hotY - 30.0f * s - 150.0f) : y - s * f * (hotY - 10.0f * s);
    font->DrawText(tx, ty, VORN_ALIGN_LEFT, shown.c_str());
  }

  const float k = f * s;
  const float by = y + (ButtonRowY(s) - y) * f;
  switch (type) {
    case DIALOG_OK:
    case DIALOG_NEXT:
    case DIALOG_CLOSE:
      first->SetPosition(x - buttonOffsetX * k, by);
      first->SetScale(k);
      first->Render(a * f);
      break;
    case DIALOG_YES_NO:
    case DIALOG_TIMED: {
      const float gap = type == DIALOG_YES_NO ? 45.0f : 65.0f;
      first->SetPosition(x - (buttonOffsetX + gap) * k, by);
      second->SetPosition(x - (buttonOffsetX - gap) * k, by);
      first->SetScale(k);
      second->SetScale(k);
      first->Render(a * f);
      second->Render(a * f);
      break;
    }
    default: break;
  }
}

int Dialog::GetResult() {
  if (first->WasClicked()) return 1;
  if (second->WasClicked()) return 2;
  return 0;
}
