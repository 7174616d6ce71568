// The basic drawing object: a rectangle of a texture drawn as one quad, with
// a hot spot, per-corner colours and depths, blend flags and mirroring.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/draw/batch_types.h"

class vornSprite : public vornBasic {
 public:
  // A sprite on a texture it does not own; null or -1 means no texture.
  vornSprite(vornTexture* texture, float x, float y, float w, float h);
  // Loads the texture by file name and owns it.
  vornSprite(const char* textureFile, float x, float y, float w, float h);
  // A copy shares the texture and never frees it.
  vornSprite(const vornSprite& other);
  vornSprite& operator=(const vornSprite&) = delete;
  ~vornSprite() override;

  // Places the hot spot at (x, y).
  void Draw(float x, float y);
  // Scaled by (sx, sy) and turned clockwise by angle radians about the hot
  // spot; sy 0 means sy = sx.
  void DrawTransformed(float x, float y, float angle, float sx, float sy);
  // Corners at (x1, y1) and (x2, y2); the hot spot is not used.
  void DrawStretched(float x1, float y1, float x2, float y2);

  // Keeps the same texels selected when the new texture's size differs.
  void SetTexture(vornTexture* texture);
  // w and h change only with alsoSize; the flips are applied again and the
  // hot spot stays.
  void SetTextureRect(float x, float y, float w, float h, bool alsoSize);
  void SetFlip(bool flipX, bool flipY, bool flipMovesHotSpot);
  // corner 0-3 in quad order (TL, TR, BR, BL), -1 for all four.
  void SetColor(uint32_t argb, int corner);
  void SetZOrder(float z, int corner);

  vornTexture* GetTexture() const { return quad.tex; }

  // Fields read and written directly by their users.
  vornQuad quad;
  float texX = 0.0f;  // texture rect, in texels
  float texY = 0.0f;
  float texW = 0.0f;
  float texH = 0.0f;
  float texWidth = 1.0f;  // the texture's reported size; 1 x 1 without texture
  float texHeight = 1.0f;
  float hotX = 0.0f;
  float hotY = 0.0f;
  bool flipX = false;
  bool flipY = false;
  bool flipMovesHotSpot = false;
  bool ownsTexture = false;

 protected:
  // Sets u, v for a texel rectangle unflipped, then mirrors them as the flip
  // flags say. The stored texture rect is not touched.
  void SetTexCoords(float x, float y, float w, float h);

 private:
  void InitQuad();
  void TakeTexture(vornTexture* texture);
  void Submit();
};
