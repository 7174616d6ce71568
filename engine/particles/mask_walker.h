// Follows a one-pixel path painted into a mask image, one pixel per step.
// Pixels are 0xAARRGGBB; pixels outside the image read as transparent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct vornTexture;

constexpr uint32_t kMaskStart = 0xFFFF00FF;     // opaque magenta
constexpr uint32_t kMaskPath = 0xFF000000;      // opaque black
constexpr uint32_t kMaskPreferred = 0xFFFF0000; // opaque red: crossings, preferred pixels

class vornMaskWalker {
 public:
  // Forgets the mask and every position (the texture is freed by its owner).
  void Clear();
  // The first start pixel, scanning columns left to right and each column top
  // to bottom, becomes the start and the current pixel.
  void FindStart();
  void Step();

  uint32_t Pixel(int32_t px, int32_t py) const;
  bool HasMask() const { return !pixels.empty(); }

  vornTexture* texture = nullptr;
  std::vector<uint32_t> pixels;  // pixel (x, y) is element y * width + x
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t stepX = 0;
  int32_t stepY = 0;
  int32_t startX = 0;
  int32_t startY = 0;
  bool crossingPending = false;
};
