/*
 * Walks a painted path by looking at the eight neighbours of the current pixel and moving to one
 * of them. FindStart sets the position; Step moves it and remembers the direction taken, which the
 * next Step uses to avoid turning straight back.
 */
#include "engine/particles/mask_walker.h"

namespace {

struct Direction {
  int32_t x, y;
};
// Diagonals first; orthogonal moves win over them through the skip rule.
constexpr Direction kDirections[8] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool Opaque(uint32_t pixel) { return (pixel >> 24) != 0; }

}  // namespace

void vornMaskWalker::Clear() { *this = vornMaskWalker(); }

uint32_t vornMaskWalker::Pixel(int32_t px, int32_t py) const {
  if (px < 0 || py < 0 || px >= width || py >= height) return 0;
  const size_t index = static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
  return index < pixels.size() ? pixels[index] : 0;
}

void vornMaskWalker::FindStart() {
  if (pixels.empty()) return;
  for (int32_t px = 0; px < width; ++px) {
    for (int32_t py = 0; py < height; ++py) {
      if (Pixel(px, py) == kMaskStart) {
        startX = x = px;
        startY = y = py;
        return;
      }
    }
  }
}

void vornMaskWalker::Step() {
  if (pixels.empty()) return;
  auto take = [this](Direction d) {
    stepX = d.x;
    stepY = d.y;
    x += d.x;
    y += d.y;
  };
  if (crossingPending) {
    crossingPending = false;
    take({stepX, stepY});
    return;
  }
  const uint32_t here = Pixel(x, y);
  bool haveCandidate = false;
  Direction candidate{0, 0};
  for (const Direction& d : kDirections) {
    const uint32_t c = Pixel(x + d.x, y + d.y);
    if (!Opaque(c)) continue;
    if (d.x == -stepX && d.y == -stepY) continue;
    // A diagonal is refused while a pixel beside it is opaque, so a corner is walked through, not
    // cut.
    if (d.x != 0 && d.y != 0 && (Opaque(Pixel(x + d.x, y)) || Opaque(Pixel(x, y + d.y)))) continue;
    // A preferred pixel with path beyond it is a crossing: this step lands on it and the next
    // repeats the direction without looking, so the walker leaves by the opposite arm.
    if (here == kMaskPath && c == kMaskPreferred && Pixel(x + 2 * d.x, y + 2 * d.y) == kMaskPath) {
      take(d);
      crossingPending = true;
      return;
    }
    if (c == kMaskPreferred || c == kMaskStart) {
      take(d);
      return;
    }
    if (c == kMaskPath && !haveCandidate) {
      haveCandidate = true;
      candidate = d;
    }
  }
  // A dead end or a lone pixel has no candidate: the walker stays.
  if (haveCandidate) take(candidate);
}
