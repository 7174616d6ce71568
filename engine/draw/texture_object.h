// VORN_TEX_Impl: a texture with its texture and image sizes.
#pragma once

#include "engine/draw/vorn_tex.h"

class c_VORN;

// Carries a texture handle with two sizes fixed at construction: the texture's own, and that of
// the image in it. The size getters answer from these stored numbers without asking the device.
class VORN_TEX_Impl final : public VORN_TEX {
 public:
  VORN_TEX_Impl(c_VORN* engine, vornTexture* texture, int textureWidth, int textureHeight, int imageWidth,
                int imageHeight)
      : m_engine(engine),
        m_texture(texture),
        m_textureWidth(textureWidth),
        m_textureHeight(textureHeight),
        m_imageWidth(imageWidth),
        m_imageHeight(imageHeight) {}
  // Deleting the object does not free the texture; the handle is a plain pointer whose record must
  // be released separately.
  ~VORN_TEX_Impl() = default;

  int GetWidth(bool imageSize) override { return imageSize ? m_imageWidth : m_textureWidth; }
  int GetHeight(bool imageSize) override { return imageSize ? m_imageHeight : m_textureHeight; }
  vornTexture* GetD3DTexture() override { return m_texture; }
  uint32_t* Lock(bool readOnly, int x, int y, int w, int h) override;
  void Unlock() override;

 private:
  c_VORN* m_engine;
  vornTexture* m_texture;
  int m_textureWidth, m_textureHeight;
  int m_imageWidth, m_imageHeight;
};
