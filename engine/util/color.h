// A colour of four floats, converted to and from the packed ARGB of the batch.
#pragma once

#include <cstdint>

struct vornColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  void SetARGB(uint32_t c);
  // Channels are expected within 0..1; values outside carry into the
  // neighbouring byte.
  uint32_t ToARGB() const;
  // t is clamped to 0..1; out may be this colour or the other.
  vornColor& Lerp(vornColor& out, const vornColor& other, float t) const;
};
