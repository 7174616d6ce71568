// The virtual-screen fit: the 1024x768 virtual screen scaled uniformly and
// centred in a W x H surface, with bars left and right or above and below.
// One function serves the projection, the end-of-scene bars and the mouse.
#pragma once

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

}  // namespace vorn
