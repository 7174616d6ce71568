// Small models built in code for the model tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/vbm_model.h"
#include "engine/model/vbm_writer.h"

namespace model_test {

// Two materials, two groups, a quad of two triangles and a lone triangle,
// and a root bone with a child bone carrying three keys.
inline vbmSource TwoBoneModel() {
  vbmSource m;
  m.fps = 10;
  m.frameCount = 20;
  vbmSourceMaterial a;
  a.texture = "fish_skin.png";
  a.ambient[0] = 0.25f;
  a.diffuse[1] = 0.5f;
  a.specular[2] = 0.75f;
  a.emissive[0] = 0.125f;
  a.power = 12;
  vbmSourceMaterial b;
  b.texture = "fin.png";
  m.materials = {a, b};
  m.groups = {{0, {0, 1}}, {1, {2}}};
  const float quad[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    vbmSourceVertex v;
    v.x = quad[i][0];
    v.y = quad[i][1];
    v.z = static_cast<float>(i);
    v.bones[0] = static_cast<int8_t>(i < 2 ? 0 : 1);
    m.vertices.push_back(v);
  }
  vbmSourceVertex tip;
  tip.x = 20;
  tip.weights[0] = 60;
  tip.weights[1] = 30;
  tip.bones[0] = 0;
  tip.bones[1] = 1;
  m.vertices.push_back(tip);
  vbmSourceFace f0;
  f0.vertices[0] = 0, f0.vertices[1] = 1, f0.vertices[2] = 2;
  f0.u[1] = 1, f0.v[2] = 1;
  f0.extra[8] = 9;
  f0.flag = 3;
  vbmSourceFace f1;
  f1.vertices[0] = 0, f1.vertices[1] = 2, f1.vertices[2] = 3;
  vbmSourceFace f2;
  f2.vertices[0] = 1, f2.vertices[1] = 4, f2.vertices[2] = 2;
  m.faces = {f0, f1, f2};
  vbmSourceBone root;
  root.position[0] = 1;
  vbmSourceBone child;
  child.parent = 0;
  child.rotation[2] = 0.5f;
  child.position[0] = 10;
  for (int k = 0; k < 3; ++k) {
    vbmSourceKey key;
    key.seconds = 0.5f * static_cast<float>(k);
    key.rotation[2] = 0.2f * static_cast<float>(k);
    key.position[1] = static_cast<float>(k * k);
    child.keys.push_back(key);
  }
  m.bones = {root, child};
  return m;
}

inline std::vector<uint8_t> Bytes(const vbmSource& m) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(WriteVbm(m, &out, &error)) << error;
  return out;
}

// What Load does after reading, short of textures.
inline bool Prepare(vbmModel& model, const std::vector<uint8_t>& bytes) {
  if (model.ParseBuffer(bytes.data(), bytes.size()) != vbmParseResult::Ok) return false;
  model.ComputeBindPose();
  model.ComputeTangents();
  return true;
}

}  // namespace model_test
