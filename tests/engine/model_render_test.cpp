#include <gtest/gtest.h>

#include "support/fake_engine.h"
#include "model_fixture.h"

using model_test::Bytes;
using model_test::TwoBoneModel;

namespace {

// The batch as the engine defines it: room for maxCount primitives, and
// CloseBatch counts primitives. Batches can be refused one by one.
class BatchRecorder : public FakeEngine {
 public:
  struct Batch {
    int kind;
    vornTexture* tex;
    int blend;
    std::vector<vornVertex> vertices;
  };

  vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) override {
    const size_t call = opens++;
    if (call < refuse.size() && refuse[call]) return nullptr;
    *maxCount = room > 0 ? room : 10000 / kind;
    m_storage.assign(static_cast<size_t>(*maxCount * kind), vornVertex{});
    m_open = {kind, tex, blend, {}};
    return m_storage.data();
  }
  void CloseBatch(int count) override {
    m_open.vertices.assign(m_storage.begin(), m_storage.begin() + count * m_open.kind);
    batches.push_back(m_open);
  }

  std::vector<Batch> batches;
  std::vector<bool> refuse;
  size_t opens = 0;
  int room = 0;  // 0: the engine's own 10000 / kind

 private:
  std::vector<vornVertex> m_storage;
  Batch m_open{};
};

class ModelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.AddFile("fish.vbm", Bytes(TwoBoneModel()));
    fake.AddTextureFile("fish_skin.png", 32, 32);
    fake.AddTextureFile("fin.png", 16, 16);
    ASSERT_TRUE(model.Load("fish.vbm"));
  }

  BatchRecorder fake;
  FakeEngineScope scope{&fake};
  vbmModel model;
};

}  // namespace

TEST_F(ModelRender, BindPoseDrawsTheFilePositionsOneBatchPerGroup) {
  model.Render(-1);
  ASSERT_EQ(fake.batches.size(), 2u);
  const size_t faces[2] = {2, 1};
  for (int g = 0; g < 2; ++g) {
    const BatchRecorder::Batch& b = fake.batches[static_cast<size_t>(g)];
    EXPECT_EQ(b.kind, VORN_BATCH_TRIANGLES);
    EXPECT_EQ(b.blend, ALPHABLEND | ZWRITE);
    EXPECT_EQ(b.tex, model.GetMaterial(g)->texture);
    ASSERT_EQ(b.vertices.size(), 3 * faces[g]);
  }
  // Group 0, face 1 has corners 0, 2, 3; group 1's face 2 corners 1, 4, 2.
  const vbmFace& face = *model.GetFace(2);
  for (int c = 0; c < 3; ++c) {
    const vornVertex& out = fake.batches[1].vertices[static_cast<size_t>(c)];
    const vbmVertex& in = *model.GetVertex(face.vertices[c]);
    EXPECT_EQ(out.x, in.x);
    EXPECT_EQ(out.y, in.y);
    EXPECT_EQ(out.z, in.z);
    EXPECT_EQ(out.color, 0xFFFFFFFFu);
    EXPECT_EQ(out.u, face.u[c]);
    EXPECT_EQ(out.v, face.v[c]);
  }
  EXPECT_EQ(fake.batches[0].vertices[5].x, model.GetVertex(3)->x);
  EXPECT_EQ(fake.batches[0].vertices[1].u, 1);
}

TEST_F(ModelRender, PosedDrawUsesTheSkinnedPositions) {
  model.Render(2.5f);
  EXPECT_FLOAT_EQ(model.GetCurrentTime(), 2.5f);
  ASSERT_EQ(fake.batches.size(), 2u);
  const vbmFace& face = *model.GetFace(2);
  for (int c = 0; c < 3; ++c) {
    vornVec3 p;
    model.SkinVertex(*model.GetVertex(face.vertices[c]), p);
    const vornVertex& out = fake.batches[1].vertices[static_cast<size_t>(c)];
    EXPECT_EQ(out.x, p.x);
    EXPECT_EQ(out.y, p.y);
    EXPECT_EQ(out.z, p.z);
  }
  // The child-bound corner has moved off its file position.
  EXPECT_NE(fake.batches[1].vertices[2].x, model.GetVertex(2)->x);
}

TEST_F(ModelRender, RefusedBatchSkipsOnlyItsGroup) {
  fake.refuse = {true};
  model.Render(0);
  ASSERT_EQ(fake.batches.size(), 1u);
  EXPECT_EQ(fake.batches[0].tex, model.GetMaterial(1)->texture);
  EXPECT_EQ(fake.batches[0].vertices.size(), 3u);
}

TEST_F(ModelRender, GroupLargerThanTheBatchIsSplit) {
  fake.room = 1;
  model.Render(-1);
  ASSERT_EQ(fake.batches.size(), 3u);  // group 0 in two batches of one face, then group 1
  EXPECT_EQ(fake.batches[0].vertices[2].x, model.GetVertex(2)->x);
  EXPECT_EQ(fake.batches[1].vertices[2].x, model.GetVertex(3)->x);
  EXPECT_EQ(fake.batches[1].tex, fake.batches[0].tex);
  EXPECT_EQ(fake.batches[2].tex, model.GetMaterial(1)->texture);
}
