// The virtual-screen fit: the 1024x768 virtual screen scaled uniformly and
// centred in a W x H surface, with bars left and right or above and below.
// One function serves the projection, the end-of-scene bars and the mouse.
#pragma once

#include <algorithm>

namespace vorn {

struct ScreenFit {
  float offX = 0.0f;  // left bar width in pixels (wide surfaces)
  float offY = 0.0f;  // top bar height in pixels (narrow surfaces)
  float s = 1.0f;     // pixels per virtual unit
  bool wide = true;   // 4:3 or wider
};

// The product H x 4/3 is formed in double and rounded to float, as the
// original's arithmetic did; this pins e.g. 1920x1080 to offX just under 240.
inline ScreenFit ComputeScreenFit(int width, int height) {
  ScreenFit fit;
  const float offX = static_cast<float>((width - height * static_cast<double>(1.3333334f)) * 0.5);
  if (offX >= 0.0f) {
    fit.wide = true;
    fit.s = static_cast<float>(height) / 768.0f;
    fit.offX = offX;
    fit.offY = 0.0f;
  } else {
    fit.wide = false;
    fit.s = static_cast<float>(width) / 1024.0f;
    fit.offX = 0.0f;
    fit.offY = static_cast<float>((height - 0.75 * width) * 0.5);
  }
  return fit;
}

// A client pixel of a W x H surface to virtual units (not clamped). An
// empty surface maps one to one.
inline void ScreenToVirtualPoint(int width, int height, int x, int y, int* vx, int* vy) {
  if ((width == 1024 && height == 768) || width <= 0 || height <= 0) {
    *vx = x;
    *vy = y;
    return;
  }
  const ScreenFit fit = ComputeScreenFit(width, height);
  *vx = static_cast<int>((static_cast<float>(x) - fit.offX) / fit.s);
  *vy = static_cast<int>((static_cast<float>(y) - fit.offY) / fit.s);
}

// A virtual unit to the middle one of the client pixels that map back to it,
// so a warp of the cursor to its own position never moves it to another
// unit. When the screen is scaled down and the unit has no pixel of its
// own, the first pixel past it, kept inside the surface (the last unit may have
// none before its edge).
inline void VirtualToScreenPoint(int width, int height, int vx, int vy, int* x, int* y) {
  if ((width == 1024 && height == 768) || width <= 0 || height <= 0) {
    *x = vx;
    *y = vy;
    return;
  }
  const ScreenFit fit = ComputeScreenFit(width, height);
  const auto axis = [&fit](int v, float off) {
    const auto unit = [&](int p) { return static_cast<int>((static_cast<float>(p) - off) / fit.s); };
    int lo = static_cast<int>(off + static_cast<float>(v) * fit.s) - 2;
    while (unit(lo) < v) ++lo;
    if (unit(lo) > v) return lo;
    int hi = lo;
    while (unit(hi + 1) == v) ++hi;
    return lo + (hi - lo) / 2;
  };
  *x = std::clamp(axis(vx, fit.offX), 0, width - 1);
  *y = std::clamp(axis(vy, fit.offY), 0, height - 1);
}

}  // namespace vorn
