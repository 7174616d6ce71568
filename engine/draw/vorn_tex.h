// The texture object interface: a texture together with its sizes.
#pragma once

#include <cstdint>

struct vornTexture;

class VORN_TEX {
 public:
  virtual int GetWidth(bool imageSize) = 0;
  virtual int GetHeight(bool imageSize) = 0;
  virtual vornTexture* GetD3DTexture() = 0;
  virtual uint32_t* Lock(bool readOnly, int x, int y, int w, int h) = 0;
  virtual void Unlock() = 0;

 protected:
  // Freed only through c_VORN::FreeTextureObject.
  ~VORN_TEX() = default;
};
