// A posed model drawn through the OpenGL device with the depth test on, read
// back pixel by pixel (Xvfb and Mesa's software rasteriser).
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/raw_device.h"
#include "engine/model/transform.h"
#include "engine/model/vbm_model.h"
#include "engine/model/vbm_writer.h"
#include "pack_fixture.h"
#include "support/gl_engine.h"
#include "support/png_maker.h"

namespace {

// A red square near the viewer, bound to a bone that slides it 100 units
// along x over one second, and a wider blue square further away, unbound.
vbmSource SlidingSquares() {
  vbmSource m;
  m.fps = 10;
  vbmSourceMaterial red, blue;
  red.texture = "red.png";
  blue.texture = "blue.png";
  m.materials = {red, blue};
  const auto square = [&](float x0, float x1, float z, int8_t bone) {
    const uint16_t base = static_cast<uint16_t>(m.vertices.size());
    for (float x : {x0, x1})
      for (float y : {0.0f, 50.0f}) {
        vbmSourceVertex v;
        v.x = x, v.y = y, v.z = z;
        v.bones[0] = bone;
        m.vertices.push_back(v);
      }
    const uint16_t f = static_cast<uint16_t>(m.faces.size());
    vbmSourceFace a, b;
    a.vertices[0] = base, a.vertices[1] = static_cast<uint16_t>(base + 2), a.vertices[2] = static_cast<uint16_t>(base + 3);
    b.vertices[0] = base, b.vertices[1] = static_cast<uint16_t>(base + 3), b.vertices[2] = static_cast<uint16_t>(base + 1);
    m.faces.push_back(a);
    m.faces.push_back(b);
    return std::vector<uint16_t>{f, static_cast<uint16_t>(f + 1)};
  };
  m.groups.push_back({0, square(0, 50, 50, 0)});
  m.groups.push_back({1, square(80, 180, 200, -1)});
  vbmSourceBone bone;
  bone.keys.resize(2);
  bone.keys[1].seconds = 1;
  bone.keys[1].position[0] = 100;
  m.bones.push_back(bone);
  return m;
}

}  // namespace

TEST(ModelDraw, PosedModelIsDrawnWithDepthAndTextures) {
  pack_test::TempDir dir;
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(WriteVbm(SlidingSquares(), &file, &error)) << error;
  pack_test::WriteFile(dir.path() / "squares.vbm", file);
  pack_test::WriteFile(dir.path() / "red.png", testpng::Make(1, 1, {0xFFFF0000u}));
  pack_test::WriteFile(dir.path() / "blue.png", testpng::Make(1, 1, {0xFF0000FFu}));

  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  VORN_Impl* vorn = g.vorn;
  ASSERT_TRUE(vorn->AddPack(dir.str().c_str(), false));
  std::vector<uint32_t> px;
  {
    vbmModel model;
    ASSERT_TRUE(model.Load("squares.vbm"));
    ASSERT_TRUE(vorn->BeginScene(nullptr));
    vorn->ClearTarget(0xFF000000);
    vornTransform world;
    world.SetTranslation(100, 100, 0);
    vorn->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
    vorn->GetD3DDevice()->SetWorldTransform(world.GetMatrix().data());
    vorn->SetDepthTest(true);
    model.Render(10);  // the last key: the red square has slid to x 100..150
    vorn->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
    world.SetIdentity();
    vorn->GetD3DDevice()->SetWorldTransform(world.GetMatrix().data());
    vorn->SetDepthTest(false);
    vorn->EndScene();
    px = g.Read();
  }
  vorn->DropPack(dir.str().c_str());

  ASSERT_EQ(g.width, 1024);
  auto at = [&](int x, int y) { return g.At(px, x, y); };
  EXPECT_EQ(at(125, 125), 0x000000u);  // where the red square was in its bind pose
  EXPECT_EQ(at(190, 125), 0x0000FFu);  // blue, left of the red square
  EXPECT_EQ(at(225, 125), 0xFF0000u);  // red in front of the later-drawn blue
  EXPECT_EQ(at(270, 125), 0x0000FFu);
  EXPECT_EQ(at(225, 160), 0x000000u);  // below both
}
