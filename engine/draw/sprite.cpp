/*
 * Holds one quad ready to draw: the drawing calls rewrite only its corner positions and pass it to
 * the engine, while texture coordinates, colours and depths persist from their setters.
 * Coordinates are fractions of the texture's reported size, so that size has to be known before a
 * rectangle is set. Mirroring swaps coordinates between corners and leaves the positions alone. A
 * sprite that loads its texture from a file takes on freeing it.
 */
#include "engine/draw/sprite.h"

#include <cmath>
#include <utility>

#include "engine/util/engine_override.h"

namespace {

bool IsNoTexture(vornTexture* t) { return t == nullptr || reinterpret_cast<intptr_t>(t) == -1; }

void SwapUV(vornVertex& a, vornVertex& b) {
  std::swap(a.u, b.u);
  std::swap(a.v, b.v);
}

}  // namespace

void vornSprite::InitQuad() {
  for (vornVertex& v : quad.v) v = vornVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
  quad.tex = nullptr;
  quad.blend = VORN_BLEND_DEFAULT;
}

// Stores the texture and its reported size; a size the engine cannot report
// is taken as 1 so texture coordinates never divide by zero.
void vornSprite::TakeTexture(vornTexture* texture) {
  if (IsNoTexture(texture) || !m_engine) {
    quad.tex = nullptr;
    texWidth = texHeight = 1.0f;
    return;
  }
  quad.tex = texture;
  const int w = m_engine->GetTextureWidth(texture, false);
  const int h = m_engine->GetTextureHeight(texture, false);
  texWidth = w > 0 ? static_cast<float>(w) : 1.0f;
  texHeight = h > 0 ? static_cast<float>(h) : 1.0f;
}

vornSprite::vornSprite(vornTexture* texture, float x, float y, float w, float h) {
  vornApplyEngineOverride(m_engine);
  InitQuad();
  TakeTexture(texture);
  // Must follow TakeTexture, which supplies the divisor: x = 32 on a texture 256 wide gives u =
  // 0.125.
  SetTextureRect(x, y, w, h, true);
}

vornSprite::vornSprite(const char* textureFile, float x, float y, float w, float h) {
  vornApplyEngineOverride(m_engine);
  InitQuad();
  vornTexture* t = (m_engine && textureFile) ? m_engine->LoadTexture(textureFile, 0, false) : nullptr;
  TakeTexture(t);
  // A failed load leaves quad.tex null, and the sprite then owns nothing to free.
  ownsTexture = quad.tex != nullptr;
  SetTextureRect(x, y, w, h, true);
}

// The copy holds the same handle without owning it, so a sprite that owns the texture must outlive
// its copies if they are still to be drawn.
vornSprite::vornSprite(const vornSprite& other)
    : vornBasic(other),
      quad(other.quad),
      texX(other.texX),
      texY(other.texY),
      texW(other.texW),
      texH(other.texH),
      texWidth(other.texWidth),
      texHeight(other.texHeight),
      hotX(other.hotX),
      hotY(other.hotY),
      flipX(other.flipX),
      flipY(other.flipY),
      flipMovesHotSpot(other.flipMovesHotSpot),
      ownsTexture(false) {
  vornApplyEngineOverride(m_engine);
}

vornSprite::~vornSprite() {
  if (ownsTexture && quad.tex && m_engine) m_engine->FreeTexture(quad.tex);
}

void vornSprite::Submit() {
  if (m_engine) m_engine->DrawQuad(&quad);
}

void vornSprite::Draw(float x, float y) {
  // The hot spot is an offset from the rectangle's top left corner: x = 100, hotX = 16 and texW =
  // 64 put the left edge at 84 and the right edge at 148.
  const float l = x - hotX, t = y - hotY;
  const float r = x + texW - hotX, b = y + texH - hotY;
  quad.v[0].x = l, quad.v[0].y = t;
  quad.v[1].x = r, quad.v[1].y = t;
  quad.v[2].x = r, quad.v[2].y = b;
  quad.v[3].x = l, quad.v[3].y = b;
  Submit();
}

void vornSprite::DrawTransformed(float x, float y, float angle, float sx, float sy) {
  if (sy == 0.0f) sy = sx;
  // The corners are first measured from the hot spot, which makes it the fixed point of both
  // scaling and rotation; x and y are added last.
  const float l = -hotX * sx, t = -hotY * sy;
  const float r = (texW - hotX) * sx, b = (texH - hotY) * sy;
  const float ox[4] = {l, r, r, l};
  const float oy[4] = {t, t, b, b};
  if (angle == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      quad.v[i].x = ox[i] + x;
      quad.v[i].y = oy[i] + y;
    }
  } else {
    // With y growing downwards a positive angle turns clockwise: at a quarter turn the offset (1,
    // 0) becomes (0, 1), below the hot spot.
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
      quad.v[i].x = ox[i] * c - oy[i] * s + x;
      quad.v[i].y = ox[i] * s + oy[i] * c + y;
    }
  }
  Submit();
}

void vornSprite::DrawStretched(float x1, float y1, float x2, float y2) {
  quad.v[0].x = x1, quad.v[0].y = y1;
  quad.v[1].x = x2, quad.v[1].y = y1;
  quad.v[2].x = x2, quad.v[2].y = y2;
  quad.v[3].x = x1, quad.v[3].y = y2;
  Submit();
}

void vornSprite::SetTexture(vornTexture* texture) {
  // Saved first because TakeTexture overwrites both sizes.
  const float oldW = texWidth, oldH = texHeight;
  TakeTexture(texture);
  if (oldW != texWidth || oldH != texHeight) {
    // Texel 64 of a texture 128 wide has u = 0.5; on one 256 wide the factor 0.5 makes it 0.25,
    // which is texel 64 again. Scaling each corner by itself keeps any mirroring.
    const float ku = oldW / texWidth, kv = oldH / texHeight;
    for (vornVertex& v : quad.v) {
      v.u *= ku;
      v.v *= kv;
    }
  }
}

void vornSprite::SetTexCoords(float x, float y, float w, float h) {
  const float u0 = x / texWidth, u1 = (x + w) / texWidth;
  const float v0 = y / texHeight, v1 = (y + h) / texHeight;
  quad.v[0].u = u0, quad.v[0].v = v0;
  quad.v[1].u = u1, quad.v[1].v = v0;
  quad.v[2].u = u1, quad.v[2].v = v1;
  quad.v[3].u = u0, quad.v[3].v = v1;
  // The corners were just written unmirrored, so each set flag needs exactly one swap, however
  // often the rectangle is changed.
  if (flipX) {
    SwapUV(quad.v[0], quad.v[1]);
    SwapUV(quad.v[3], quad.v[2]);
  }
  if (flipY) {
    SwapUV(quad.v[0], quad.v[3]);
    SwapUV(quad.v[1], quad.v[2]);
  }
}

void vornSprite::SetTextureRect(float x, float y, float w, float h, bool alsoSize) {
  texX = x;
  texY = y;
  if (alsoSize) {
    texW = w;
    texH = h;
  }
  SetTexCoords(texX, texY, texW, texH);
}

void vornSprite::SetFlip(bool newFlipX, bool newFlipY, bool newMovesHotSpot) {
  // The hot spot's old mirroring is undone with the old flags and the new one
  // applied with the new flags, so it always matches the picture.
  if (flipMovesHotSpot) {
    // Mirroring is its own inverse: with texW = 64 a hot spot at 10 goes to 54, and a second pass
    // brings it back to 10.
    if (flipX) hotX = texW - hotX;
    if (flipY) hotY = texH - hotY;
  }
  flipMovesHotSpot = newMovesHotSpot;
  if (flipMovesHotSpot) {
    if (newFlipX) hotX = texW - hotX;
    if (newFlipY) hotY = texH - hotY;
  }
  // The coordinates already show the current flags, so only a changed flag may swap them; swapping
  // for an unchanged one would undo the mirroring.
  if (newFlipX != flipX) {
    SwapUV(quad.v[0], quad.v[1]);
    SwapUV(quad.v[3], quad.v[2]);
    flipX = !flipX;
  }
  if (newFlipY != flipY) {
    SwapUV(quad.v[0], quad.v[3]);
    SwapUV(quad.v[1], quad.v[2]);
    flipY = !flipY;
  }
}

void vornSprite::SetColor(uint32_t argb, int corner) {
  // A corner number outside -1..3 changes nothing.
  if (corner == -1) {
    for (vornVertex& v : quad.v) v.color = argb;
  } else if (corner >= 0 && corner < 4) {
    quad.v[corner].color = argb;
  }
}

void vornSprite::SetZOrder(float z, int corner) {
  if (corner == -1) {
    for (vornVertex& v : quad.v) v.z = z;
  } else if (corner >= 0 && corner < 4) {
    quad.v[corner].z = z;
  }
}
