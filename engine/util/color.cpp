#include "engine/util/color.h"

namespace {

// A channel times 255, truncated toward zero, as a wrapping 32-bit value.
// Converting an out-of-range float straight to an integer is undefined, so
// the value is bounded first.
uint32_t Channel(float v) {
  float s = v * 255.0f;
  if (!(s == s)) return 0;  // NaN
  if (s > 2147483520.0f) s = 2147483520.0f;
  if (s < -2147483520.0f) s = -2147483520.0f;
  return static_cast<uint32_t>(static_cast<int64_t>(s));
}

}  // namespace

void vornColor::SetARGB(uint32_t c) {
  a = static_cast<float>(c >> 24) / 255.0f;
  r = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
  g = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
  b = static_cast<float>(c & 0xFFu) / 255.0f;
}

uint32_t vornColor::ToARGB() const {
  return (Channel(a) << 24) + (Channel(r) << 16) + (Channel(g) << 8) + Channel(b);
}

vornColor& vornColor::Lerp(vornColor& out, const vornColor& other, float t) const {
  if (t > 1.0f) t = 1.0f;
  if (t < 0.0f) t = 0.0f;
  const float k = 1.0f - t;
  vornColor c;
  c.r = r * k + other.r * t;
  c.g = g * k + other.g * t;
  c.b = b * k + other.b * t;
  c.a = a * k + other.a * t;
  out = c;
  return out;
}
