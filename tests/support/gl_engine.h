// The engine on the real platform, an SDL window and the OpenGL device, for
// tests that read pixels back (Xvfb and Mesa's software rasteriser). SDL's
// video stays up for the whole run of a test program that uses it.
//
//   GlEngine g;
//   if (!g.Start(1024, 768)) GTEST_SKIP() << "no OpenGL 3.3 context here";
//   g.vorn->BeginScene(nullptr); ... g.vorn->EndScene();
//   auto px = g.Read();  g.At(px, x, y)  // 0xRRGGBB
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vorn_impl.h"

class GlEngine {
 public:
  GlEngine();
  ~GlEngine();
  GlEngine(const GlEngine&) = delete;
  GlEngine& operator=(const GlEngine&) = delete;

  // c_VORN::Initialize, windowed at w x h (or asking for full screen); it
  // opens the sound device too (the null driver under ctest). False when
  // there is no OpenGL context here.
  bool Start(int w, int h, bool depth = true, bool fullscreen = false);
  // The back buffer, top row first.
  std::vector<uint32_t> Read();
  // A pixel of what Read gave, without alpha.
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const {
    return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
  }

  VORN_Impl* vorn = nullptr;
  int width = 0, height = 0;
};

// START_OR_SKIP(g, w, h) or START_OR_SKIP(g, w, h, depth): Start's arguments.
#define START_OR_SKIP(engine, ...)                                                   \
  do {                                                                               \
    if (!(engine).Start(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL 3.3 context here"; \
  } while (0)
