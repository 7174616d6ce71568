// Colour helpers of the game's own GUI.
#pragma once

#include <cmath>
#include <cstdint>

// Opaque white with alpha a (0..1, clamped; NaN counts as 0).
inline uint32_t WhiteWithAlpha(float a) {
  if (!(a > 0.0f)) return 0x00FFFFFFu;
  if (a > 1.0f) a = 1.0f;
  return (static_cast<uint32_t>(a * 255.0f) << 24) | 0xFFFFFFu;
}

// trunc(v) as an int, 0 for NaN and bounded for huge values, so numbers read
// from the profile can never make an undefined conversion.
inline int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}
