// Bone-pose maths: 3x4 matrices that transform column vectors (p' = M p).
// Columns 0-2 hold the rotation, column 3 the translation; the fourth row is
// implied (0, 0, 0, 1). This is not the row-vector 4x4 of the world transform.
#pragma once

struct vornVec3;

struct vornMatrix34 {
  float m[3][4];
};

// Rotation Rz(z) Ry(y) Rx(x), zero translation.
void EulerToMatrix(float x, float y, float z, vornMatrix34& out);
// out = a x b; out must be neither a nor b.
void ConcatMatrices(const vornMatrix34& a, const vornMatrix34& b, vornMatrix34& out);
// The transpose of the rotation times v.
void InverseRotate(const vornVec3& v, const vornMatrix34& m, vornVec3& out);
// Rotation times p plus translation.
void TransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out);
// Undoes TransformPoint exactly when the rotation is orthonormal.
void InverseTransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out);
