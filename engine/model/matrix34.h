// Bone-pose maths: 3x4 matrices that transform column vectors (p' = M p).
// Columns 0-2 hold the rotation, column 3 the translation; the fourth row is
// implied (0, 0, 0, 1). This is not the row-vector 4x4 of the world transform.
#pragma once

#include "engine/util/geometry.h"

struct vornMatrix34 {
  float m[3][4];
};

// Rotation Rz(z) Ry(y) Rx(x), zero translation.
void EulerToMatrix(float x, float y, float z, vornMatrix34& out);
// out = a x b; out must be neither a nor b.
void ConcatMatrices(const vornMatrix34& a, const vornMatrix34& b, vornMatrix34& out);

// The transpose of the rotation times v.
inline void InverseRotate(const vornVec3& v, const vornMatrix34& m, vornVec3& out) {
  const float x = v.x, y = v.y, z = v.z;
  out.x = m.m[0][0] * x + m.m[1][0] * y + m.m[2][0] * z;
  out.y = m.m[0][1] * x + m.m[1][1] * y + m.m[2][1] * z;
  out.z = m.m[0][2] * x + m.m[1][2] * y + m.m[2][2] * z;
}

// Rotation times p plus translation.
inline void TransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out) {
  const float x = p.x, y = p.y, z = p.z;
  out.x = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3];
  out.y = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3];
  out.z = m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3];
}

// Undoes TransformPoint exactly when the rotation is orthonormal.
inline void InverseTransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out) {
  vornVec3 d = p;
  d.x -= m.m[0][3];
  d.y -= m.m[1][3];
  d.z -= m.m[2][3];
  InverseRotate(d, m, out);
}
