/*
 * Checks what loading a model takes from the engine and gives back, using a fake engine with files
 * and textures registered in memory. A test adds its files to the fake, loads by name and then
 * reads the fake's counters for pack buffers, requested names and freed textures. Message boxes
 * are caught by headless services, which separates a refused file from a missing one. Nothing is
 * drawn here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_engine.h"
#include "model_fixture.h"
#include "platform/headless/headless_services.h"

using model_test::Bytes;
using model_test::TwoBoneModel;

namespace {

class ModelLoad : public ::testing::Test {
 protected:
  // Members are built before this body and destroyed after the destructor's, so the services exist
  // for as long as they are installed.
  ModelLoad() { platform::Install(&hs.services); }
  ~ModelLoad() override { platform::Install(nullptr); }

  const std::vector<platform::headless::HeadlessSystem::Box>& Boxes() { return hs.system.messageBoxes; }

  platform::headless::HeadlessServices hs;
  FakeEngine fake;
  // Declared after the fake it points to, so it ends first.
  FakeEngineScope scope{&fake};
};

}  // namespace

TEST_F(ModelLoad, ReadsThePackFileAndLoadsTheTextures) {
  fake.AddFile("fish.vbm", Bytes(TwoBoneModel()));
  fake.AddTextureFile("fish_skin.png", 64, 64);
  vbmModel model;
  ASSERT_TRUE(model.Load("fish.vbm"));
  // Load has handed back the file buffer it took from the pack.
  EXPECT_EQ(fake.packBuffersOut, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FLOAT_EQ(model.GetCurrentTime(), -1);
  EXPECT_EQ(model.GetColor(), 0xFFFFFFFFu);
  // Both textures are asked for in material order; a missing one does not make the load fail.
  EXPECT_EQ(fake.loadedTextureNames, (std::vector<std::string>{"fish_skin.png", "fin.png"}));
  const vornTexture* skin = model.GetMaterial(0)->texture;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(fake.textures.at(const_cast<vornTexture*>(skin)).width, 64);
  EXPECT_EQ(model.GetMaterial(1)->texture, nullptr);  // missing: drawn untextured
  // The child's x of 10 is added to its parent's 1.
  EXPECT_FLOAT_EQ(model.GetBone(1)->bindWorld.m[0][3], 11);
  // One entry for each of the child's three keys.
  EXPECT_EQ(model.GetBone(1)->tangents.size(), 3u);
}

TEST_F(ModelLoad, TexturesAreFreedWhenTheModelGoesOrLoadsAgain) {
  fake.AddFile("fish.vbm", Bytes(TwoBoneModel()));
  fake.AddTextureFile("fish_skin.png", 8, 8);
  fake.AddTextureFile("fin.png", 8, 8);
  {
    vbmModel model;
    ASSERT_TRUE(model.Load("fish.vbm"));
    ASSERT_TRUE(model.Load("fish.vbm"));
    // The second load freed the two textures of the first; leaving the block frees the other two,
    // which makes four.
    EXPECT_EQ(fake.freedTextures.size(), 2u);
    EXPECT_EQ(fake.LiveTextures(), 2);
  }
  EXPECT_EQ(fake.freedTextures.size(), 4u);
  EXPECT_EQ(fake.LiveTextures(), 0);
}

TEST_F(ModelLoad, FileNotInTheFormatShowsTheMessage) {
  vbmSource notModel = TwoBoneModel();
  std::copy_n("XYZ", 3, notModel.magic);
  notModel.version = 2;
  std::vector<uint8_t> truncated = Bytes(TwoBoneModel());
  truncated.resize(truncated.size() - 1);
  fake.AddFile("wrong.vbm", Bytes(notModel));
  fake.AddFile("short.vbm", truncated);
  for (const char* name : {"wrong.vbm", "short.vbm"}) {
    SCOPED_TRACE(name);
    hs.system.messageBoxes.clear();
    vbmModel model;
    EXPECT_FALSE(model.Load(name));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "ERROR!!!");
    EXPECT_EQ(Boxes()[0].text, "This is not a valid VBM file format!");
    // The buffer goes back on the failure path too.
    EXPECT_EQ(fake.packBuffersOut, 0);
    EXPECT_EQ(model.GetVertexCount(), 0);
    EXPECT_EQ(model.GetMaterialCount(), 0);
    // Textures are requested after the file has been parsed, so a refused file asks for none.
    EXPECT_TRUE(fake.loadedTextureNames.empty());
  }
}

TEST_F(ModelLoad, MissingFileFailsQuietly) {
  vbmModel model;
  EXPECT_FALSE(model.Load("nowhere.vbm"));
  // The file was looked for once, and its absence is reported by the return value alone.
  EXPECT_EQ(fake.readFiles, (std::vector<std::string>{"nowhere.vbm"}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FLOAT_EQ(model.GetFPS(), 24);
  EXPECT_EQ(model.GetFrameCount(), 30);
}
