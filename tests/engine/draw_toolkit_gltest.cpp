// The drawing toolkit through the OpenGL device: an image and a font read
// from a pack, drawn 1:1, and the pixels read back.
#include <gtest/gtest.h>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "support/gl_engine.h"
#include "toolkit_fixture.h"

using namespace toolkit_test;

TEST(ToolkitOnGl, SpriteMirroredSpriteAndTextLandOnTheirPixels) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768);
  pack_test::TempDir dir;
  WriteFiles(dir.path());
  ASSERT_TRUE(g.vorn->AddPack(dir.str().c_str(), false));
  g.vorn->SetState(VORN_LINEARFILTER, 0);
  {
    vornSprite sprite("image\\sheet.png", 0, 0, 8, 8);  // red columns 0-3, blue 4-7
    ASSERT_NE(sprite.GetTexture(), nullptr);
    vornSprite mirrored(sprite);
    mirrored.SetFlip(true, false, false);
    vornBitmapFont font("font\\mini.fnt");
    ASSERT_NE(font.texture, nullptr);
    font.SetColor(0xFFFF8000u);  // modulates: white glyphs turn orange, green ones half green

    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000);
    sprite.Draw(100, 100);
    mirrored.Draw(200, 100);
    font.DrawText(300, 100, VORN_ALIGN_LEFT, "AB");  // 'A' at 301-303, 'B' at 306-308
    g.vorn->EndScene();
    const auto px = g.Read();
    ASSERT_EQ(g.width, 1024);
    struct Probe {
      int x, y;
      uint32_t rgb;
    } probes[] = {
        {100, 100, 0xFF0000}, {103, 107, 0xFF0000}, {104, 100, 0x0000FF}, {107, 107, 0x0000FF},
        {99, 100, 0},         {108, 100, 0},        {100, 108, 0},
        {200, 100, 0x0000FF}, {203, 107, 0x0000FF}, {204, 100, 0xFF0000}, {207, 107, 0xFF0000},
        {301, 100, 0xFF8000}, {303, 104, 0xFF8000}, {306, 100, 0x008000}, {308, 104, 0x008000},
        {300, 100, 0},        {304, 102, 0},        {305, 102, 0},        {301, 105, 0},
        {309, 100, 0},
    };
    for (const Probe& p : probes) EXPECT_EQ(g.At(px, p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
  g.vorn->DropPack(dir.str().c_str());
}
