#include "engine/model/matrix34.h"

#include <cmath>

#include "engine/util/geometry.h"

void EulerToMatrix(float x, float y, float z, vornMatrix34& out) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  out.m[0][0] = cz * cy;
  out.m[0][1] = cz * sy * sx - sz * cx;
  out.m[0][2] = cz * sy * cx + sz * sx;
  out.m[0][3] = 0.0f;
  out.m[1][0] = sz * cy;
  out.m[1][1] = sz * sy * sx + cz * cx;
  out.m[1][2] = sz * sy * cx - cz * sx;
  out.m[1][3] = 0.0f;
  out.m[2][0] = -sy;
  out.m[2][1] = cy * sx;
  out.m[2][2] = cy * cx;
  out.m[2][3] = 0.0f;
}

void ConcatMatrices(const vornMatrix34& a, const vornMatrix34& b, vornMatrix34& out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    out.m[i][3] = a.m[i][0] * b.m[0][3] + a.m[i][1] * b.m[1][3] + a.m[i][2] * b.m[2][3] + a.m[i][3];
  }
}

void InverseRotate(const vornVec3& v, const vornMatrix34& m, vornVec3& out) {
  const float x = v.x, y = v.y, z = v.z;
  out.x = m.m[0][0] * x + m.m[1][0] * y + m.m[2][0] * z;
  out.y = m.m[0][1] * x + m.m[1][1] * y + m.m[2][1] * z;
  out.z = m.m[0][2] * x + m.m[1][2] * y + m.m[2][2] * z;
}

void TransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out) {
  const float x = p.x, y = p.y, z = p.z;
  out.x = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3];
  out.y = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3];
  out.z = m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3];
}

void InverseTransformPoint(const vornVec3& p, const vornMatrix34& m, vornVec3& out) {
  vornVec3 d = p;
  d.x -= m.m[0][3];
  d.y -= m.m[1][3];
  d.z -= m.m[2][3];
  InverseRotate(d, m, out);
}
