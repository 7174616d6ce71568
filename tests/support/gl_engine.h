// The real engine over the OpenGL device in a hidden SDL window, for tests
// that read pixels back (Xvfb and Mesa's software rasteriser).
//
//   GlEngine g;
//   if (!g.Start(1024, 768)) GTEST_SKIP() << "no OpenGL 3.3 context here";
//   g.vorn->BeginScene(nullptr); ... g.vorn->EndScene();
//   auto px = g.Read();  g.At(px, x, y)  // 0xRRGGBB
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "platform/platform.h"

class GlEngine {
 public:
  GlEngine();
  ~GlEngine();
  GlEngine(const GlEngine&) = delete;
  GlEngine& operator=(const GlEngine&) = delete;

  // A window of w x h and the device over it; false when there is no context.
  bool Start(int w, int h, bool depth = true);
  // The back buffer, top row first.
  std::vector<uint32_t> Read();
  // A pixel of what Read gave, without alpha.
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const {
    return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
  }

  platform::Services services;
  VORN_Impl* vorn = nullptr;
  int width = 0, height = 0;
};

#define START_OR_SKIP(engine, w, h)                                         \
  do {                                                                      \
    if (!(engine).Start(w, h)) GTEST_SKIP() << "no OpenGL 3.3 context here"; \
  } while (0)
