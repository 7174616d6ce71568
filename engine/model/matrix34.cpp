/*
 * Builds a pure rotation from three Euler angles in radians and chains two 3x4 transforms.
 */
#include "engine/model/matrix34.h"

#include <cmath>

void EulerToMatrix(float x, float y, float z, vornMatrix34& out) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  // With z at 90 degrees and x and y at 0, m[1][0] is 1 and m[0][1] is -1: the x axis turns onto
  // y.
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
    // The implied fourth row of b brings in a's own translation: a point goes through b first,
    // then a.
    out.m[i][3] = a.m[i][0] * b.m[0][3] + a.m[i][1] * b.m[1][3] + a.m[i][2] * b.m[2][3] + a.m[i][3];
  }
}
