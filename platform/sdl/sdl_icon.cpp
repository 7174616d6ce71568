/*
 * Computes the program's icon pixel by pixel. IconImage accepts a single id and has DrawMainIcon
 * fill a 32 x 32 array, where a pearl is painted over a shaded disc and the corners stay
 * transparent.
 */
#include "platform/sdl/sdl_icon.h"

#include <cmath>

namespace platform::sdl {

namespace {

constexpr int kMainIconId = 1000;
constexpr int kIconSize = 32;

// A pearl on deep water: drawn rather than stored, so no file can be missing.
void DrawMainIcon(std::vector<uint32_t>* argb) {
  argb->assign(kIconSize * kIconSize, 0);
  // The centre lies between pixels, at 31 * 0.5 = 15.5, which keeps the disc symmetric.
  const float c = (kIconSize - 1) * 0.5f;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const float dx = x - c, dy = y - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      uint32_t px = 0;
      if (d <= c) {
        // Colours darken down the icon: row 16 has depth 0.5, so green is 85 and blue 160.
        const float depth = static_cast<float>(y) / kIconSize;
        const auto g = static_cast<uint32_t>(120 - 70 * depth);
        const auto b = static_cast<uint32_t>(200 - 80 * depth);
        px = 0xFF000000u | (20u << 16) | (g << 8) | b;
      }
      const float px2 = x - c - 1.5f, py2 = y - c - 1.5f;
      const float pearl = std::sqrt(px2 * px2 + py2 * py2);
      if (pearl <= 8.0f) {
        const float hx = x - c + 2.0f, hy = y - c + 2.0f;
        // The highlight peaks up and left of the pearl's centre and fades out nine pixels away,
        // taking v from 255 down to 200.
        const float shine = std::fmax(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / 9.0f);
        const auto v = static_cast<uint32_t>(200 + 55 * shine);
        px = 0xFF000000u | (v << 16) | (v << 8) | (v > 10 ? v - 10 : v);
      }
      (*argb)[y * kIconSize + x] = px;
    }
  }
}

}  // namespace

bool IconImage(int iconId, int* width, int* height, std::vector<uint32_t>* argb) {
  if (iconId != kMainIconId) return false;
  *width = kIconSize;
  *height = kIconSize;
  DrawMainIcon(argb);
  return true;
}

}  // namespace platform::sdl
