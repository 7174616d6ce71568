// A tiny fish model built in code for the fish tests: a textured cube bound
// to one bone, and a pack folder holding it with its skin.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/vbm_writer.h"
#include "engine/pack_fixture.h"
#include "support/png_maker.h"

namespace fish_test {

constexpr int kCubeFrames = 20;
constexpr float kCubeFps = 24.0f;

// A cube of side 2 * half around the origin, every face fully textured.
inline vbmSource CubeFish(float half = 10.0f) {
  vbmSource m;
  m.fps = kCubeFps;
  m.frameCount = kCubeFrames;
  vbmSourceMaterial skin;
  skin.texture = "cube_skin.png";
  m.materials = {skin};
  for (int i = 0; i < 8; ++i) {
    vbmSourceVertex v;
    v.x = (i & 1) ? half : -half;
    v.y = (i & 2) ? half : -half;
    v.z = (i & 4) ? half : -half;
    v.bones[0] = 0;
    m.vertices.push_back(v);
  }
  // Each side as two triangles: corners a b c d around the side.
  const uint16_t sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  vbmSourceGroup group;
  for (const auto& s : sides) {
    const uint16_t tri[2][3] = {{s[0], s[1], s[2]}, {s[0], s[2], s[3]}};
    const float u[2][3] = {{0, 1, 1}, {0, 1, 0}}, v[2][3] = {{0, 0, 1}, {0, 1, 1}};
    for (int t = 0; t < 2; ++t) {
      vbmSourceFace f;
      for (int c = 0; c < 3; ++c) {
        f.vertices[c] = tri[t][c];
        f.u[c] = u[t][c];
        f.v[c] = v[t][c];
      }
      group.faces.push_back(static_cast<uint16_t>(m.faces.size()));
      m.faces.push_back(f);
    }
  }
  m.groups = {group};
  vbmSourceBone bone;
  bone.keys.resize(2);
  bone.keys[1].seconds = 1;
  m.bones = {bone};
  return m;
}

// Writes "cube.vbm" and its one-colour skin into the folder.
inline void WriteCubeFish(const pack_test::TempDir& dir, uint32_t argb) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(WriteVbm(CubeFish(), &bytes, &error)) << error;
  pack_test::WriteFile(dir.path() / "cube.vbm", bytes);
  pack_test::WriteFile(dir.path() / "cube_skin.png", testpng::Make(2, 2, {argb, argb, argb, argb}));
}

}  // namespace fish_test
