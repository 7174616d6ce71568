/*
 * Turns Euler angles into quaternions, blends two of them and expands the result into a rotation
 * matrix. Keyframe posing runs these steps in that order, since blending is done on quaternions
 * and bones are chained as matrices. The inputs are taken to be of unit length; nothing here
 * normalises them.
 */
#include "engine/model/quaternion.h"

#include <cmath>

#include "engine/model/matrix34.h"

// Half angles are used because a quaternion acts twice on a vector: 90 degrees about x gives x = w
// = 0.7071.
vornQuat& EulerToQuaternion(float x, float y, float z, vornQuat& out) {
  const float sx = std::sin(x * 0.5f), cx = std::cos(x * 0.5f);
  const float sy = std::sin(y * 0.5f), cy = std::cos(y * 0.5f);
  const float sz = std::sin(z * 0.5f), cz = std::cos(z * 0.5f);
  out.x = cz * cy * sx - sz * sy * cx;
  out.y = cz * sy * cx + sz * cy * sx;
  out.z = sz * cy * cx - cz * sy * sx;
  out.w = cz * cy * cx + sz * sy * sx;
  return out;
}

void QuaternionToMatrix(const vornQuat& q, vornMatrix34& out) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  out.m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  out.m[0][1] = 2.0f * x * y - 2.0f * w * z;
  out.m[0][2] = 2.0f * x * z + 2.0f * w * y;
  out.m[1][0] = 2.0f * x * y + 2.0f * w * z;
  out.m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  out.m[1][2] = 2.0f * y * z - 2.0f * w * x;
  out.m[2][0] = 2.0f * x * z - 2.0f * w * y;
  out.m[2][1] = 2.0f * y * z + 2.0f * w * x;
  out.m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

void SlerpQuaternion(const vornQuat& p, vornQuat& q, float t, vornQuat& out) {
  const float pv[4] = {p.x, p.y, p.z, p.w};
  float qv[4] = {q.x, q.y, q.z, q.w};
  float a = 0.0f, b = 0.0f;
  // For unit quaternions a is 2 - 2c and b is 2 + 2c, with c their dot product, so a > b means the
  // two lie more than a quarter circle apart. Since q and -q are the same rotation, flipping q
  // then gives the shorter arc.
  for (int i = 0; i < 4; ++i) {
    a += (pv[i] - qv[i]) * (pv[i] - qv[i]);
    b += (pv[i] + qv[i]) * (pv[i] + qv[i]);
  }
  if (a > b) {
    for (float& c : qv) c = -c;
    q = {qv[0], qv[1], qv[2], qv[3]};
  }
  const float c = pv[0] * qv[0] + pv[1] * qv[1] + pv[2] * qv[2] + pv[3] * qv[3];
  if (1.0f + c > 1e-8f) {
    float kp, kq;
    // When the two coincide, sin(omega) would be a zero divisor, and rounding can lift c above 1,
    // outside the range of acos. Linear weights avoid both.
    if (1.0f - c > 1e-8f) {
      const float omega = std::acos(c);
      const float s = std::sin(omega);
      // With c = 0, omega is 90 degrees, and at t = 0.5 both weights are 0.7071, which keeps the
      // length at 1.
      kp = std::sin((1.0f - t) * omega) / s;
      kq = std::sin(t * omega) / s;
    } else {
      kp = 1.0f - t;
      kq = t;
    }
    out = {kp * pv[0] + kq * qv[0], kp * pv[1] + kq * qv[1], kp * pv[2] + kq * qv[2], kp * pv[3] + kq * qv[3]};
    return;
  }
  // Opposite ends: turn through a quaternion perpendicular to p. Only the
  // vector part is blended; w is the perpendicular's (p.z).
  constexpr double kPi = 3.14159265358979323846;
  const float perp[4] = {-pv[1], pv[0], -pv[3], pv[2]};
  const float kp = static_cast<float>(std::sin((1.0f - t) * 0.5 * kPi));
  const float kq = static_cast<float>(std::sin(t * 0.5 * kPi));
  out = {kp * pv[0] + kq * perp[0], kp * pv[1] + kq * perp[1], kp * pv[2] + kq * perp[2], perp[3]};
}
