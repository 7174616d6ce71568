// The ".vbm" reader: field by field, every count, length and index checked
// against the file and the records before it is used.
#include <cstring>

#include "engine/model/vbm_format.h"
#include "engine/model/vbm_model.h"

namespace {

// Reads n packed 4-byte floats with no bounds check; the caller must already have taken the bytes.
void GetFloats(const uint8_t* p, float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = vbm::GetF32(p + 4 * i);
}

}  // namespace

vbmParseResult vbmModel::ParseBuffer(const uint8_t* data, size_t size) {
  // Clear drops texture pointers without freeing them, so a model with loaded textures needs
  // Unload first, as Parse does.
  Clear();
  if (!data || size < vbm::kHeaderSize) return vbmParseResult::Malformed;
  // Either the magic or the version is enough to be read as a model.
  const bool magic = std::memcmp(data + vbm::kHeaderMagic, vbm::kMagic, sizeof vbm::kMagic) == 0;
  if (!magic && data[vbm::kHeaderVersion] != vbm::kVersion) return vbmParseResult::NotModel;
  const vbmParseResult result = ReadSections(data, size);
  // ReadSections may stop halfway, with lists resized but not filled; emptying them keeps such
  // records from being drawn or posed.
  if (result != vbmParseResult::Ok) Clear();
  return result;
}

vbmParseResult vbmModel::ReadSections(const uint8_t* data, size_t size) {
  constexpr vbmParseResult kBad = vbmParseResult::Malformed;
  vorn::ByteCursor c(data, size);
  // Not tested for null: ParseBuffer has already made sure that a whole header is there.
  const uint8_t* h = c.Take(vbm::kHeaderSize);
  const float fileFps = vbm::GetF32(h + vbm::kHeaderFps);
  // The raised rate is what GetFPS reports; fileFps is kept apart because the key times need the
  // raw value.
  m_fps = fileFps < 1.0f ? 1.0f : fileFps;
  m_frameCount = vbm::GetI32(h + vbm::kHeaderFrameCount);
  // All counts are read up front because indices point forward in the file: groups name faces and
  // faces name vertices that are read later, so they are checked against these counts.
  const uint32_t materialCount = vbm::GetU32(h + vbm::kHeaderMaterialCount);
  const uint32_t groupCount = vbm::GetU32(h + vbm::kHeaderGroupCount);
  const uint32_t faceCount = vbm::GetU32(h + vbm::kHeaderFaceCount);
  const uint32_t vertexCount = vbm::GetU32(h + vbm::kHeaderVertexCount);
  const uint32_t boneCount = vbm::GetU32(h + vbm::kHeaderBoneCount);

  // Testing the count before the resize stops a corrupt header from asking for a huge allocation,
  // and the loop relies on it to take each record untested.
  if (!c.Fits(materialCount, vbm::kMaterialSize)) return kBad;
  m_materials.resize(materialCount);
  for (vbmMaterial& m : m_materials) {
    const uint8_t* p = c.Take(vbm::kMaterialSize);
    const uint8_t* name = p + vbm::kMaterialName;
    // The terminator must lie within the 32-byte field, which limits a name to 31 characters. The
    // copy leaves the terminator out; the memset before it supplies the zero.
    const void* end = std::memchr(name, 0, vbm::kMaterialNameSize);
    if (!end) return kBad;
    std::memset(m.textureName, 0, sizeof m.textureName);
    std::memcpy(m.textureName, name, static_cast<size_t>(static_cast<const uint8_t*>(end) - name));
    float rgb[3];
    m.material.Clear();
    GetFloats(p + vbm::kMaterialAmbient, rgb, 3);
    m.material.SetAmbient(rgb[0], rgb[1], rgb[2]);
    GetFloats(p + vbm::kMaterialDiffuse, rgb, 3);
    m.material.SetDiffuse(rgb[0], rgb[1], rgb[2]);
    GetFloats(p + vbm::kMaterialSpecular, rgb, 3);
    m.material.SetSpecular(rgb[0], rgb[1], rgb[2]);
    GetFloats(p + vbm::kMaterialEmissive, rgb, 3);
    m.material.SetEmissive(rgb[0], rgb[1], rgb[2]);
    m.material.SetPower(vbm::GetF32(p + vbm::kMaterialPower));
    // Null until Load fetches the texture, so an Unload after Parse alone has nothing to free.
    m.texture = nullptr;
  }

  // This covers the group headers only. The face lists between them vary in length, so every Take
  // in the loop is tested as well.
  if (!c.Fits(groupCount, vbm::kGroupHeaderSize)) return kBad;
  m_groups.resize(groupCount);
  for (vbmGroup& g : m_groups) {
    const uint8_t* p = c.Take(vbm::kGroupHeaderSize);
    if (!p) return kBad;
    const uint16_t n = vbm::GetU16(p + vbm::kGroupFaceCount);
    g.material = p[vbm::kGroupMaterial];
    // Render indexes the materials with this value unchecked, so it must be valid here. A file
    // with groups but no materials is refused.
    if (g.material >= materialCount) return kBad;
    const uint8_t* faces = c.Take(static_cast<size_t>(n) * vbm::kGroupFaceIndexSize);
    if (!faces) return kBad;
    g.faces.resize(n);
    for (uint16_t i = 0; i < n; ++i) {
      g.faces[i] = vbm::GetU16(faces + vbm::kGroupFaceIndexSize * i);
      // Render also trusts face indices: with 10 faces, 9 is the last one accepted.
      if (g.faces[i] >= faceCount) return kBad;
    }
  }

  if (!c.Fits(faceCount, vbm::kFaceSize)) return kBad;
  m_faces.resize(faceCount);
  for (vbmFace& f : m_faces) {
    const uint8_t* p = c.Take(vbm::kFaceSize);
    f.flag = p[vbm::kFaceFlag];
    for (int i = 0; i < 3; ++i) {
      f.vertices[i] = vbm::GetU16(p + vbm::kFaceCorners + 2 * i);
      // Render looks up skinned positions by these indices without a further check.
      if (f.vertices[i] >= vertexCount) return kBad;
    }
    GetFloats(p + vbm::kFaceExtra, f.extra, vbm::kFaceExtraCount);
    GetFloats(p + vbm::kFaceU, f.u, 3);
    GetFloats(p + vbm::kFaceV, f.v, 3);
  }

  if (!c.Fits(vertexCount, vbm::kVertexSize)) return kBad;
  m_vertices.resize(vertexCount);
  for (vbmVertex& v : m_vertices) {
    const uint8_t* p = c.Take(vbm::kVertexSize);
    v.x = vbm::GetF32(p + vbm::kVertexPosition);
    v.y = vbm::GetF32(p + vbm::kVertexPosition + 4);
    v.z = vbm::GetF32(p + vbm::kVertexPosition + 8);
    for (int i = 0; i < 3; ++i) v.weights[i] = p[vbm::kVertexWeights + i];
    // The signed cast turns byte 255 into -1, meaning no bone. These indices are not compared with
    // the bone count here; SkinVertex tests them on use.
    for (int i = 0; i < 4; ++i) v.bones[i] = static_cast<int8_t>(p[vbm::kVertexBones + i]);
  }

  // As with groups, this bounds the fixed headers only; each bone's keys follow its header, so the
  // header Take and the key count are tested per bone.
  if (!c.Fits(boneCount, vbm::kBoneHeaderSize)) return kBad;
  m_bones.resize(boneCount);
  for (uint32_t b = 0; b < boneCount; ++b) {
    vbmBone& bone = m_bones[b];
    const uint8_t* p = c.Take(vbm::kBoneHeaderSize);
    if (!p) return kBad;
    // The parent must be -1 or lower than b, which makes bone 0 a root and rules out cycles. The
    // bind pose and Animate both depend on this order.
    bone.parent = vbm::GetI32(p + vbm::kBoneParent);
    // Parents come first, so the hierarchy can be walked in array order.
    if (bone.parent < -1 || (bone.parent >= 0 && static_cast<uint32_t>(bone.parent) >= b)) return kBad;
    GetFloats(p + vbm::kBoneRotation, bone.rotation, 3);
    GetFloats(p + vbm::kBonePosition, bone.position, 3);
    const uint16_t keyCount = vbm::GetU16(p + vbm::kBoneKeyCount);
    if (!c.Fits(keyCount, vbm::kKeySize)) return kBad;
    bone.keys.resize(keyCount);
    // In a 30 fps file a key at 0.5 seconds lands on frame 15, the unit that Animate takes.
    for (vbmKey& k : bone.keys) {
      const uint8_t* kp = c.Take(vbm::kKeySize);
      // Seconds to frames at the file's own rate, before it is raised to 1.
      k.time = vbm::GetF32(kp + vbm::kKeyTime) * fileFps;
      GetFloats(kp + vbm::kKeyRotation, k.rotation, 3);
      GetFloats(kp + vbm::kKeyPosition, k.position, 3);
    }
  }
  // Bytes left after the last bone are ignored.
  return vbmParseResult::Ok;
}
