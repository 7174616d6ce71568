// Writes ".vbm" skinned model files (for the data tools and the tests), with
// the same field layout the reader uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct vbmSourceMaterial {
  std::string texture;  // at most 31 characters
  float ambient[3] = {1, 1, 1};
  float diffuse[3] = {1, 1, 1};
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  float power = 0;
};

struct vbmSourceGroup {
  uint8_t material = 0;
  std::vector<uint16_t> faces;
};

struct vbmSourceFace {
  uint16_t vertices[3] = {0, 0, 0};
  float u[3] = {0, 0, 0};
  float v[3] = {0, 0, 0};
  float extra[9] = {};
  uint8_t flag = 0;
};

struct vbmSourceVertex {
  float x = 0, y = 0, z = 0;
  uint8_t weights[3] = {0, 0, 0};  // percent for bones 0-2; bone 3 gets the rest
  int8_t bones[4] = {-1, -1, -1, -1};
};

struct vbmSourceKey {
  float seconds = 0;
  float rotation[3] = {0, 0, 0};
  float position[3] = {0, 0, 0};
};

struct vbmSourceBone {
  int32_t parent = -1;  // -1 or an earlier bone
  float rotation[3] = {0, 0, 0};
  float position[3] = {0, 0, 0};
  std::vector<vbmSourceKey> keys;
};

struct vbmSource {
  char magic[3] = {'V', 'B', 'M'};
  uint8_t version = 1;
  float fps = 24;
  int32_t frameCount = 30;
  std::vector<vbmSourceMaterial> materials;
  std::vector<vbmSourceGroup> groups;
  std::vector<vbmSourceFace> faces;
  std::vector<vbmSourceVertex> vertices;
  std::vector<vbmSourceBone> bones;
};

// The file image of a model. False (with a reason) when the model breaks a
// limit the reader enforces or the engine's batch needs: a name too long, an
// index outside its list, a parent that does not come first, a count that
// does not fit its field, or a group of more faces than one batch holds.
bool WriteVbm(const vbmSource& model, std::vector<uint8_t>* out, std::string* error);
