// 4x4 matrices in the row-vector convention: a point is the row vector
// (x, y, z, 1) times the matrix; m[3][0..2] holds a translation.
#pragma once

#include <cmath>

namespace platform {

struct Mat4 {
  float m[4][4];
  const float* data() const { return &m[0][0]; }
  float* data() { return &m[0][0]; }
};

inline Mat4 Identity() {
  Mat4 r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
  return r;
}

// a x b: first a, then b.
inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

inline Mat4 Scaling(float sx, float sy, float sz) {
  Mat4 r = Identity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

inline Mat4 Translation(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

// Rotation about z by angle radians (counter-clockwise looking down -z in a
// left-handed frame).
inline Mat4 RotationZ(float angle) {
  Mat4 r = Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

inline Mat4 RotationX(float angle) {
  Mat4 r = Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

inline Mat4 RotationY(float angle) {
  Mat4 r = Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

// Roll about z first, then pitch about x, then yaw about y.
inline Mat4 RotationYawPitchRoll(float yaw, float pitch, float roll) {
  return Multiply(Multiply(RotationZ(roll), RotationX(pitch)), RotationY(yaw));
}

// Left-handed off-centre orthographic projection onto depth 0..1.
inline Mat4 OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
  Mat4 p = Identity();
  p.m[0][0] = 2.0f / (r - l);
  p.m[1][1] = 2.0f / (t - b);
  p.m[2][2] = 1.0f / (zf - zn);
  p.m[3][0] = (l + r) / (l - r);
  p.m[3][1] = (t + b) / (b - t);
  p.m[3][2] = zn / (zn - zf);
  return p;
}

// Transforms the row vector (x, y, z, 1); returns w.
inline float TransformPoint(const Mat4& a, float x, float y, float z, float* ox, float* oy, float* oz) {
  *ox = x * a.m[0][0] + y * a.m[1][0] + z * a.m[2][0] + a.m[3][0];
  *oy = x * a.m[0][1] + y * a.m[1][1] + z * a.m[2][1] + a.m[3][1];
  *oz = x * a.m[0][2] + y * a.m[1][2] + z * a.m[2][2] + a.m[3][2];
  return x * a.m[0][3] + y * a.m[1][3] + z * a.m[2][3] + a.m[3][3];
}

}  // namespace platform
