// A skinned, bone-animated triangle mesh read from a ".vbm" file: vertices
// bound to up to four bones, triangles grouped by material with one texture
// each, and bones with keyframed rotation and position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/model/material.h"
#include "engine/model/matrix34.h"
#include "engine/util/geometry.h"

class c_VORN;
struct vornTexture;

struct vbmVertex {
  float x, y, z;
  int8_t bones[4];     // -1 for none
  uint8_t weights[3];  // percent, for bones 0 to 2
};

struct vbmFace {
  uint16_t vertices[3];
  float extra[9];  // kept from the file, not used
  float u[3];
  float v[3];
  uint8_t flag;  // kept from the file, not used
};

struct vbmGroup {
  std::vector<uint16_t> faces;
  uint8_t material = 0;
};

struct vbmMaterial {
  char textureName[32];  // zero-terminated
  vornMaterial material;  // kept from the file, not used for drawing
  vornTexture* texture;   // null: the group is drawn untextured
};

struct vbmKey {
  float time;  // frames
  float rotation[3];
  float position[3];
};

struct vbmTangent {
  float in[3];
  float out[3];
};

struct vbmBone {
  int32_t parent = -1;  // -1 for a root, else an earlier bone
  float rotation[3] = {};
  float position[3] = {};
  std::vector<vbmKey> keys;
  std::vector<vbmTangent> tangents;  // one per key
  vornMatrix34 bindLocal{};
  vornMatrix34 bindWorld{};
  vornMatrix34 poseLocal{};
  vornMatrix34 poseWorld{};
};

// How a buffer read as a model turned out.
enum class vbmParseResult {
  Ok,
  NotModel,   // neither the magic nor the version matches
  Malformed,  // a count, length or index lies outside the file or its records
};

class vbmModel {
 public:
  vbmModel();
  virtual ~vbmModel();
  vbmModel(const vbmModel&) = delete;
  vbmModel& operator=(const vbmModel&) = delete;

  // Empties every record list; fps 24, current time 1, frame count 30.
  void Clear();
  // Frees the material textures, then Clear.
  void Unload();
  // Parse, then the bind pose, the key tangents and the textures.
  bool Load(const char* fileName);
  // Reads the file from the packs into the records. A file that is not a
  // model is refused with a message box; a missing file just fails.
  bool Parse(const char* fileName);
  // Reads a whole file image; on anything but Ok the model is left empty.
  vbmParseResult ParseBuffer(const uint8_t* data, size_t size);

  float GetFPS() const { return m_fps; }
  int GetFrameCount() const { return m_frameCount; }
  float GetCurrentTime() const { return m_currentTime; }
  uint32_t GetColor() const { return m_color; }
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  int GetMaterialCount() const { return static_cast<int>(m_materials.size()); }
  int GetFaceCount() const { return static_cast<int>(m_faces.size()); }
  int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
  int GetBoneCount() const { return static_cast<int>(m_bones.size()); }
  // Null for an index outside the list.
  const vbmFace* GetFace(int index) const { return At(m_faces, index); }
  const vbmVertex* GetVertex(int index) const { return At(m_vertices, index); }
  const vbmMaterial* GetMaterial(int index) const { return At(m_materials, index); }
  const vbmGroup* GetGroup(int index) const { return At(m_groups, index); }
  const vbmBone* GetBone(int index) const { return At(m_bones, index); }

  // Bind local and bind world of every bone, parents first.
  void ComputeBindPose();
  // Hermite tangents of every bone's position keys (a closed loop).
  void ComputeTangents();
  // Poses every bone at a time in frames; a negative time is the bind pose.
  void Animate(float time);
  // Pose local and pose world of one bone; its parent must be posed already.
  void PoseBone(int bone, float time);
  void GetVertexWeights(const vbmVertex& vertex, int bones[4], int weights[4]) const;
  // The vertex under the current pose (its own position in the bind pose).
  void SkinVertex(const vbmVertex& vertex, vornVec3& out) const;
  // Animates to the time and draws every group as textured triangles.
  void Render(float time);

 private:
  template <typename T>
  static const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
  }
  vbmParseResult ReadSections(const uint8_t* data, size_t size);

  std::vector<vbmVertex> m_vertices;
  std::vector<vbmFace> m_faces;
  std::vector<vbmGroup> m_groups;
  std::vector<vbmMaterial> m_materials;
  std::vector<vbmBone> m_bones;
  float m_fps = 24.0f;
  float m_currentTime = 1.0f;
  int32_t m_frameCount = 30;
  uint32_t m_color = 0xFFFFFFFFu;
  std::vector<vornVec3> m_skinned;  // scratch of one draw

  // One engine reference per model, taken when made and given back when destroyed.
  c_VORN* m_engine;
};
