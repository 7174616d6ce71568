/*
 * Checks the model maths against hand-worked numbers and, with seeded random input, one routine
 * against another. Two conventions meet here: vornTransform gives a 4x4 matrix for row vectors,
 * with the translation in row 3, while vornMatrix34 acts on column vectors and keeps it in column
 * 3. The quaternion tests take EulerToMatrix as their reference, so a change to its axis order
 * shows there as well as in its own test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/model/material.h"
#include "engine/model/matrix34.h"
#include "engine/util/geometry.h"
#include "engine/model/quaternion.h"
#include "engine/model/transform.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Multiplies (x, y, z, 1) by the matrix from the left and drops the fourth component, so there is
// no divide by w and the matrix has to be affine.
void RowTransform(const vornMatrix44& m, float x, float y, float z, float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
}

void ExpectVec(const vornVec3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// EulerToMatrix fills the 3x3 part and the translation goes in afterwards, so the matrix turns a
// point first and then moves it.
vornMatrix34 RigidMatrix(float ax, float ay, float az, float tx, float ty, float tz) {
  vornMatrix34 m;
  EulerToMatrix(ax, ay, az, m);
  m.m[0][3] = tx;
  m.m[1][3] = ty;
  m.m[2][3] = tz;
  return m;
}

}  // namespace

TEST(ModelTransform, ScalesRotatesThenTranslates) {
  vornTransform t;
  t.SetScale(2, 2, 2);
  t.SetRotation(0, 0, 0);
  t.SetTranslation(10, 0, 0);
  float p[3];
  // Scaling comes before the move: 1 * 2 + 10 = 12. The other order would give (1 + 10) * 2 = 22.
  RowTransform(t.GetMatrix(), 1, 0, 0, p);
  EXPECT_NEAR(p[0], 12, 1e-6);
  EXPECT_NEAR(p[1], 0, 1e-6);
  EXPECT_NEAR(p[2], 0, 1e-6);

  // Yaw turns about y in the left-handed row-vector convention: +x goes to -z.
  t.SetIdentity();
  t.SetRotation(kPi / 2, 0, 0);
  RowTransform(t.GetMatrix(), 1, 0, 0, p);
  EXPECT_NEAR(p[0], 0, 1e-6);
  EXPECT_NEAR(p[2], -1, 1e-6);
  EXPECT_FLOAT_EQ(t.GetYaw(), kPi / 2);

  // Roll first, then pitch, then yaw; a rotated-and-scaled point is then moved.
  t.SetRotation(0.3f, 0.2f, 0.1f);
  // Equal factors on all axes commute with the rotation, so what the numbers below fix is that the
  // scale comes before the move: 3 * ex + 1, not 3 * (ex + 1).
  t.SetScale(3, 3, 3);
  t.SetTranslation(1, 2, 3);
  const float cr = std::cos(0.1f), sr = std::sin(0.1f);
  const float cp = std::cos(0.2f), sp = std::sin(0.2f);
  const float cy = std::cos(0.3f), sy = std::sin(0.3f);
  // (1, 0, 0) x Rz(0.1) = (cr, sr, 0); x Rx(0.2) = (cr, sr cp, sr sp); x Ry(0.3):
  const float ex = cr * cy + sr * sp * sy, ey = sr * cp, ez = -cr * sy + sr * sp * cy;
  RowTransform(t.GetMatrix(), 1, 0, 0, p);
  EXPECT_NEAR(p[0], 3 * ex + 1, 1e-5);
  EXPECT_NEAR(p[1], 3 * ey + 2, 1e-5);
  EXPECT_NEAR(p[2], 3 * ez + 3, 1e-5);
}

TEST(ModelMatrix34, EulerQuarterTurnAboutZ) {
  vornMatrix34 m;
  EulerToMatrix(0, 0, kPi / 2, m);
  vornVec3 out;
  TransformPoint({1, 0, 0}, m, out);
  ExpectVec(out, 0, 1, 0);
  // x first, then y, then z: (0, 1, 0) about x by 90 goes to (0, 0, 1), about y by 90 to (1, 0, 0).
  EulerToMatrix(kPi / 2, kPi / 2, 0, m);
  TransformPoint({0, 1, 0}, m, out);
  ExpectVec(out, 1, 0, 0);
}

TEST(ModelMatrix34, ConcatAndInverseAgreeWithPointTransforms) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f), offset(-50.0f, 50.0f);
  for (int i = 0; i < 50; ++i) {
    const vornMatrix34 a = RigidMatrix(angle(rng), angle(rng), angle(rng), offset(rng), offset(rng), offset(rng));
    const vornMatrix34 b = RigidMatrix(angle(rng), angle(rng), angle(rng), offset(rng), offset(rng), offset(rng));
    const vornVec3 p = {offset(rng), offset(rng), offset(rng)};
    vornMatrix34 ab;
    // The right-hand matrix acts first: ab takes p through b and then through a, as the two
    // separate steps below do.
    ConcatMatrices(a, b, ab);
    vornVec3 direct, stepB, stepAB;
    TransformPoint(p, ab, direct);
    TransformPoint(p, b, stepB);
    TransformPoint(stepB, a, stepAB);
    // Offsets reach 50 on each axis and the rounding of several products adds up, hence a wider
    // tolerance than the default.
    ExpectVec(direct, stepAB.x, stepAB.y, stepAB.z, 1e-3f);

    vornVec3 back;
    InverseTransformPoint(direct, ab, back);
    ExpectVec(back, p.x, p.y, p.z, 1e-3f);
  }
}

TEST(ModelMatrix34, InverseRotateUsesTheTranspose) {
  // Filled with 1 to 12 by rows, which is no rotation: its 3x3 part is singular, so only a
  // transpose can give the sums below. The translation column (4, 8, 12) must not enter them.
  vornMatrix34 m{};
  float k = 1;
  for (auto& row : m.m)
    for (float& e : row) e = k++;
  vornVec3 out;
  InverseRotate({1, 2, 3}, m, out);
  // Columns of the rotation (1 5 9), (2 6 10), (3 7 11) dotted with (1, 2, 3).
  ExpectVec(out, 1 + 10 + 27, 2 + 12 + 30, 3 + 14 + 33);
}

TEST(ModelQuaternion, MatchesEulerMatrixAndKeepsTranslation) {
  std::mt19937 rng(11);
  // A little more than a full turn either way, so angles that wrap are covered too.
  std::uniform_real_distribution<float> angle(-6.3f, 6.3f);
  for (int i = 0; i < 100; ++i) {
    const float x = angle(rng), y = angle(rng), z = angle(rng);
    vornMatrix34 e, q;
    EulerToMatrix(x, y, z, e);
    // Set before the conversion: the exact comparisons at the end of the loop show that
    // QuaternionToMatrix leaves column 3 as it was.
    q.m[0][3] = 5;
    q.m[1][3] = 6;
    q.m[2][3] = 7;
    vornQuat quat;
    EXPECT_EQ(&EulerToQuaternion(x, y, z, quat), &quat);
    QuaternionToMatrix(quat, q);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(q.m[r][c], e.m[r][c], 2e-6f) << r << c;
    EXPECT_EQ(q.m[0][3], 5);
    EXPECT_EQ(q.m[1][3], 6);
    EXPECT_EQ(q.m[2][3], 7);
  }
}

TEST(ModelQuaternion, SlerpEndsMiddleAndSign) {
  vornQuat p, q, out;
  EulerToQuaternion(0.1f, 0.2f, 0.3f, p);
  EulerToQuaternion(-0.4f, 0.5f, 1.0f, q);
  // SlerpQuaternion may negate its second argument in place, so it gets a copy and q stays as the
  // reference for t = 1.
  vornQuat qc = q;
  SlerpQuaternion(p, qc, 0, out);
  EXPECT_NEAR(out.x, p.x, 1e-6);
  EXPECT_NEAR(out.w, p.w, 1e-6);
  SlerpQuaternion(p, qc, 1, out);
  EXPECT_NEAR(out.y, q.y, 1e-6);
  EXPECT_NEAR(out.z, q.z, 1e-6);

  // Half way about one axis is half the angle.
  vornQuat a, b, mid, expect;
  // In half-angle form z is sin(0.1) and sin(0.5), and the middle is sin(0.3) = 0.2955. A plain
  // average would give 0.2896, far outside the tolerance.
  EulerToQuaternion(0, 0, 0.2f, a);
  EulerToQuaternion(0, 0, 1.0f, b);
  SlerpQuaternion(a, b, 0.5f, mid);
  EulerToQuaternion(0, 0, 0.6f, expect);
  EXPECT_NEAR(mid.z, expect.z, 1e-6);
  EXPECT_NEAR(mid.w, expect.w, 1e-6);

  // q = -p: q is turned round in place and p comes back for every t.
  vornQuat neg = {-p.x, -p.y, -p.z, -p.w};
  for (float t : {0.0f, 0.3f, 1.0f}) {
    // A fresh copy for each t, because the call before has already turned the last one into p.
    vornQuat n = neg;
    SlerpQuaternion(p, n, t, out);
    EXPECT_NEAR(n.x, p.x, 1e-7);
    EXPECT_NEAR(n.w, p.w, 1e-7);
    EXPECT_NEAR(out.x, p.x, 1e-6);
    EXPECT_NEAR(out.y, p.y, 1e-6);
    EXPECT_NEAR(out.z, p.z, 1e-6);
    EXPECT_NEAR(out.w, p.w, 1e-6);
  }
}

TEST(ModelMaterial, ColoursGetOpaqueAlpha) {
  vornMaterial m;
  m.Clear();
  m.SetDiffuse(0.1f, 0.2f, 0.3f);
  m.SetEmissive(1, 0, 0);
  m.SetPower(8);
  EXPECT_FLOAT_EQ(m.diffuse[2], 0.3f);
  EXPECT_FLOAT_EQ(m.diffuse[3], 1);
  EXPECT_FLOAT_EQ(m.emissive[3], 1);
  EXPECT_FLOAT_EQ(m.ambient[3], 0);
  EXPECT_FLOAT_EQ(m.power, 8);
}
