#include <gtest/gtest.h>

#include <cmath>

#include "model_fixture.h"

using model_test::Bytes;
using model_test::Prepare;
using model_test::TwoBoneModel;

namespace {

void ExpectRotZ(const vornMatrix34& m, float angle, float tx, float ty, float tz) {
  const float c = std::cos(angle), s = std::sin(angle);
  EXPECT_NEAR(m.m[0][0], c, 1e-5);
  EXPECT_NEAR(m.m[0][1], -s, 1e-5);
  EXPECT_NEAR(m.m[1][0], s, 1e-5);
  EXPECT_NEAR(m.m[1][1], c, 1e-5);
  EXPECT_NEAR(m.m[2][2], 1, 1e-5);
  EXPECT_NEAR(m.m[0][2], 0, 1e-5);
  EXPECT_NEAR(m.m[0][3], tx, 1e-5);
  EXPECT_NEAR(m.m[1][3], ty, 1e-5);
  EXPECT_NEAR(m.m[2][3], tz, 1e-5);
}

class ModelPose : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Prepare(model, Bytes(TwoBoneModel()))); }
  const vbmBone& Child() { return *model.GetBone(1); }
  vbmModel model;
};

}  // namespace

TEST_F(ModelPose, BindWorldIsParentTimesLocal) {
  ExpectRotZ(model.GetBone(0)->bindWorld, 0, 1, 0, 0);
  ExpectRotZ(Child().bindLocal, 0.5f, 10, 0, 0);
  ExpectRotZ(Child().bindWorld, 0.5f, 11, 0, 0);
}

TEST_F(ModelPose, TangentsWrapRoundTheKeys) {
  // Key times 0, 5, 10 frames; y positions 0, 1, 4. The first key's
  // neighbour before it is the last key, without adding the loop's length.
  const float expectIn[3] = {-6, 2, 1}, expectOut[3] = {3, 2, -2};
  ASSERT_EQ(Child().tangents.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(Child().tangents[j].in[1], expectIn[j]) << j;
    EXPECT_FLOAT_EQ(Child().tangents[j].out[1], expectOut[j]) << j;
    EXPECT_FLOAT_EQ(Child().tangents[j].in[0], 0);
  }
  EXPECT_TRUE(model.GetBone(0)->tangents.empty());
}

TEST_F(ModelPose, KeyTimesPickTheirSegment) {
  struct Case {
    float time, angle, y;
  };
  const float s05 = std::sin(0.5f), c05 = std::cos(0.5f);
  // Half way through the first segment: Hermite with tangents 3 (out of key 0) and 2 (into key 1).
  const float mid = 0.5f * 1 + 0.125f * 3 - 0.125f * 2;
  const Case cases[] = {
      {-3, 0, 0},        // before the first key: the first key
      {0, 0, 0},         // on the first key
      {2.5f, 0.1f, mid},  // between keys 0 and 1
      {5, 0.2f, 1},      // exactly on key 1: the segment that starts there
      {10, 0.4f, 4},     // on the last key
      {30, 0.4f, 4},     // after the last key
  };
  for (const Case& c : cases) {
    model.PoseBone(0, c.time);
    model.PoseBone(1, c.time);
    SCOPED_TRACE(c.time);
    // pose local = bind local x key: Rz(0.5 + angle), moved by Rz(0.5) (0, y, 0).
    ExpectRotZ(Child().poseLocal, 0.5f + c.angle, 10 - c.y * s05, c.y * c05, 0);
    ExpectRotZ(Child().poseWorld, 0.5f + c.angle, 11 - c.y * s05, c.y * c05, 0);
    // A bone without keys keeps its bind pose.
    ExpectRotZ(model.GetBone(0)->poseWorld, 0, 1, 0, 0);
  }
}

TEST(ModelPoseKeys, TwoKeysEaseWithoutTangents) {
  vbmSource src = TwoBoneModel();
  src.bones[1].keys.resize(2);
  src.bones[1].keys[1].seconds = 1;  // 10 frames
  src.bones[1].keys[1].position[1] = 8;
  src.bones[1].keys[1].rotation[2] = 0;
  vbmModel m;
  ASSERT_TRUE(Prepare(m, Bytes(src)));
  EXPECT_FLOAT_EQ(m.GetBone(1)->tangents[0].out[1], 0);
  m.Animate(2.5f);
  // s = 0.25: 3s^2 - 2s^3 = 0.15625 of the way, not a quarter.
  EXPECT_NEAR(m.GetBone(1)->poseLocal.m[1][3], 8 * 0.15625f * std::cos(0.5f), 1e-5);
  m.Animate(5);
  EXPECT_NEAR(m.GetBone(1)->poseLocal.m[1][3], 4 * std::cos(0.5f), 1e-5);
}

TEST_F(ModelPose, NegativeTimeIsTheBindPoseAndLeavesVerticesAlone) {
  model.Animate(2.5f);
  model.Animate(-1);
  EXPECT_FLOAT_EQ(model.GetCurrentTime(), -1);
  ExpectRotZ(Child().poseWorld, 0.5f, 11, 0, 0);
  vornVec3 p;
  model.SkinVertex(*model.GetVertex(4), p);
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 0);
}

TEST_F(ModelPose, WeightsFromTheStoredPercentages) {
  int bones[4], weights[4];
  model.GetVertexWeights(*model.GetVertex(4), bones, weights);
  EXPECT_EQ(bones[0], 0);
  EXPECT_EQ(bones[1], 1);
  EXPECT_EQ(bones[2], -1);
  EXPECT_EQ(weights[0], 60);
  EXPECT_EQ(weights[1], 30);
  EXPECT_EQ(weights[2], 0);
  EXPECT_EQ(weights[3], 10);
  model.GetVertexWeights(*model.GetVertex(0), bones, weights);
  EXPECT_EQ(weights[0], 100);
  EXPECT_EQ(weights[3], 0);
}

TEST_F(ModelPose, SkinningBlendsTheLeadingInfluences) {
  model.Animate(2.5f);
  const float y = 0.5f + 0.125f * 3 - 0.125f * 2;
  const float tx = 11 - y * std::sin(0.5f), ty = y * std::cos(0.5f);
  // The child moves a point p by Rz(0.1) (p - (11, 0, 0)) + (tx, ty, 0).
  auto child = [&](float x, float yy, float z) {
    const float c = std::cos(0.1f), s = std::sin(0.1f);
    const float dx = x - 11;
    return vornVec3{c * dx - s * yy + tx, s * dx + c * yy + ty, z};
  };
  auto vertex = [](float x, float y, float z, std::initializer_list<int> w, std::initializer_list<int> b) {
    vbmVertex v{x, y, z, {-1, -1, -1, -1}, {0, 0, 0}};
    int i = 0;
    for (int k : w) v.weights[i++] = static_cast<uint8_t>(k);
    i = 0;
    for (int k : b) v.bones[i++] = static_cast<int8_t>(k);
    return v;
  };
  const vornVec3 a = child(20, 0, 0);
  const vornVec3 full = child(10, 10, 2);
  const vornVec3 half = child(3, 4, 5);
  struct Case {
    const char* what;
    vbmVertex v;
    vornVec3 expect;
  };
  const Case cases[] = {
      // 0.6 of the root (still in its bind pose) and 0.3 of the child; the
      // cut-off 10 percent is not spread back over the others.
      {"(60, 30, 0)", vertex(20, 0, 0, {60, 30, 0}, {0, 1, -1, -1}), {0.6f * 20 + 0.3f * a.x, 0.3f * a.y, 0}},
      {"(0, 0, 0) follows bone 0", vertex(10, 10, 2, {0, 0, 0}, {1}), full},
      {"bone 0 is -1", vertex(7, 8, 9, {100}, {-1, 1}), {7, 8, 9}},
      {"bone 0 past the bones", vertex(7, 8, 9, {100}, {2}), {7, 8, 9}},
      {"no leading weight", vertex(10, 10, 2, {0, 50, 0}, {1, 0}), full},
      {"bone 1 past the bones", vertex(3, 4, 5, {50, 50}, {1, 9}), {0.5f * half.x, 0.5f * half.y, 0.5f * half.z}},
  };
  for (const Case& c : cases) {
    vornVec3 p;
    model.SkinVertex(c.v, p);
    EXPECT_NEAR(p.x, c.expect.x, 1e-4) << c.what;
    EXPECT_NEAR(p.y, c.expect.y, 1e-4) << c.what;
    EXPECT_NEAR(p.z, c.expect.z, 1e-4) << c.what;
  }
}
