// The engine's handles for device objects: textures, render targets and raw
// buffers. Callers see them only as opaque pointers.
#pragma once

#include "platform/gpu_device.h"

struct vornTexture {
  platform::Texture* gpu = nullptr;  // null once the device is gone
  bool ofTarget = false;             // belongs to a render target, freed with it
};

struct vornTarget {
  int width = 0;   // the texture's real size
  int height = 0;
  vornTexture* texture = nullptr;  // the record stays; its surface is re-made after a reset
  platform::DepthSurface* depth = nullptr;
  bool wantsDepth = false;
};

struct vornVertexBuffer {
  platform::Buffer* gpu = nullptr;
  int bytes = 0;
};

struct vornIndexBuffer {
  platform::Buffer* gpu = nullptr;
  int bytes = 0;
};
