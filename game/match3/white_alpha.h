// Vertex colours of the board's drawing: white (or a tint) with an alpha.
#pragma once

#include <cmath>
#include <cstdint>

// 0..255 from a value in 0..255, clamped (NaN gives 0).
inline uint32_t AlphaByte(float a255) {
  if (!(a255 > 0.0f)) return 0;
  if (a255 >= 255.0f) return 255;
  return static_cast<uint32_t>(std::trunc(a255));
}

// The tint (0xRRGGBB) with alpha trunc(255 * a), a clamped into 0..1.
inline uint32_t TintAlpha(uint32_t rgb, float a) { return AlphaByte(a * 255.0f) << 24 | (rgb & 0xFFFFFFu); }
inline uint32_t WhiteAlpha(float a) { return TintAlpha(0xFFFFFFu, a); }
// An alpha already in 0..255.
inline uint32_t WhiteAlpha255(float a255) { return AlphaByte(a255) << 24 | 0xFFFFFFu; }
