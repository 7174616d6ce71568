// Models loaded through the real engine's packs and textures and drawn into
// the recording device the way the aquarium's fish draw them.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/raw_device.h"
#include "engine/model/transform.h"
#include "model_fixture.h"
#include "pack_fixture.h"
#include "platform/headless/headless_services.h"
#include "support/png_maker.h"
#include "support/recording_engine.h"

using model_test::Bytes;
using model_test::TwoBoneModel;
using platform::headless::RecordedDraw;

namespace {

// Runs the engine on a recording device, with a temporary directory added as a pack. It holds the
// model and fish_skin.png but not fin.png, so the second material has to load without a texture.
class ModelOnEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.Start());
    pack_test::WriteFile(dir.path() / "fish.vbm", Bytes(TwoBoneModel()));
    pack_test::WriteFile(dir.path() / "fish_skin.png", testpng::Make(2, 2, {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u}));
    ASSERT_TRUE(e.vorn->AddPack(dir.str().c_str(), false));
  }
  // Runs before the members are destroyed, so the pack is dropped while its directory and the
  // engine still exist.
  void TearDown() override { e.vorn->DropPack(dir.str().c_str()); }

  // Copies the recorded bytes into typed vertices, which avoids reading them through a pointer of
  // another type.
  std::vector<vornVertex> Vertices(const RecordedDraw& d) {
    std::vector<vornVertex> v(d.vertices.size() / sizeof(vornVertex));
    std::memcpy(v.data(), d.vertices.data(), v.size() * sizeof(vornVertex));
    return v;
  }

  // The order matters: the engine goes before the directory its pack is in, and the reference
  // below is bound to a part of the engine, so it must come after it.
  pack_test::TempDir dir;
  RecordingEngine e;
  platform::headless::HeadlessSystem& system = e.hs.system;
};

}  // namespace

TEST_F(ModelOnEngine, DrawsPosedWithTheCallersWorldTransformAndDepthTest) {
  vbmModel model;
  ASSERT_TRUE(model.Load("fish.vbm"));
  EXPECT_TRUE(system.messageBoxes.empty());
  vornTexture* skin = model.GetMaterial(0)->texture;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(e.vorn->GetTextureWidth(skin, true), 2);
  EXPECT_EQ(model.GetMaterial(1)->texture, nullptr);  // "fin.png" is missing

  vornTransform world;
  world.SetRotation(0.3f, 0.1f, 3.1415927f);
  world.SetScale(2, 2, 2);
  world.SetTranslation(300, 200, 64);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  // Cleared inside the scene, so the two draws expected below are the model's groups and nothing
  // else.
  e.device()->ClearLog();
  e.vorn->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
  // The caller sets the world transform on the device after the view, and Render is expected to
  // leave it alone.
  e.vorn->GetD3DDevice()->SetWorldTransform(world.GetMatrix().data());
  e.vorn->SetDepthTest(true);
  // Time is in frames. At 10 frames per second the keys fall on 0, 5 and 10, so 2.5 is halfway
  // between the first two and the pose has to be interpolated.
  model.Render(2.5f);
  e.vorn->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
  e.vorn->GetD3DDevice()->SetWorldTransform(identity);
  e.vorn->SetDepthTest(false);
  e.vorn->EndScene();

  ASSERT_EQ(e.device()->draws.size(), 2u);
  // The first group holds faces 0 and 1, the second face 2.
  const int faces[2] = {2, 1};
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    const RecordedDraw& d = e.device()->draws[static_cast<size_t>(g)];
    EXPECT_EQ(d.source, RecordedDraw::Source::Stream);
    EXPECT_EQ(d.kind, platform::Primitive::TriangleList);
    EXPECT_EQ(d.primitives, faces[g]);
    EXPECT_TRUE(d.state.depthTest);
    EXPECT_TRUE(d.state.depthWrite);
    EXPECT_FALSE(d.state.colorAdd);
    // The vertices are posed before they reach the device, while the world matrix is passed on
    // unchanged and not multiplied into them.
    EXPECT_EQ(std::memcmp(d.state.world.m, world.GetMatrix().m, sizeof d.state.world.m), 0);
    const vbmGroup& group = *model.GetGroup(g);
    const std::vector<vornVertex> v = Vertices(d);
    ASSERT_GE(v.size(), 3u * static_cast<size_t>(faces[g]));
    for (size_t f = 0; f < group.faces.size(); ++f) {
      const vbmFace& face = *model.GetFace(group.faces[f]);
      for (int c = 0; c < 3; ++c) {
        vornVec3 p;
        // Uses the pose that Render left in the model, so this must come after it with no other
        // pose set in between.
        model.SkinVertex(*model.GetVertex(face.vertices[c]), p);
        // Corners are written out face by face without sharing: corner 2 of the group's face 1 is
        // vertex 3 * 1 + 2 = 5.
        const vornVertex& out = v[3 * f + static_cast<size_t>(c)];
        EXPECT_EQ(out.x, p.x);
        EXPECT_EQ(out.y, p.y);
        EXPECT_EQ(out.z, p.z);
        EXPECT_EQ(out.color, 0xFFFFFFFFu);
        EXPECT_EQ(out.u, face.u[c]);
        EXPECT_EQ(out.v, face.v[c]);
      }
    }
  }
  EXPECT_EQ(e.device()->draws[0].state.texture, skin->gpu);
  EXPECT_EQ(e.device()->draws[1].state.texture, nullptr);
  // The state the caller restored holds after the draw: depth test off and the x translation of
  // 300 gone.
  EXPECT_FALSE(e.device()->state.depthTest);
  EXPECT_EQ(e.device()->state.world.m[3][0], 0);
}

TEST_F(ModelOnEngine, BindPoseDrawsTheFilePositions) {
  vbmModel model;
  ASSERT_TRUE(model.Load("fish.vbm"));
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  e.device()->ClearLog();
  // A time of -1 stands for the bind pose, in which skinning must give back the positions stored
  // in the file.
  model.Render(-1);
  e.vorn->EndScene();
  ASSERT_EQ(e.device()->draws.size(), 2u);
  // The second draw is face 2 with vertices 1, 4 and 2. Vertex 4 is weighted to two bones, so the
  // check covers blending as well as single bones.
  const std::vector<vornVertex> v = Vertices(e.device()->draws[1]);
  const vbmFace& face = *model.GetFace(2);
  for (int c = 0; c < 3; ++c) {
    const vbmVertex& in = *model.GetVertex(face.vertices[c]);
    EXPECT_EQ(v[static_cast<size_t>(c)].x, in.x);
    EXPECT_EQ(v[static_cast<size_t>(c)].y, in.y);
    EXPECT_EQ(v[static_cast<size_t>(c)].z, in.z);
  }
}

TEST_F(ModelOnEngine, OutsideASceneNothingIsDrawn) {
  vbmModel model;
  ASSERT_TRUE(model.Load("fish.vbm"));
  e.device()->ClearLog();
  // The draw is dropped but the time is still taken over, as the last check shows.
  model.Render(3);
  EXPECT_TRUE(e.device()->draws.empty());
  EXPECT_FLOAT_EQ(model.GetCurrentTime(), 3);
}

TEST_F(ModelOnEngine, TexturesLiveAsLongAsTheModel) {
  // Taken as a baseline because the engine may hold textures of its own. The model adds one and
  // not two, since fin.png is missing.
  const int before = e.device()->liveTextures;
  {
    vbmModel model;
    ASSERT_TRUE(model.Load("fish.vbm"));
    EXPECT_EQ(e.device()->liveTextures, before + 1);
    ASSERT_TRUE(model.Load("fish.vbm"));  // the first load's texture goes
    EXPECT_EQ(e.device()->liveTextures, before + 1);
  }
  EXPECT_EQ(e.device()->liveTextures, before);
}

TEST_F(ModelOnEngine, FileNotInTheFormatShowsTheMessageAndMissingOneDoesNot) {
  vbmSource notModel = TwoBoneModel();
  // The signature and the version are both changed, so this file does not tell which of them is
  // checked.
  std::memcpy(notModel.magic, "XYZ", 3);
  notModel.version = 2;
  std::vector<uint8_t> truncated = Bytes(TwoBoneModel());
  // A single missing byte at the end is enough for the whole file to be refused.
  truncated.resize(truncated.size() - 1);
  pack_test::WriteFile(dir.path() / "wrong.vbm", Bytes(notModel));
  pack_test::WriteFile(dir.path() / "short.vbm", truncated);
  for (const char* name : {"wrong.vbm", "short.vbm"}) {
    SCOPED_TRACE(name);
    system.messageBoxes.clear();
    vbmModel model;
    EXPECT_FALSE(model.Load(name));
    ASSERT_EQ(system.messageBoxes.size(), 1u);
    EXPECT_EQ(system.messageBoxes[0].title, "ERROR!!!");
    EXPECT_EQ(system.messageBoxes[0].text, "This is not a valid VBM file format!");
    // A failed load leaves no partly read data behind; the sum is 0 when all three counts are.
    EXPECT_EQ(model.GetVertexCount() + model.GetMaterialCount() + model.GetBoneCount(), 0);
  }
  system.messageBoxes.clear();
  vbmModel model;
  EXPECT_FALSE(model.Load("nowhere.vbm"));
  EXPECT_TRUE(system.messageBoxes.empty());
  // The defaults of a model without a file; the fixture's own file says 10 and 20.
  EXPECT_FLOAT_EQ(model.GetFPS(), 24);
  EXPECT_EQ(model.GetFrameCount(), 30);
}
