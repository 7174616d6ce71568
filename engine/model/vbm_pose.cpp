// Bind pose, key tangents, keyframe posing and skinning of a vbmModel.
#include "engine/model/quaternion.h"
#include "engine/model/vbm_model.h"

namespace {

// Writes column 3 only, so the rotation in columns 0 to 2 stays as it was.
void SetTranslation(vornMatrix34& m, const float* p) {
  m.m[0][3] = p[0];
  m.m[1][3] = p[1];
  m.m[2][3] = p[2];
}

}  // namespace

// One forward pass is enough because the reader accepts only parents with a lower index: a
// parent's bindWorld is finished before a child multiplies its own bindLocal onto it.
void vbmModel::ComputeBindPose() {
  for (vbmBone& bone : m_bones) {
    EulerToMatrix(bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.bindLocal);
    SetTranslation(bone.bindLocal, bone.position);
    if (bone.parent < 0) {
      bone.bindWorld = bone.bindLocal;
    } else {
      ConcatMatrices(m_bones[static_cast<size_t>(bone.parent)].bindWorld, bone.bindLocal, bone.bindWorld);
    }
  }
}

void vbmModel::ComputeTangents() {
  for (vbmBone& bone : m_bones) {
    const size_t k = bone.keys.size();
    // Bones with one or two keys keep these zero tangents; the list still matches the key count,
    // which PoseBone tests.
    bone.tangents.assign(k, vbmTangent{});
    if (k <= 2) continue;
    // The keys form a closed loop: the first key's predecessor is the last.
    for (size_t j = 0; j < k; ++j) {
      const size_t next = j + 1 == k ? 0 : j + 1;
      const size_t prev = j == 0 ? k - 1 : j - 1;
      const vbmKey& kj = bone.keys[j];
      const vbmKey& kn = bone.keys[next];
      const vbmKey& kp = bone.keys[prev];
      const float a = kj.time - kp.time;
      const float b = kn.time - kj.time;
      const float u = a + b;
      for (int c = 0; c < 3; ++c) {
        const float d = kn.position[c] - kp.position[c];
        // The step between the neighbouring keys is shared out by segment length, because PoseBone
        // runs each segment from 0 to 1. For the middle of keys at frames 0, 10 and 30 with d =
        // 30, in is 30 * 10 / 30 = 10 and out is 20.
        bone.tangents[j].in[c] = d * a / u;
        bone.tangents[j].out[c] = d * b / u;
      }
    }
  }
}

void vbmModel::PoseBone(int index, float x) {
  if (index < 0 || static_cast<size_t>(index) >= m_bones.size()) return;
  vbmBone& bone = m_bones[static_cast<size_t>(index)];
  const std::vector<vbmKey>& keys = bone.keys;
  // A bone without keys keeps this identity key, so its local pose equals its bind local.
  float pos[3] = {0.0f, 0.0f, 0.0f};
  vornQuat rot = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!keys.empty()) {
    size_t seg = keys.size();
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
      // The range is half open: a time exactly on a key belongs to the segment it starts. Two keys
      // with the same time can never match, so the division for s has a nonzero divisor.
      if (keys[i].time <= x && x < keys[i + 1].time) {
        seg = i;
        break;
      }
    }
    if (seg < keys.size()) {
      const vbmKey& k0 = keys[seg];
      const vbmKey& k1 = keys[seg + 1];
      const float s = (x - k0.time) / (k1.time - k0.time);
      const float s2 = s * s, s3 = s2 * s;
      // Hermite weights: h1 and h2 blend the end positions, h3 and h4 the tangents. Keys at 10 and
      // 20 with x = 15 give s = 0.5, h1 = h2 = 0.5, h3 = 0.125 and h4 = -0.125.
      const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
      const float h2 = 3.0f * s2 - 2.0f * s3;
      const float h3 = s3 - 2.0f * s2 + s;
      const float h4 = s3 - s2;
      // Tangents are made at load; a model posed before that has none.
      const bool tangents = bone.tangents.size() == keys.size();
      for (int c = 0; c < 3; ++c) {
        // The curve leaves the first key by its out tangent and reaches the second by its in
        // tangent.
        const float t0 = tangents ? bone.tangents[seg].out[c] : 0.0f;
        const float t1 = tangents ? bone.tangents[seg + 1].in[c] : 0.0f;
        pos[c] = h1 * k0.position[c] + h2 * k1.position[c] + h3 * t0 + h4 * t1;
      }
      vornQuat q0, q1;
      EulerToQuaternion(k0.rotation[0], k0.rotation[1], k0.rotation[2], q0);
      EulerToQuaternion(k1.rotation[0], k1.rotation[1], k1.rotation[2], q1);
      SlerpQuaternion(q0, q1, s, rot);
    } else {
      // Outside the keyed range the nearest end key is held; time does not wrap. A single key
      // holds at any time.
      const vbmKey& k = x < keys.front().time ? keys.front() : keys.back();
      for (int c = 0; c < 3; ++c) pos[c] = k.position[c];
      EulerToQuaternion(k.rotation[0], k.rotation[1], k.rotation[2], rot);
    }
  }
  // The two calls below fill all twelve elements between them: rotation columns, then translation.
  vornMatrix34 key;
  QuaternionToMatrix(rot, key);
  SetTranslation(key, pos);
  // Keys are offsets from the bind pose, not replacements for it, so ComputeBindPose must have run
  // first.
  ConcatMatrices(bone.bindLocal, key, bone.poseLocal);
  if (bone.parent < 0) {
    bone.poseWorld = bone.poseLocal;
  } else {
    ConcatMatrices(m_bones[static_cast<size_t>(bone.parent)].poseWorld, bone.poseLocal, bone.poseWorld);
  }
}

void vbmModel::Animate(float time) {
  if (time < 0.0f) {
    for (vbmBone& bone : m_bones) {
      bone.poseLocal = bone.bindLocal;
      bone.poseWorld = bone.bindWorld;
    }
  } else {
    // Array order poses parents before children, as PoseBone requires.
    for (size_t i = 0; i < m_bones.size(); ++i) PoseBone(static_cast<int>(i), time);
  }
  m_currentTime = time;
}

void vbmModel::GetVertexWeights(const vbmVertex& v, int bones[4], int weights[4]) const {
  for (int i = 0; i < 4; ++i) bones[i] = v.bones[i];
  if (v.weights[0] == 0 && v.weights[1] == 0 && v.weights[2] == 0) {
    weights[0] = 100;
    weights[1] = weights[2] = weights[3] = 0;
    return;
  }
  weights[0] = v.weights[0];
  weights[1] = v.weights[1];
  weights[2] = v.weights[2];
  // The fourth weight is not stored but is what remains of 100: 50, 20 and 10 leave 20.
  weights[3] = 100 - weights[0] - weights[1] - weights[2];
}

void vbmModel::SkinVertex(const vbmVertex& v, vornVec3& out) const {
  const int boneCount = static_cast<int>(m_bones.size());
  const vornVec3 p = {v.x, v.y, v.z};
  // A vertex without a valid first bone is not skinned and keeps its own position.
  if (v.bones[0] < 0 || v.bones[0] >= boneCount || m_currentTime < 0.0f) {
    out = p;
    return;
  }
  int bones[4], weights[4];
  GetVertexWeights(v, bones, weights);
  int n = 0;
  while (n < 4 && weights[n] > 0 && bones[n] >= 0 && bones[n] < boneCount) ++n;
  float w[4] = {weights[0] / 100.0f, weights[1] / 100.0f, weights[2] / 100.0f, weights[3] / 100.0f};
  // The first bone is known to be valid here, so no usable entry means its weight was 0, as with
  // 0, 50, 50. The vertex then follows that bone alone.
  if (n == 0) {
    n = 1;
    w[0] = 1.0f;
  }
  vornVec3 sum = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    const vbmBone& bone = m_bones[static_cast<size_t>(bones[i])];
    vornVec3 local, moved;
    // The bind pose is undone to get the point relative to the bone, then the current pose is
    // applied. Without rotation, a bone bound at x = 5 and posed at 8 takes a vertex at 6 to local
    // 1 and on to 9.
    InverseTransformPoint(p, bone.bindWorld, local);
    TransformPoint(local, bone.poseWorld, moved);
    sum.x += w[i] * moved.x;
    sum.y += w[i] * moved.y;
    sum.z += w[i] * moved.z;
  }
  out = sum;
}
