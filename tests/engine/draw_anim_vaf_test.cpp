/*
 * Writes small animation scripts as text and checks what the parser and the animation class make
 * of them. The first test calls the parser directly; the others register a script with the fake
 * engine, construct the animation from its name, then step it with SetFrame or Update and read its
 * fields, quad and texture. Scripts and page images are registered before construction, because
 * the constructor reads the script and loads the pages.
 */
#include <gtest/gtest.h>

#include <string>

#include "draw_anim_mode_cases.h"
#include "engine/draw/anim_vaf.h"
#include "support/fake_engine.h"

namespace {

class VafTest : public ::testing::Test {
 protected:
  FakeEngine fake;
  // Declared after fake, so it is destroyed first and the engine it points to outlives it.
  FakeEngineScope scope{&fake};
};

TEST_F(VafTest, ParsesTheKeysOfTheAnimationBlock) {
  // The RECT in the SPRITE block must not become a record either, and the unknown key must not
  // disturb the ones around it.
  const std::string text =
      "// hero\nSPRITE x { RECT = 9 }\nANIMATION {\n TEXTURE = \"image\\hero\"\n HOTSPOT = 40, 90\n"
      " FRAMES = 12 FPS = 15 MODE = REV, LOOP BLEND = ALPHABLEND, ZWRITE COLOR = \"80FF00FF\"\n"
      " RECT = 1, 3, 5, 0, 0, 60, 80\n UNKNOWN = 7\n}\nRECT = 0, 0, 0, 0, 0, 1, 1\n";
  vornVafScript s;
  ParseVafScript(text.data(), static_cast<int>(text.size()), &s);
  EXPECT_STREQ(s.texturePrefix, "image\\hero");
  EXPECT_EQ(s.hotX, 40);
  EXPECT_EQ(s.hotY, 90);
  EXPECT_EQ(s.frames, 12);
  EXPECT_EQ(s.fps, 15);
  // REV and LOOP combine: in the shared mode table 1 runs backwards once, 4 loops forwards and 5
  // loops backwards.
  EXPECT_EQ(s.mode, 5);
  EXPECT_EQ(s.blend, 6);
  EXPECT_EQ(s.color, 0x80FF00FFu);
  ASSERT_EQ(s.records.size(), 1u);  // the RECT after the block is not read
  EXPECT_EQ(s.records[0].page, 1);
  EXPECT_EQ(s.records[0].offsetX, 3);
  EXPECT_EQ(s.records[0].h, 80);
}

TEST_F(VafTest, PagesLoadOnceEachInTheOrderFramesUseThem) {
  fake.AddFile("hero.vaf",
               "ANIMATION { TEXTURE = \"hero\" FRAMES = 5 FPS = 10\n"
               "RECT = 0, 0, 0, 0, 0, 8, 8\nRECT = 0, 0, 0, 8, 0, 8, 8\nRECT = 1, 0, 0, 0, 0, 8, 8\n"
               "RECT = 1, 0, 0, 8, 0, 8, 8\nRECT = 2, 0, 0, 0, 0, 8, 8\n}\n");
  for (const char* p : {"hero0.png", "hero1.png", "hero2.png"}) fake.AddTextureFile(p, 16, 8);
  {
    vornAnimVAF vaf("hero.vaf");
    EXPECT_EQ(fake.packBuffersOut, 0);
    // Five frames on pages 0, 0, 1, 1, 2 cause three loads, since neighbouring frames share a
    // page.
    EXPECT_EQ(fake.loadedTextureNames, (std::vector<std::string>{"hero0.png", "hero1.png", "hero2.png"}));
    ASSERT_EQ(vaf.pageTextures.Count(), 3);
    vaf.SetFrame(3);
    EXPECT_EQ(vaf.GetTexture(), vaf.pageTextures[1]);
    // Frame 3 starts at x 8 on a page 16 wide: 8 / 16.
    EXPECT_FLOAT_EQ(vaf.quad.v[0].u, 0.5f);
    EXPECT_EQ(vaf.quad.v[0].z, 0.0f);  // a VAF lies at depth 0
    EXPECT_EQ(vaf.quad.v[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(vaf.quad.blend, 2u);
  }
  EXPECT_EQ(fake.freedTextures.size(), 3u);
  EXPECT_EQ(fake.LiveTextures(), 0);
}

TEST_F(VafTest, HotSpotCarriesTheAnchorAndFollowsTheFlip) {
  fake.AddFile("a.vaf", "ANIMATION { HOTSPOT = 40, 90 FRAMES = 1 RECT = 0, 10, 20, 0, 0, 50, 60 }\n");
  vornAnimVAF vaf("a.vaf");
  // The frame's offset is taken off the script's hot spot: 40 - 10 = 30 and 90 - 20 = 70.
  EXPECT_EQ(vaf.hotX, 30);
  EXPECT_EQ(vaf.hotY, 70);
  vaf.SetFlip(true, false, false);
  vaf.SetFrame(0);
  // Mirrored within the frame's width: 10 + 50 - 40 = 20.
  EXPECT_EQ(vaf.hotX, 20);
  EXPECT_EQ(vaf.hotY, 70);
  vaf.SetFlip(false, true, false);
  vaf.SetFrame(0);
  EXPECT_EQ(vaf.hotX, 30);
  EXPECT_EQ(vaf.hotY, -10);  // 20 + 60 - 90
}

TEST_F(VafTest, MissingRecordsAndSkippedPagesDrawUntextured) {
  // Pages 0 then 2: page 1 is loaded for the second frame, page 2 never.
  fake.AddFile("gap.vaf",
               "ANIMATION { TEXTURE = \"g\" FRAMES = 40\nRECT = 0, 0, 0, 0, 0, 4, 4\n"
               "RECT = 2, 0, 0, 0, 0, 4, 4\nRECT = -3, 0, 0, 0, 0, 4, 4\n}\n");
  fake.AddTextureFile("g0.png", 4, 4);
  vornAnimVAF vaf("gap.vaf");
  // g1.png was never registered, so its load is attempted and logged but yields no texture.
  EXPECT_EQ(fake.loadedTextureNames, (std::vector<std::string>{"g0.png", "g1.png"}));
  EXPECT_NE(vaf.GetTexture(), nullptr);
  vaf.SetFrame(1);
  EXPECT_EQ(vaf.GetTexture(), nullptr);
  // This record names page -3, below the range of pages, so no texture is found for it.
  vaf.SetFrame(2);
  EXPECT_EQ(vaf.GetTexture(), nullptr);
  vaf.SetFrame(39);  // far past the records: a zero record
  EXPECT_EQ(vaf.texW, 0);
  EXPECT_EQ(vaf.GetTexture(), vaf.pageTextures[0]);  // page 0 of the zero record
}

TEST_F(VafTest, BrokenFilesAreHarmless) {
  fake.AddFile("empty.vaf", std::string());
  fake.AddFile("nokeys.vaf", "ANIMATION {\n");
  fake.AddFile("noblock.vaf", "FRAMES = 3\n");
  for (const char* name : {"missing.vaf", "empty.vaf", "nokeys.vaf", "noblock.vaf"}) {
    vornAnimVAF vaf(name);
    // Without a usable FRAMES key inside a block the count is 1, so playing has no other frame to
    // move to.
    EXPECT_EQ(vaf.frames, 1) << name;
    EXPECT_EQ(vaf.texW, 0) << name;
    vaf.Play();
    for (int i = 0; i < 5; ++i) vaf.Update(10);
    EXPECT_EQ(vaf.currentFrame, 0) << name;
    vaf.Draw(10, 10);
  }
  EXPECT_EQ(fake.packBuffersOut, 0);
  EXPECT_TRUE(fake.loadedTextureNames.empty());
}

TEST_F(VafTest, TheModeTableIsShared) {
  fake.AddFile("m.vaf",
               "ANIMATION { FRAMES = 3 FPS = 10 RECT = 0, 0, 0, 0, 0, 4, 4 RECT = 0, 0, 0, 4, 0, 4, 4 "
               "RECT = 0, 0, 0, 8, 0, 4, 4 }\n");
  vornAnimVAF vaf("m.vaf");
  EXPECT_EQ(vaf.mode, VORN_ANIM_LOOP);
  EXPECT_FALSE(vaf.playing);
  // FPS = 10 makes 0.1 exactly one frame time, as the table requires.
  CheckAnimModes(vaf, 0.1f);
}

}  // namespace
