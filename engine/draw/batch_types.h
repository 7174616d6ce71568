// Records of the 2-D batch.
#pragma once

#include <cstdint>

struct vornTexture;

// 24 bytes: position, depth, ARGB colour, one texture-coordinate pair.
struct vornVertex {
  float x;
  float y;
  float z;         // 0 (near) to 1000 (far) under the standard projection
  uint32_t color;  // ARGB; read as BGRA bytes by the device
  float u;
  float v;
};
static_assert(sizeof(vornVertex) == 24);

struct vornTriangle {
  vornVertex v[3];
  vornTexture* tex;  // null = untextured
  uint32_t blend;    // vornBlendFlags
};

// Corners top-left, top-right, bottom-right, bottom-left; drawn as 0-1-2, 2-3-0.
struct vornQuad {
  vornVertex v[4];
  vornTexture* tex;
  uint32_t blend;
};

enum vornBlendFlags : uint32_t {
  COLORADD = 1,    // texture + vertex colour (else modulate)
  ALPHABLEND = 2,  // ordinary transparency (else drawing adds)
  ZWRITE = 4,      // depth writes on
};
constexpr uint32_t VORN_BLEND_DEFAULT = ALPHABLEND;

enum vornBatchKind : int {
  VORN_BATCH_LINES = 2,
  VORN_BATCH_TRIANGLES = 3,
  VORN_BATCH_QUADS = 4,
};
