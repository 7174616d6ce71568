/*
 * Turns an in-memory model into one byte buffer in three passes: check the limits, add up the
 * exact size, then fill in the records. The buffer never grows during the fill, so the size sums
 * and the steps by which pos advances must agree record for record. After the header come
 * materials, groups, faces, vertices and bones, with each bone's keys directly behind it. A model
 * that fails the checks leaves the output vector untouched.
 */
#include "engine/model/vbm_writer.h"

#include <cstring>

#include "engine/model/vbm_format.h"

namespace {

// Returns false in every case, so a check can store its reason and leave in one return statement;
// a null error just drops the text.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Values go four bytes apart, so p needs room for 4 * n bytes: three floats fill p[0] to p[11].
void PutFloats(uint8_t* p, const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i) vbm::PutF32(p + 4 * i, v[i]);
}

// Stops at the first broken limit, so error names one problem even when the model has several.
bool Check(const vbmSource& m, std::string* error) {
  // The >= keeps at least one byte of the name field free for a terminating NUL. An embedded NUL
  // is refused because a C string would end there.
  for (size_t i = 0; i < m.materials.size(); ++i)
    if (m.materials[i].texture.size() >= vbm::kMaterialNameSize ||
        m.materials[i].texture.find('\0') != std::string::npos)
      return Fail(error, "material " + std::to_string(i) + ": texture name longer than 31 characters");
  // Exactly 65536 faces pass: the highest index is then 65535, which still fits a uint16_t.
  if (m.faces.size() > 0x10000) return Fail(error, "more faces than 16-bit indices reach");
  if (m.vertices.size() > 0x10000) return Fail(error, "more vertices than 16-bit indices reach");
  for (size_t i = 0; i < m.groups.size(); ++i) {
    const vbmSourceGroup& g = m.groups[i];
    const std::string where = "group " + std::to_string(i);
    // This applies to groups without faces too, so a model with no materials cannot have any
    // group.
    if (g.material >= m.materials.size()) return Fail(error, where + ": material index out of range");
    if (g.faces.size() > static_cast<size_t>(vbm::kGroupFaceLimit))
      return Fail(error, where + ": more faces than one batch draws");
    for (uint16_t f : g.faces)
      if (f >= m.faces.size()) return Fail(error, where + ": face index out of range");
  }
  for (size_t i = 0; i < m.faces.size(); ++i)
    for (uint16_t v : m.faces[i].vertices)
      if (v >= m.vertices.size()) return Fail(error, "face " + std::to_string(i) + ": vertex index out of range");
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const vbmSourceVertex& v = m.vertices[i];
    // The bytes are promoted to int before adding, so the sum cannot wrap: 200 + 100 + 0 gives 300
    // and is refused. Weights of 50, 30 and 10 pass and leave 10 percent for bone 3.
    if (v.weights[0] + v.weights[1] + v.weights[2] > 100)
      return Fail(error, "vertex " + std::to_string(i) + ": weights above 100 percent");
    // -1 is accepted as it stands. The sign is tested before the cast because a negative value
    // turned into size_t would become huge.
    for (int8_t b : v.bones)
      if (b < -1 || (b >= 0 && static_cast<size_t>(b) >= m.bones.size()))
        return Fail(error, "vertex " + std::to_string(i) + ": bone index out of range");
  }
  for (size_t i = 0; i < m.bones.size(); ++i) {
    const vbmSourceBone& b = m.bones[i];
    // Comparing with i, not with the bone count, puts parents before their children and rules out
    // cycles. Bone 0 can therefore only have parent -1.
    if (b.parent < -1 || (b.parent >= 0 && static_cast<size_t>(b.parent) >= i))
      return Fail(error, "bone " + std::to_string(i) + ": parent must be -1 or an earlier bone");
    if (b.keys.size() > 0xFFFF) return Fail(error, "bone " + std::to_string(i) + ": too many keys");
  }
  return true;
}

}  // namespace

bool WriteVbm(const vbmSource& m, std::vector<uint8_t>* out, std::string* error) {
  if (!Check(m, error)) return false;
  size_t size = vbm::kHeaderSize + m.materials.size() * vbm::kMaterialSize + m.faces.size() * vbm::kFaceSize +
                m.vertices.size() * vbm::kVertexSize;
  // Groups and bones vary in length, so they are added one at a time; a group of 3 faces takes its
  // header plus three index slots.
  for (const vbmSourceGroup& g : m.groups) size += vbm::kGroupHeaderSize + g.faces.size() * vbm::kGroupFaceIndexSize;
  for (const vbmSourceBone& b : m.bones) size += vbm::kBoneHeaderSize + b.keys.size() * vbm::kKeySize;
  std::vector<uint8_t>& f = *out;
  // Replaces whatever the caller's vector held. The zero fill matters, since bytes that no step
  // below writes keep this value.
  f.assign(size, 0);

  uint8_t* h = f.data();
  std::memcpy(h + vbm::kHeaderMagic, m.magic, sizeof m.magic);
  h[vbm::kHeaderVersion] = m.version;
  vbm::PutF32(h + vbm::kHeaderFps, m.fps);
  vbm::PutU32(h + vbm::kHeaderMaterialCount, static_cast<uint32_t>(m.materials.size()));
  vbm::PutU32(h + vbm::kHeaderGroupCount, static_cast<uint32_t>(m.groups.size()));
  vbm::PutU32(h + vbm::kHeaderFaceCount, static_cast<uint32_t>(m.faces.size()));
  vbm::PutU32(h + vbm::kHeaderVertexCount, static_cast<uint32_t>(m.vertices.size()));
  vbm::PutU32(h + vbm::kHeaderBoneCount, static_cast<uint32_t>(m.bones.size()));
  vbm::PutI32(h + vbm::kHeaderFrameCount, m.frameCount);
  size_t pos = vbm::kHeaderSize;

  for (const vbmSourceMaterial& mat : m.materials) {
    uint8_t* p = f.data() + pos;
    // Copies the text without a terminator; the zeroed buffer supplies the NUL and the padding
    // after it.
    std::memcpy(p + vbm::kMaterialName, mat.texture.data(), mat.texture.size());
    PutFloats(p + vbm::kMaterialAmbient, mat.ambient, 3);
    PutFloats(p + vbm::kMaterialDiffuse, mat.diffuse, 3);
    PutFloats(p + vbm::kMaterialSpecular, mat.specular, 3);
    PutFloats(p + vbm::kMaterialEmissive, mat.emissive, 3);
    vbm::PutF32(p + vbm::kMaterialPower, mat.power);
    pos += vbm::kMaterialSize;
  }
  for (const vbmSourceGroup& g : m.groups) {
    uint8_t* p = f.data() + pos;
    vbm::PutU16(p + vbm::kGroupFaceCount, static_cast<uint16_t>(g.faces.size()));
    p[vbm::kGroupMaterial] = g.material;
    for (size_t i = 0; i < g.faces.size(); ++i)
      vbm::PutU16(p + vbm::kGroupHeaderSize + vbm::kGroupFaceIndexSize * i, g.faces[i]);
    // Must stay the same expression as in the size sum above, or every later record would be
    // misplaced.
    pos += vbm::kGroupHeaderSize + g.faces.size() * vbm::kGroupFaceIndexSize;
  }
  for (const vbmSourceFace& face : m.faces) {
    uint8_t* p = f.data() + pos;
    p[vbm::kFaceFlag] = face.flag;
    for (int i = 0; i < 3; ++i) vbm::PutU16(p + vbm::kFaceCorners + 2 * i, face.vertices[i]);
    PutFloats(p + vbm::kFaceExtra, face.extra, vbm::kFaceExtraCount);
    PutFloats(p + vbm::kFaceU, face.u, 3);
    PutFloats(p + vbm::kFaceV, face.v, 3);
    pos += vbm::kFaceSize;
  }
  for (const vbmSourceVertex& v : m.vertices) {
    uint8_t* p = f.data() + pos;
    const float xyz[3] = {v.x, v.y, v.z};
    PutFloats(p + vbm::kVertexPosition, xyz, 3);
    for (int i = 0; i < 3; ++i) p[vbm::kVertexWeights + i] = v.weights[i];
    // The cast keeps the bit pattern, so bone -1 is stored as byte 255.
    for (int i = 0; i < 4; ++i) p[vbm::kVertexBones + i] = static_cast<uint8_t>(v.bones[i]);
    pos += vbm::kVertexSize;
  }
  for (const vbmSourceBone& b : m.bones) {
    uint8_t* p = f.data() + pos;
    vbm::PutI32(p + vbm::kBoneParent, b.parent);
    PutFloats(p + vbm::kBoneRotation, b.rotation, 3);
    PutFloats(p + vbm::kBonePosition, b.position, 3);
    vbm::PutU16(p + vbm::kBoneKeyCount, static_cast<uint16_t>(b.keys.size()));
    // Steps past the bone header before the keys are written; the key count stored just above lets
    // a reader find where the next bone starts.
    pos += vbm::kBoneHeaderSize;
    for (const vbmSourceKey& k : b.keys) {
      uint8_t* kp = f.data() + pos;
      vbm::PutF32(kp + vbm::kKeyTime, k.seconds);
      PutFloats(kp + vbm::kKeyRotation, k.rotation, 3);
      PutFloats(kp + vbm::kKeyPosition, k.position, 3);
      pos += vbm::kKeySize;
    }
  }
  return true;
}
