/*
 * Builds fonts from glyph files made in memory and checks the widths they measure and the quads
 * they emit. Each test registers a font file with the fake engine, constructs a font from its
 * name, then calls GetTextWidth or one of the draw methods and inspects the quads the engine
 * collected. The quad list keeps growing until it is cleared, so tests that draw repeatedly empty
 * it in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/draw/vfnt_format.h"
#include "support/fake_engine.h"

namespace {

class FontTest : public ::testing::Test {
 protected:
  // Code 65 ('A') is 10 x 20 with 1 before and 2 after; others as given.
  void AddFont(const char* name, bool withQuestionMark = false) {
    vornVfntFile f;
    // The fields run x, y, w, h, pre, post. One 'A' therefore advances 1 + 10 + 2 = 13 at scale 1,
    // the figure behind the widths below.
    f.glyphs['A'] = {0, 0, 10, 20, 1, 2};
    if (withQuestionMark) f.glyphs['?'] = {10, 0, 6, 30, 0, 0};
    fake.AddFile(name, WriteVfntFile(f));
  }
  FakeEngine fake;
  FakeEngineScope scope{&fake};
};

TEST_F(FontTest, MeasuresAdvancesWithScaleAndMissingCodes) {
  AddFont("font\\title.fnt");
  fake.AddTextureFile("font\\title.png", 64, 32);
  vornBitmapFont font("font\\title.fnt");
  ASSERT_EQ(fake.loadedTextureNames.size(), 1u);
  EXPECT_EQ(fake.loadedTextureNames[0], "font\\title.png");
  EXPECT_EQ(fake.packBuffersOut, 0);
  EXPECT_EQ(font.lineHeight, 20);
  font.scale = 2;
  // Two advances of 13 at scale 2.
  EXPECT_FLOAT_EQ(font.GetTextWidth("AA", false), 52);
  EXPECT_FLOAT_EQ(font.GetTextWidth("AB", false), 26);  // no 'B', no '?'
  // With false, measuring ends at the first line feed; with true, the widest line counts, here 3 x
  // 13 x 2 = 78 for "AAA".
  EXPECT_FLOAT_EQ(font.GetTextWidth("A\nAAA", false), 26);
  EXPECT_FLOAT_EQ(font.GetTextWidth("AB\nA", true), 26);
  EXPECT_FLOAT_EQ(font.GetTextWidth("A\nAAA\n", true), 78);
  font.scale = 1;
  font.proportion = 0.5f;
  font.tracking = 1;
  // Tracking is added before proportion is applied: 2 x (13 + 1) x 0.5 = 14.
  EXPECT_FLOAT_EQ(font.GetTextWidth("AA", false), 14);
}

TEST_F(FontTest, AlignmentPlacesGlyphs) {
  AddFont("f.fnt");
  // No page image is registered, yet glyphs still give quads: drawing does not depend on the
  // texture.
  vornBitmapFont font("f.fnt");
  font.scale = 2;
  // "AB" is 26 wide at scale 2 and the space before 'A' is 2. Left gives 100 + 2, right (1) 100 -
  // 26 + 2, centre (2) 100 - 13 + 2. The value 3 acts as left, and the extra bit 4 changes
  // nothing.
  struct Case {
    int align;
    float firstLeft;
  } cases[] = {{0, 102}, {3, 102}, {1, 76}, {2, 89}, {4 | 1, 76}};
  for (const Case& c : cases) {
    fake.quads.clear();
    font.DrawText(100, 50, c.align, "AB");
    ASSERT_EQ(fake.quads.size(), 1u) << c.align;  // 'B' draws nothing
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, c.firstLeft) << c.align;
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 50) << c.align;
    EXPECT_FLOAT_EQ(fake.quads[0].v[2].x, c.firstLeft + 20) << c.align;  // w 10 at scale 2
    EXPECT_FLOAT_EQ(fake.quads[0].v[2].y, 90) << c.align;
  }
}

TEST_F(FontTest, LineFeedMovesDownAndRealignsByTheNextLine) {
  AddFont("f.fnt");
  vornBitmapFont font("f.fnt");
  font.lineSpacing = 1.5f;
  font.DrawText(100, 10, VORN_ALIGN_CENTER, "AA\nA");
  ASSERT_EQ(fake.quads.size(), 3u);
  // Half of the 26 wide line "AA" goes to the left of x, then 1 for the space before the glyph.
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 100 - 13 + 1);
  EXPECT_FLOAT_EQ(fake.quads[1].v[0].x, 100 - 13 + 14);
  EXPECT_FLOAT_EQ(fake.quads[2].v[0].x, 100 - 6.5f + 1);
  // One line down is the line height 20 times the spacing 1.5.
  EXPECT_FLOAT_EQ(fake.quads[2].v[0].y, 10 + 30);
}

TEST_F(FontTest, MeasuringCountsQuestionMarksDrawingSkips) {
  AddFont("f.fnt", true);
  vornBitmapFont font("f.fnt");
  // 'B' has no glyph, so it is measured as '?', 6 wide.
  EXPECT_FLOAT_EQ(font.GetTextWidth("AB", false), 13 + 6);
  font.DrawText(100, 0, VORN_ALIGN_RIGHT, "AB");
  ASSERT_EQ(fake.quads.size(), 1u);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 100 - 19 + 1);  // stands off by the '?' width
}

TEST_F(FontTest, DrawTextFCutsAt1023Characters) {
  AddFont("f.fnt");
  vornBitmapFont font("f.fnt");
  const std::string many(2000, 'A');
  font.DrawTextF(0, 0, 0, "%s", many.c_str());
  // Each 'A' gives one quad, so the quads count the characters that survived formatting.
  EXPECT_EQ(fake.quads.size(), 1023u);
  fake.quads.clear();
  font.DrawTextF(0, 0, 0, "%d%s", 7, "A");  // '7' has no glyph
  EXPECT_EQ(fake.quads.size(), 1u);
}

TEST_F(FontTest, BrokenFilesGiveAFontThatDrawsNothing) {
  // The signature is right, but 104 bytes are too few for the glyph table.
  std::string shortFile = "VFNT" + std::string(100, '\0');
  fake.AddFile("short.fnt", shortFile);
  std::vector<uint8_t> wrong = WriteVfntFile(vornVfntFile{});
  // Full length this time, so only the signature can cause the refusal.
  wrong[3] = 'X';
  fake.AddFile("wrong.fnt", wrong);
  fake.AddFile("empty.fnt", std::string());
  for (const char* name : {"missing.fnt", "short.fnt", "wrong.fnt", "empty.fnt"}) {
    vornBitmapFont font(name);
    EXPECT_EQ(font.GetTextWidth("A?", true), 0) << name;
    font.DrawText(0, 0, 0, "A?");
    EXPECT_TRUE(fake.quads.empty()) << name;
    EXPECT_EQ(font.texture, nullptr) << name;
  }
  EXPECT_EQ(fake.packBuffersOut, 0);
  // A refused font file must not lead to a request for its page image.
  EXPECT_TRUE(fake.loadedTextureNames.empty());
}

TEST_F(FontTest, TheFontFreesItsTexture) {
  AddFont("f.fnt");
  fake.AddTextureFile("f.png", 16, 16);
  {
    vornBitmapFont font("f.fnt");
    ASSERT_NE(font.texture, nullptr);
    EXPECT_EQ(fake.LiveTextures(), 1);
  }
  EXPECT_EQ(fake.LiveTextures(), 0);
  EXPECT_EQ(fake.freedTextures.size(), 1u);
}

}  // namespace
