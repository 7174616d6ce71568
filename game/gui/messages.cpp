/*
 * Animates text and a banner as small state machines advanced by dt. AddText turns a string into
 * one SpriteFall per visible character and stores them in the slots of cjMessage, where UpdateAll
 * deletes each one that reports it has finished. cMessageGo runs apart from this: Start arms it,
 * Update walks it through its states and Render draws from the values Update left. Both need
 * Update and Render called regularly by the owner.
 */
#include "game/gui/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_effect.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/alpha_color.h"
#include "game/gui/button.h"

SpriteFall::SpriteFall(const vornSprite* glyph, float px, float py, float hotSpotX, float glyphScale, float wait,
                       float rate, const vornAnimation* bubbleAnim)
    : x(px), y(py), delay(wait), fadeRate(rate), scale(glyphScale) {
  sprite = new vornSprite(*glyph);
  sprite->hotX = hotSpotX;
  sprite->hotY = sprite->texH;
  riseSpeed = m_engine->RandomFloat(10.0f, 50.0f);
  bubbles = new vornParticleEffect("bubbles2.psfv", bubbleAnim);
  bubbles->StartAt(x, y);
}

SpriteFall::~SpriteFall() {
  delete bubbles;
  delete sprite;
}

bool SpriteFall::Update(float dt) {
  // The bubbles run during the wait too, while the glyph itself is still drawn at alpha 0.
  bubbles->Update(dt);
  switch (state) {
    case 0:
      timer += dt;
      if (timer > delay) {
        state = 1;
        timer = 0.0f;
        alpha = 1.0f;
      }
      break;
    case 1:
      // Width grows from 0.7 to 1.2 in about 0.25 s while height drops from 1.2 to 0.7. Settling
      // then takes about 0.2 s and ends near 1.0 by 0.9.
      scaleX += 2.0f * dt;
      scaleY -= 2.0f * dt;
      if (scaleX > 1.2f) state = 2;
      y -= riseSpeed * dt;
      break;
    case 2:
      scaleX -= dt;
      scaleY += dt;
      if (scaleX < 1.0f) {
        state = 3;
        timer = 0.0f;
      }
      y -= riseSpeed * dt;
      break;
    case 3:
      // Takes 1 / fadeRate seconds, so fadeRate must be above 0 or the glyph never finishes and
      // keeps its slot. The glyph widens until alpha falls to 0.5, then narrows again at the same
      // rate.
      alpha -= fadeRate * dt;
      if (alpha < 0.0f) return true;
      if (alpha >= 0.5f) {
        scaleX += 0.5f * dt;
        scaleY -= 0.5f * dt;
      } else {
        scaleX -= 0.5f * dt;
        scaleY += 0.5f * dt;
      }
      y -= riseSpeed * dt;
      break;
    default: break;
  }
  return false;
}

void SpriteFall::Render() {
  bubbles->Render();
  sprite->SetColor(WhiteWithAlpha(alpha), -1);
  sprite->DrawTransformed(x, y, 0.0f, scaleX * scale, scaleY * scale);
}

cjMessage::cjMessage() {
  bubbleTexture = m_engine->LoadTexture("bubbles.png", 0, false);
  if (!bubbleTexture) vorn::DiagLog("nereon: \"bubbles.png\" is missing; the glyph trails draw nothing");
  bubbleAnim = new vornAnimation(bubbleTexture, 1, 1.0f, 0.0f, 0.0f, 64.0f, 64.0f);
  bubbleAnim->hotX = 32.0f;
  bubbleAnim->hotY = 32.0f;
  bubbleAnim->quad.blend = 0;
  bubbleAnim->SetColor(0xFFFFFFFFu, -1);
  bubbleAnim->SetZOrder(0.0f, -1);
}

cjMessage::~cjMessage() {
  // Glyphs go first because their particle effects were made with bubbleAnim, which in turn was
  // made with bubbleTexture.
  for (cjMessageObj*& g : glyphs) {
    delete g;
    g = nullptr;
  }
  delete bubbleAnim;
  if (bubbleTexture) m_engine->FreeTexture(bubbleTexture);
}

void cjMessage::AddText(vornBitmapFont* font, float x, float y, float d0, float fadeRate, float ds, float s, float L,
                        const char* text) {
  if (!font || !text) return;
  // Set before measuring, since the width depends on the current scale. The font keeps this scale
  // and line spacing after the call.
  font->scale = s;
  font->lineSpacing = L;
  const float W = font->GetTextWidth(text, true);
  const float p = font->proportion;
  // Every line starts at this same left edge, so shorter lines are not centred on their own. With
  // x 512 and W 200 they start at 412.
  float penX = x - W / 2.0f;
  float penY = y;
  float d = d0;
  for (const char* at = text; *at; ++at) {
    unsigned char c = static_cast<unsigned char>(*at);
    if (c == '\n') {
      penY += font->lineHeight * s * L;
      penX = x - W / 2.0f;
      continue;
    }
    // A code without a glyph takes the room of '?', as the width above counts
    // it, and shows as '?' unless it is blank; with no '?' either it takes
    // no room.
    const bool blank = c == ' ' || c == '\r';
    if (!font->glyphs[c]) {
      c = '?';
      if (!font->glyphs[c]) continue;
    }
    const vornSprite* glyph = font->glyphs[c];
    const float w = glyph->texW, pre = font->pre[c], post = font->post[c];
    penX += pre * s * p;
    if (!blank) {
      // Puts the hot spot in the middle of the glyph's whole advance, so stretching spreads evenly
      // to both sides. With pre 2, w 20 and post 4, h is 13 - 2 = 11, and the pen, already moved
      // by 2, plus 11 gives 13, half of 26.
      const float h = (pre + w + post) / 2.0f - pre;
      AddGlyph(new SpriteFall(glyph, penX + h * s * p, penY, h, s, d, fadeRate, bubbleAnim));
      d += ds;
    }
    penX += (w + post) * s * p;
  }
}

void cjMessage::AddGlyph(cjMessageObj* glyph) {
  if (!glyph) return;
  for (int i = 1; i < kMessageSlots; ++i) {
    if (glyphs[i]) continue;
    glyphs[i] = glyph;
    // Set at once, so the owner sees the text as running even before the next UpdateAll, which
    // works busy out afresh.
    busy = true;
    return;
  }
  delete glyph;  // every slot taken: the text shows incomplete
}

void cjMessage::UpdateAll(float dt) {
  busy = false;
  for (int i = 1; i < kMessageSlots; ++i) {
    if (!glyphs[i]) continue;
    if (glyphs[i]->Update(dt)) {
      delete glyphs[i];
      glyphs[i] = nullptr;
    } else {
      busy = true;
    }
  }
}

void cjMessage::RenderAll() {
  for (int i = 1; i < kMessageSlots; ++i)
    if (glyphs[i]) glyphs[i]->Render();
}

cMessageGo::cMessageGo() {
  go = CopyGameSprite("go");
  attention = CopyGameSprite("attention");
  bubbles = new vornParticleEffect("particle3.psfv", g_resMgr ? g_resMgr->GetAnimation("bubbles") : nullptr);
  // Born along a horizontal line as wide as the picture.
  bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value = attention->texW;
  bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value = 0.0f;
}

cMessageGo::~cMessageGo() {
  delete bubbles;
  delete attention;
  delete go;
}

// Called in states 6 to 9, so "attention" swells and vanishes in about 0.2 s while "go" comes in.
// The scale keeps growing unseen until state 1 resets it.
void cMessageGo::FadeAttention(float dt) {
  attScale += 5.0f * dt;
  attAlpha = std::max(0.0f, attAlpha - 5.0f * dt);
}

void cMessageGo::Update(float dt) {
  if (state == 0) return;
  bubbles->Update(dt);
  switch (state) {
    case 1:
      attX = 512.0f;
      attY = 820.0f;
      motion = 0.0f;
      attAlpha = 0.0f;
      attScale = 1.0f;
      attBob = 0.0f;
      phase = 0.0f;
      bubbles->StartAt(512.0f, 820.0f);
      state = 4;
      break;
    case 4:
      // Speeds up from 820 to 580, then brakes at the same rate. Braking alone would stop it near
      // 340, so the end mark of 380 is passed while it still rises; a mark above that turning
      // point on the screen might never be reached.
      if (attY > 580.0f) {
        motion += 20.0f * dt;
      } else {
        motion -= 20.0f * dt;
      }
      attY -= 100.0f * motion * dt;
      if (attY < 380.0f) {
        state = 5;
        motion = 0.0f;
      }
      attAlpha = std::min(1.0f, attAlpha + 4.0f * dt);
      bubbles->MoveTo(attX, attY, false);
      break;
    case 5:
      motion += dt;
      if (motion > 1.0f) state = 2;
      break;
    // Runs on the update after the rest ends, so GetState gives 2 only between two updates. An
    // owner that does not look after every Update can miss the signal.
    case 2:
      goX = 512.0f;
      goY = 484.0f;
      motion = 0.0f;
      goAlpha = 0.0f;
      goScale = 1.5f;
      goWobble = 0.0f;
      goRotation = -0.4363323f;  // -25 degrees
      state = 6;
      break;
    case 6:
      FadeAttention(dt);
      goY -= 400.0f * dt;
      // Fade, turn and shrink all end after about 0.25 s: alpha reaches 1, -0.436 + 2 * 0.25
      // passes 0, and 1.5 - 2 * 0.25 is 1.
      goAlpha += 4.0f * dt;
      if (goAlpha > 1.0f) {
        goAlpha = 1.0f;
        state = 7;
      }
      goRotation = std::min(0.0f, goRotation + 2.0f * dt);
      goScale = std::max(1.0f, goScale - 2.0f * dt);
      break;
    case 7:
      FadeAttention(dt);
      // motion is both the angle and the strength of the wobble. It climbs to 10 in about half a
      // second, for a swing of up to 0.1 radians, and state 8 counts it back to 0 so the wobble
      // dies away.
      motion += 20.0f * dt;
      if (motion > 10.0f) state = 8;
      goRotation = 0.01f * motion * std::sin(motion);
      goWobble = 0.003f * motion * std::cos(motion);
      break;
    case 8:
      FadeAttention(dt);
      motion -= 20.0f * dt;
      if (motion < 0.0f) state = 9;
      goRotation = 0.01f * motion * std::cos(motion);
      goWobble = 0.003f * motion * std::sin(motion);
      break;
    case 9:
      FadeAttention(dt);
      // Lasts about 0.2 s, in which goScale gains 1 and goWobble loses 0.6. The main picture so
      // grows by about 0.4, while the copies behind it, which take less of the wobble, spread
      // further.
      goAlpha -= 5.0f * dt;
      if (goAlpha < 0.0f) {
        goAlpha = 0.0f;
        state = 3;
      }
      goScale += 5.0f * dt;
      goWobble -= 3.0f * dt;
      break;
    case 3: state = 0; break;
    default: break;
  }
  phase += 10.0f * dt;
  attBob = 0.05f * std::sin(phase);
}

void cMessageGo::Render() {
  if (state == 0) return;
  attention->quad.blend = 2;
  attention->SetColor(WhiteWithAlpha(attAlpha), -1);
  const float as = attScale + attBob;
  attention->DrawTransformed(attX, attY, 0.0f, as, as);
  bubbles->Render();
  go->quad.blend = 0;
  // Larger copies are fainter and drawn first, so they form a halo behind the main picture. They
  // follow its scale and wobble but not its rotation.
  const struct {
    float alpha, scale;
  } glows[] = {
      {0.1f, 0.01f * std::sin(phase) + 1.3f * goScale + 0.1f * goWobble},
      {0.3f, 0.01f * std::cos(phase) + 1.15f * goScale + 0.3f * goWobble},
      {0.5f, 0.01f * std::sin(phase) + 1.05f * goScale + 0.5f * goWobble},
  };
  for (const auto& g : glows) {
    go->SetColor(WhiteWithAlpha(g.alpha * goAlpha), -1);
    go->DrawTransformed(goX, goY, 0.0f, g.scale, g.scale);
  }
  go->quad.blend = 2;
  go->SetColor(WhiteWithAlpha(goAlpha), -1);
  const float gs = goScale + goWobble;
  go->DrawTransformed(goX, goY, goRotation, gs, gs);
}
