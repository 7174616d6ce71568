#include <gtest/gtest.h>

#include "support/fake_engine.h"
#include "model_fixture.h"

using model_test::Bytes;
using model_test::TwoBoneModel;

namespace {

// Batch refusals and small batches, which the real engine does not produce.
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
