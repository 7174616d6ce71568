/*
 * Feeds small resource scripts to a vornResMgr and checks the entries parsed from them, then the
 * objects made from those entries. Files and textures come from a FakeEngine that counts what is
 * loaded, lent and freed, so the tests can see leaks and repeated loads as well as values. Parsing
 * only fills in entries, whose object field stays 0. A lookup by name or a LoadNextOfGroup call
 * makes the object later, and FreeGroup or the manager's end gives it back. The manager has to go
 * before the fake engine it calls into.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/draw/vfnt_format.h"
#include "engine/res/res_mgr.h"
#include "support/fake_engine.h"

namespace {

// Holds the fake engine for one test. The scope is declared after the engine it points to, so it
// is destroyed first and never outlives it. A manager kept in a test body is gone before either of
// them.
class ResScriptTest : public ::testing::Test {
 protected:
  // A manager over one script file holding text.
  std::unique_ptr<vornResMgr> Load(const std::string& text) {
    fake.AddFile("test.vrc", text);
    return std::make_unique<vornResMgr>("test.vrc");
  }
  // The cast is unchecked: the caller must know from the script's order which kind sits at index
  // i. Indexes follow the order of declaration and start at 0.
  template <class T>
  static T* As(vornResMgr& m, int i) {
    return static_cast<T*>(m.Entry(i));
  }
  FakeEngine fake;
  FakeEngineScope scope{&fake};
};

// The hash multiplies by 65599 and adds the next character: "ab" gives 97 * 65599 + 98 = 6363201.
// Characters count as signed, so 0xE9 is -23 and wraps to 0xFFFFFFE9. Hashing it as an unsigned
// byte would give 0xE9 and fail here.
TEST(ResourceHash, SignedBytesAndWrapping) {
  EXPECT_EQ(HashResourceName("a"), 97u);
  EXPECT_EQ(HashResourceName("ab"), 6363201u);
  EXPECT_EQ(HashResourceName("\xE9"), 0xFFFFFFE9u);
  EXPECT_EQ(HashResourceName(""), 0u);
}

TEST_F(ResScriptTest, SpriteDeclarationWithGroupAndDefaults) {
  auto m = Load("SPRITE btn , 3 { TEXTURE = \"gui\" RECT = 0, 0, 64, 32 }\n");
  ASSERT_EQ(m->EntryCount(), 1);
  auto* e = As<RES_SPRITE>(*m, 0);
  EXPECT_EQ(e->kind, RES_KIND_SPRITE);
  EXPECT_STREQ(e->name, "btn");
  EXPECT_EQ(e->group, 3);
  EXPECT_STREQ(e->textureName, "gui");
  EXPECT_EQ(e->rectW, 64);
  EXPECT_EQ(e->rectH, 32);
  EXPECT_EQ(e->z, 0);
  EXPECT_EQ(e->color, 0xFFFFFFFFu);
  EXPECT_EQ(e->blend, 2);
  // Parsing alone makes no sprite, and "gui" need not be declared for the entry to be kept.
  EXPECT_EQ(e->object, 0);
  // The manager has handed the script's buffer back to the engine by the time its constructor
  // returns.
  EXPECT_EQ(fake.packBuffersOut, 0);
}

// Each case is a list of words that combine from left to right, where a later word can undo an
// earlier one: PINGPONG, NOPINGPONG ends at 0. A key with no value also gives 0, not the default
// blend of 2. The stray 7 is skipped without ending its list, so LOOP and REV still add up to 5.
TEST_F(ResScriptTest, KeysAndListsByKind) {
  struct Case {
    const char* script;
    int blend, mode;
  } cases[] = {
      {"ANIMATION a { BLEND = ALPHABLEND, ZWRITE MODE = REV, LOOP }\n", 6, 5},
      {"ANIMATION a { BLEND = COLORADD MODE = PINGPONG, NOPINGPONG }\n", 1, 0},
      {"ANIMATION a { BLEND }\n", 0, 0},
      {"ANIMATION a { MODE = LOOP, 7, REV BLEND = ALPHABLEND, ALPHAADD }\n", 0, 5},
  };
  for (const Case& c : cases) {
    // Each case reuses the name test.vrc, so the previous script is removed before the next one is
    // loaded.
    fake.files.clear();
    auto m = Load(c.script);
    ASSERT_EQ(m->EntryCount(), 1) << c.script;
    auto* e = As<RES_ANIMATION>(*m, 0);
    EXPECT_EQ(e->blend, c.blend) << c.script;
    EXPECT_EQ(e->mode, c.mode) << c.script;
  }
  auto m = Load(
      "TEXTURE t { FILENAME = \"image\\gui.png\" MIPMAP = true }\n"
      "ANIMATION a { TEXTURE = \"t\" HOTSPOT = 3, 4 ZORDER = 0.25 COLOR = \"80FF80FF\" FLIP = true, false\n"
      "  FRAMES = 8 FPS = 12.5 }\n"
      "FONT f { FILENAME = \"font\\a.fnt\" ZORDER = 0.5 SCALE = 2 TRACK = 1 ROT = 0.5 BLEND = ALPHABLEND, ZWRITE "
      "COLOR = \"FF000000\" }\n"
      "SOUND s { FILENAME = \"sound\\pop.wav\" }\nMUSIC mu { FILENAME = \"sound\\sea.ogg\" }\n"
      "VAF v { FILENAME = \"data\\hero.vaf\" }\nSPRITE bare { COLOR = 80FF80FF }\n");
  ASSERT_EQ(m->EntryCount(), 7);
  auto* t = As<RES_TEXTURE>(*m, 0);
  // The script itself holds a single backslash here, and a file name keeps it as written. In a
  // TEXT, by contrast, a backslash followed by n turns into a line break.
  EXPECT_STREQ(t->file, "image\\gui.png");
  EXPECT_TRUE(t->mipmap);
  auto* a = As<RES_ANIMATION>(*m, 1);
  EXPECT_EQ(a->hotX, 3);
  EXPECT_EQ(a->hotY, 4);
  EXPECT_EQ(a->z, 0.25f);
  EXPECT_EQ(a->color, 0x80FF80FFu);
  EXPECT_TRUE(a->flipX);
  EXPECT_FALSE(a->flipY);
  EXPECT_EQ(a->frames, 8);
  EXPECT_EQ(a->fps, 12.5f);
  auto* f = As<RES_FONT>(*m, 2);
  EXPECT_STREQ(f->file, "font\\a.fnt");
  EXPECT_EQ(f->scale, 2);
  EXPECT_EQ(f->tracking, 1);
  EXPECT_EQ(f->rotation, 0.5f);
  EXPECT_EQ(f->blend, 6);
  EXPECT_EQ(f->color, 0xFF000000u);
  EXPECT_STREQ(As<RES_SOUND>(*m, 3)->file, "sound\\pop.wav");
  EXPECT_STREQ(As<RES_MUSIC>(*m, 4)->file, "sound\\sea.ogg");
  EXPECT_STREQ(As<RES_VAF>(*m, 5)->file, "data\\hero.vaf");
  // A bare colour splits into two tokens: only the first is the value.
  EXPECT_EQ(As<RES_SPRITE>(*m, 6)->color, 0x80FFu);
}

TEST_F(ResScriptTest, TextsAndTheTopLevelQuirks) {
  auto m = Load(
      "TEXT hello \"Line one\\nline two %d\"\n"
      "PARTICLE p { TEXTURE t { FILENAME = \"x.png\" } }\n"
      "SPRITE open { RECT = 1, 2, 3, 4\n");
  // The escape becomes a space and a line break, not a line break alone. The %d passes through
  // untouched.
  EXPECT_STREQ(m->GetText("hello"), "Line one \nline two %d");
  // An unknown text gives an empty string and not null, so callers can use the result directly.
  EXPECT_STREQ(m->GetText("nothing"), "");
  // PARTICLE itself adds no entry: the three are hello, t and open.
  ASSERT_EQ(m->EntryCount(), 3);
  EXPECT_EQ(m->Entry(1)->kind, RES_KIND_TEXTURE);  // made from inside the other block
  EXPECT_STREQ(As<RES_TEXTURE>(*m, 1)->file, "x.png");
  EXPECT_EQ(As<RES_SPRITE>(*m, 2)->rectH, 4);  // a body left open is kept
}

TEST_F(ResScriptTest, FirstDeclarationWinsAndKindsStayApart) {
  fake.AddTextureFile("a.png", 64, 64);
  auto m = Load(
      "TEXTURE same { FILENAME = \"a.png\" }\n"
      "SPRITE same { TEXTURE = \"same\" RECT = 0, 0, 8, 8 }\n"
      "SPRITE same { TEXTURE = \"same\" RECT = 0, 0, 16, 16 }\n");
  // This one lookup makes the sprite and, through it, the texture of the same name. The first
  // declaration is used, so the width is 8 and not 16.
  vornSprite* s = m->GetSprite("same");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texW, 8);
  EXPECT_EQ(s->GetTexture(), m->GetTexture("same"));
  EXPECT_EQ(m->GetSprite("same"), s);
  // The second sprite stays in the list as an entry, but no lookup by name reaches it, so its
  // object is never made.
  EXPECT_EQ(m->Entry(2)->object, 0);
  EXPECT_EQ(m->GetAnimation("same"), nullptr);
  EXPECT_EQ(m->GetFont("same"), nullptr);
  EXPECT_EQ(m->GetSound("same"), 0);
  // The sprite and the direct texture lookups share one object, so the file is loaded once.
  EXPECT_EQ(fake.loadedTextureNames.size(), 1u);
}

TEST_F(ResScriptTest, ObjectsTakeTheDeclaredValues) {
  fake.AddTextureFile("gui.png", 128, 64);
  vornVfntFile vf;
  // The glyph is 10 wide with nothing added on either side. At SCALE = 2 the text "AA" below
  // measures 2 * 10 * 2 = 40.
  vf.glyphs['A'] = {0, 0, 10, 20, 0, 0};
  fake.AddFile("font\\a.fnt", WriteVfntFile(vf));
  auto m = Load(
      "TEXTURE gui { FILENAME = \"gui.png\" }\n"
      "ANIMATION a { TEXTURE = \"gui\" RECT = 0, 0, 16, 16 FRAMES = 4 }\n"
      "ANIMATION orphan { TEXTURE = \"undeclared\" RECT = 0, 0, 16, 16 FRAMES = 4 FPS = 10 MODE = LOOP }\n"
      "FONT f { FILENAME = \"font\\a.fnt\" SCALE = 2 ZORDER = 0.1 COLOR = \"FF00FF00\" }\n");
  // Sprites: see the resource test over the packs and the recording device.
  vornAnimation* a = m->GetAnimation("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->mode, 0);
  EXPECT_EQ(a->quad.v[0].z, 0.0f);
  a->Play();
  a->Update(10);
  EXPECT_EQ(a->currentFrame, 0);  // fps 0 never advances
  vornAnimation* orphan = m->GetAnimation("orphan");  // no texture: still safe
  ASSERT_NE(orphan, nullptr);
  orphan->Play();
  orphan->Update(1);
  EXPECT_EQ(orphan->GetTexture(), nullptr);
  vornBitmapFont* f = m->GetFont("f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->scale, 2);
  EXPECT_EQ(f->color, 0xFF00FF00u);
  EXPECT_EQ(f->z, 0.1f);
  EXPECT_FLOAT_EQ(f->GetTextWidth("AA", false), 40);
}

// Included entries land where the INCLUDE stands, so b1 and b2 come between a1 and a2. A script
// that is still being read is not entered again, whether it is named by itself or by a script it
// includes, and a missing one is passed over without stopping the rest.
TEST_F(ResScriptTest, IncludesKeepOrderAndCyclesEnd) {
  fake.AddFile("a.vrc", "TEXT a1 \"1\"\nINCLUDE \"b.vrc\"\nTEXT a2 \"2\"\nINCLUDE \"A.VRC\"\n");
  fake.AddFile("b.vrc", "TEXT b1 \"3\"\nINCLUDE \"a.vrc\"\nINCLUDE \"missing.vrc\"\nINCLUDE \"b.vrc\"\nTEXT b2 \"4\"\n");
  vornResMgr m("a.vrc");
  std::vector<std::string> names;
  for (int i = 0; i < m.EntryCount(); ++i) names.push_back(m.Entry(i)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "b1", "b2", "a2"}));
  EXPECT_EQ(fake.packBuffersOut, 0);
  // A later, separate load of the same script is not a cycle.
  m.LoadScript("b.vrc");
  // Loading b.vrc adds b1, a1, a2 and b2 after the first four. Repeated names are appended, not
  // merged.
  EXPECT_EQ(m.EntryCount(), 8);
}

TEST_F(ResScriptTest, MissingAndEmptyScriptsAddNothing) {
  fake.AddFile("empty.vrc", std::string());
  vornResMgr m("empty.vrc");
  m.LoadScript("missing.vrc");
  EXPECT_EQ(m.EntryCount(), 0);
  EXPECT_EQ(fake.packBuffersOut, 0);
  vornResMgr none;
  EXPECT_EQ(none.EntryCount(), 0);
}

TEST_F(ResScriptTest, LongNamesAreCutButFoundByTheFullName) {
  const std::string longName(40, 'n');
  const std::string longTex(45, 't');
  fake.AddTextureFile("x.png", 8, 8);
  auto m = Load("TEXTURE " + longTex + " { FILENAME = \"x.png\" }\nSPRITE " + longName + " { TEXTURE = \"" +
                longTex + "\" RECT = 0, 0, 8, 8 }\nTEXT " + longName + " \"" + std::string(1500, 'x') + "\"\n");
  // The stored name holds 31 characters. Lookups cannot be comparing against it, since the full 40
  // characters find the sprite and the cut name does not. The sprite's reference to its
  // 45-character texture resolves as well.
  EXPECT_EQ(std::string(m->Entry(1)->name), longName.substr(0, 31));
  vornSprite* s = m->GetSprite(longName.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->GetTexture(), nullptr);
  EXPECT_EQ(m->GetSprite(longName.substr(0, 31).c_str()), nullptr);
  EXPECT_LE(std::strlen(m->GetText(longName.c_str())), 1023u);
}

TEST_F(ResScriptTest, LoadingPassTriesEachEntryOnce) {
  fake.AddTextureFile("ok.png", 8, 8);
  auto m = Load(
      "TEXTURE bad { FILENAME = \"missing.png\" }\nTEXTURE ok , 1 { FILENAME = \"ok.png\" }\n"
      "TEXT t \"x\"\nSPRITE s , 1 { TEXTURE = \"ok\" }\nSOUND snd { FILENAME = \"a.wav\" }\n");
  // A true result means an entry was tried, not that its object was made. False means nothing in
  // the group is left to try, which is what ends the loops below.
  EXPECT_TRUE(m->LoadNextOfGroup(1));  // ok
  EXPECT_TRUE(m->LoadNextOfGroup(1));  // s
  EXPECT_FALSE(m->LoadNextOfGroup(1));
  int steps = 0;
  while (m->LoadNextOfGroup(-1)) ++steps;
  EXPECT_EQ(steps, 2);  // bad (tried once, fails) and snd; texts exist already
  EXPECT_EQ(std::count(fake.loadedTextureNames.begin(), fake.loadedTextureNames.end(), "missing.png"), 1);
  // A lookup tries a failed texture again.
  EXPECT_EQ(m->GetTexture("bad"), nullptr);
  EXPECT_EQ(m->GetTexture("bad"), nullptr);
  // One try came from the loading pass and one from each of the two lookups, which makes three.
  EXPECT_EQ(std::count(fake.loadedTextureNames.begin(), fake.loadedTextureNames.end(), "missing.png"), 3);
}

TEST_F(ResScriptTest, FreeingGivesBackEverythingMade) {
  fake.AddTextureFile("a.png", 8, 8);
  fake.AddFile("h.vaf", "ANIMATION { TEXTURE = \"a\" FRAMES = 1 RECT = 0, 0, 0, 0, 0, 4, 4 }\n");
  // The animation in the VAF names texture "a" with one frame, and its page is read from a0.png.
  // That page is separate from a.png, which the script declares itself.
  fake.AddTextureFile("a0.png", 8, 8);
  auto m = Load(
      "TEXTURE a { FILENAME = \"a.png\" }\nSPRITE s , 2 { TEXTURE = \"a\" }\n"
      "SOUND snd , 2 { FILENAME = \"a.wav\" }\nMUSIC mus { FILENAME = \"a.ogg\" }\n"
      "VAF v , 2 { FILENAME = \"h.vaf\" }\nTEXT t , 2 \"x\"\n");
  while (m->LoadNextOfGroup(-1)) {
  }
  EXPECT_EQ(m->GetSound("snd"), 1);
  EXPECT_EQ(m->GetMusic("mus"), 1);
  EXPECT_NE(m->GetVAF("v"), nullptr);
  // Group 2 holds s, snd, v and t. Their entries stay declared, so the count remains 6 and they
  // can be made again. Texture a is outside the group and is the one left alive.
  m->FreeGroup(2, true);
  EXPECT_EQ(m->EntryCount(), 6);
  EXPECT_EQ(fake.freedSamples, std::vector<int>{1});
  EXPECT_EQ(fake.LiveTextures(), 1);  // the VAF's page went with it
  EXPECT_NE(m->GetSprite("s"), nullptr);  // made again on lookup
  // Destroying the manager frees the music and the remaining texture. Sample 1 was already given
  // back with its group, so it must not be freed a second time.
  m.reset();
  EXPECT_EQ(fake.LiveTextures(), 0);
  EXPECT_EQ(fake.freedStreams, std::vector<int>{1});
  EXPECT_EQ(fake.freedSamples, std::vector<int>{1});
}

}  // namespace
