// Unit quaternions for bone rotations and their interpolation.
#pragma once

struct vornMatrix34;

struct vornQuat {
  float x, y, z, w;
};

// The same rotation as EulerToMatrix (x, y, z); returns out.
vornQuat& EulerToQuaternion(float x, float y, float z, vornQuat& out);
// Writes the rotation columns 0-2 only; the translation column is kept.
void QuaternionToMatrix(const vornQuat& q, vornMatrix34& out);
// From p (t = 0) to q (t = 1) the shorter way round; q is negated in place
// when that way lies through -q.
void SlerpQuaternion(const vornQuat& p, vornQuat& q, float t, vornQuat& out);
