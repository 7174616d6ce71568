#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "support/recording_engine.h"
#include "toolkit_fixture.h"

namespace {

// The resource script read through the real engine's packs from a folder.
TEST(ResourcePacks, ScriptsAndIncludesComeFromThePacks) {
  char dir[] = "/tmp/nereon_res_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  auto write = [&](const char* name, const char* text) {
    FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  };
  write("lorvane.vrc", "TEXT title \"Nereon\"\nINCLUDE \"more.vrc\"\nINCLUDE \"lorvane.vrc\"\n");
  write("more.vrc", "TEXT greeting \"Hello\\nthere\"\n");
  c_VORN* engine = AcquireEngine(1);
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->AddPack(dir, false));
  {
    vornResMgr mgr("lorvane.vrc");
    EXPECT_EQ(mgr.EntryCount(), 2);
    EXPECT_STREQ(mgr.GetText("title"), "Nereon");
    EXPECT_STREQ(mgr.GetText("greeting"), "Hello \nthere");
  }
  engine->DropPack(dir);
  engine->Release();
  std::remove((std::string(dir) + "/lorvane.vrc").c_str());
  std::remove((std::string(dir) + "/more.vrc").c_str());
  rmdir(dir);
}

// Declarations read from two packs, their objects made on first lookup or by
// the loading pass, their textures made on the device from the packs' images
// and given back with the manager.
TEST(ResourcePacks, DeclaredObjectsGetTheirTexturesFromTheDevice) {
  pack_test::TempDir dir;
  toolkit_test::WriteFiles(dir.path());
  pack_test::WriteFile(dir.path() / "lorvane.vrc",
                       "TEXTURE sheet { FILENAME = \"image\\sheet.png\" }\n"
                       "INCLUDE \"more.vrc\"\n"
                       "SPRITE red , 2 { TEXTURE = sheet RECT = 0, 0, 4, 8 HOTSPOT = 2, 4 COLOR = \"80FFFFFF\" "
                       "BLEND = ALPHABLEND, ZWRITE FLIP = true, false }\n"
                       "TEXTURE gone { FILENAME = \"image\\gone.png\" }\n");
  pack_test::WriteFile(dir.path() / "script" / "more.vrc",
                       "ANIMATION cells { TEXTURE = sheet RECT = 8, 0, 4, 4 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
                       "FONT mini { FILENAME = \"font\\mini.fnt\" SCALE = 2 COLOR = \"FF00FF00\" }\n");
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  ASSERT_TRUE(e.vorn->AddPack(dir.str().c_str(), false));
  ASSERT_TRUE(e.vorn->AddPack((dir.path() / "script").c_str(), false));
  const int before = e.device()->liveTextures;
  {
    vornResMgr mgr("lorvane.vrc");
    ASSERT_EQ(mgr.EntryCount(), 5);
    EXPECT_EQ(e.device()->liveTextures, before);  // nothing is made before it is looked up

    vornSprite* red = mgr.GetSprite("red");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->GetTexture(), nullptr);
    EXPECT_EQ(red->GetTexture(), mgr.GetTexture("sheet"));
    platform::Texture* gpu = red->GetTexture()->gpu;
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->width, toolkit_test::kSheetW);
    EXPECT_EQ(gpu->pixels, toolkit_test::Pixels(toolkit_test::kSheetW, toolkit_test::kSheetH, toolkit_test::SheetPixel));
    EXPECT_EQ(e.device()->liveTextures, before + 1);

    ASSERT_TRUE(e.vorn->BeginScene(nullptr));
    e.device()->ClearLog();
    red->Draw(10, 10);
    e.vorn->EndScene();
    ASSERT_EQ(e.device()->draws.size(), 1u);
    const auto& draw = e.device()->draws[0];
    ASSERT_EQ(draw.vertices.size(), 4 * sizeof(vornVertex));
    vornVertex v[4];
    std::memcpy(v, draw.vertices.data(), sizeof v);
    EXPECT_EQ(v[0].x, 8);  // the hot spot is not mirrored by a declared flip
    EXPECT_EQ(v[0].y, 6);
    EXPECT_EQ(v[0].u, 0.25f);  // mirrored: the left corner shows the right edge
    EXPECT_EQ(v[1].u, 0.0f);
    for (const vornVertex& c : v) {
      EXPECT_EQ(c.z, 0.0f);  // a declared sprite lies at 0
      EXPECT_EQ(c.color, 0x80FFFFFFu);
    }
    EXPECT_EQ(draw.state.texture, gpu);
    EXPECT_TRUE(draw.state.depthWrite);
    EXPECT_TRUE(draw.state.inverseSourceAlpha);

    // The loading pass makes the rest; the missing image is tried once.
    int made = 0;
    while (mgr.LoadNextOfGroup(-1)) ++made;
    EXPECT_EQ(made, 3);
    EXPECT_EQ(mgr.GetTexture("gone"), nullptr);
    EXPECT_EQ(e.device()->liveTextures, before + 2);  // the sheet and the font's page
    vornBitmapFont* font = mgr.GetFont("mini");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->texture, nullptr);
    EXPECT_EQ(font->texture->gpu->pixels, toolkit_test::Pixels(8, 8, toolkit_test::PagePixel));
    EXPECT_FLOAT_EQ(font->GetTextWidth("AB", false), 20.0f);  // the page's glyphs at the declared scale
    vornAnimation* cells = mgr.GetAnimation("cells");
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->GetTexture(), red->GetTexture());  // one texture, made once
  }
  EXPECT_EQ(e.device()->liveTextures, before);
  e.vorn->DropPack((dir.path() / "script").c_str());
  e.vorn->DropPack(dir.str().c_str());
}

}  // namespace
