// The demo-data generator as the build runs it: the same bytes on every run,
// and a name check that refuses broken data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/draw/vfnt_format.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Every run in a test reuses one log, which RunTool truncates, so the returned text belongs to
// that run only.
ToolRun RunDatagen(const std::vector<std::string>& args, const fs::path& scratch) {
  return RunTool(BuiltTool("nereon_datagen"), args, scratch / "datagen.log");
}

// Creates the parent folders first, since an ofstream cannot; binary mode keeps line ends exactly
// as given.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Where two files first differ, for the failure message.
std::string FirstDifference(const fs::path& x, const fs::path& y) {
  // Stops at the first unequal byte or at the end of the shorter file. "abc" and "abd" give 2; if
  // one file is the start of the other, the index equals the shorter size.
  std::string a = ReadWhole(x), b = ReadWhole(y);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
         std::to_string(i);
}

// Gives each test its own folder for generated data, hand-written packs and the log, and removes
// it afterwards.
class DatagenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder per run: several builds may run these tests at once.
    std::string pattern = ::testing::TempDir() + "datagen_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only after mkdtemp has succeeded, so an empty dir_ tells TearDown that there is nothing
    // to remove.
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

// Builds into two folders and compares them byte by byte, rebuilds over the first, then runs the
// name check and reads the fonts of that same output.
TEST_F(DatagenTest, TwoRunsWriteTheSameBytesAndPassTheCheck) {
  const std::string src = std::string(NEREON_SOURCE_DIR) + "/data";
  fs::path a = dir_ / "a", b = dir_ / "b";
  ASSERT_EQ(RunDatagen({"build", "--src", src, "--out", a.string()}, dir_).status, 0);
  ToolRun second = RunDatagen({"build", "--src", src, "--out", b.string()}, dir_);
  ASSERT_EQ(second.status, 0) << second.out;

  std::vector<fs::path> files;
  // Paths are kept relative to a, so the same list can be looked up under b.
  for (const auto& e : fs::recursive_directory_iterator(a))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), a));
  size_t inB = 0;
  for (const auto& e : fs::recursive_directory_iterator(b)) inB += e.is_regular_file();
  // The comparison below walks only the files of a; equal counts are what reveal an extra file in
  // b.
  EXPECT_EQ(files.size(), inB);
  // The start-up set holds pictures, fonts with their pages, samples and music.
  for (const char* f : {"lorvane.vrc", "GameName.txt", "image/gui/cursor.png", "font/font4.fnt", "font/font4.png",
                        "sound/fx/click.wav", "sound/music/menu.ogg"})
    EXPECT_TRUE(fs::is_regular_file(a / f)) << f;
  // Compared inside EXPECT_TRUE so that a failure prints the position of the difference and not
  // two whole binary files.
  for (const fs::path& rel : files)
    EXPECT_TRUE(ReadWhole(a / rel) == ReadWhole(b / rel)) << rel << " differs: " << FirstDifference(a / rel, b / rel);

  // Running again over an existing directory changes nothing either.
  ASSERT_EQ(RunDatagen({"build", "--src", src, "--out", a.string()}, dir_).status, 0);
  // b was not touched by the third build, so it serves as the copy of the first result.
  for (const fs::path& rel : files)
    EXPECT_TRUE(ReadWhole(a / rel) == ReadWhole(b / rel)) << rel << " differs: " << FirstDifference(a / rel, b / rel);

  ToolRun check = RunDatagen({"check", "--run", a.string(), "--required", src + "/required_names.txt"}, dir_);
  EXPECT_EQ(check.status, 0) << check.out;

  // Every font reads back through the engine's reader, holds ' ', '?' and
  // every character the texts use, and its glyphs lie inside its page.
  std::string textBytes;
  // Gathers the bytes of every language file; each font must cover all of them, not just those of
  // one language.
  for (const auto& e : fs::recursive_directory_iterator(a / "lang")) textBytes += ReadWhole(e.path());
  int fonts = 0;
  for (const auto& e : fs::directory_iterator(a / "font")) {
    if (e.path().extension() != ".fnt") continue;
    ++fonts;
    SCOPED_TRACE(e.path().filename().string());
    std::string bytes = ReadWhole(e.path());
    vornVfntFile font;
    // Must stop the test here, as the glyph checks below would otherwise read a font that was not
    // filled in.
    ASSERT_TRUE(ReadVfntFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &font));
    std::string page = ReadWhole(fs::path(e.path()).replace_extension(".png"));
    // A PNG starts with an 8-byte signature, then the IHDR length and type at 8 and 12, the width
    // at 16 and the height at 20, so 24 bytes are needed to read both.
    ASSERT_GE(page.size(), 24u);
    // Reads a big-endian number. The uint8_t casts matter where char is signed: a byte above 127
    // would otherwise be extended with ones and spoil the higher bytes. The bytes 0, 0, 2, 0 give
    // 512.
    auto be32 = [&](size_t at) {
      return (uint8_t(page[at]) << 24) | (uint8_t(page[at + 1]) << 16) | (uint8_t(page[at + 2]) << 8) |
             uint8_t(page[at + 3]);
    };
    int pageW = be32(16), pageH = be32(20);
    std::string needed = textBytes + " ?";
    // Unsigned, because the character is used as an index: codes above 127 would turn negative as
    // a signed char.
    for (unsigned char c : needed) {
      // Line breaks and tabs lay out the text files and need no glyph.
      if (c == '\n' || c == '\r' || c == '\t') continue;
      EXPECT_TRUE(font.glyphs[c].Present()) << "no glyph for code " << int(c);
    }
    for (const vornVfntGlyph& g : font.glyphs) {
      if (!g.Present()) continue;
      // A glyph may touch the page edge but not cross it: on a page 256 wide, x 250 with w 6
      // passes and w 7 fails.
      EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.w >= 1 && g.h >= 1 && g.x + g.w <= pageW && g.y + g.h <= pageH);
    }
  }
  // Without a lower bound an empty font folder would pass, since the loop would check nothing.
  EXPECT_GE(fonts, 2);
}

// Each case adds one line to a valid script or to a valid required list, so the message it expects
// can come only from that addition.
TEST_F(DatagenTest, NameCheckRefusesBrokenData) {
  struct Case {
    const char* what;
    const char* script;   // appended to a valid script
    const char* required;  // appended to the required list
    const char* expected;  // part of the message
  };
  // Some inputs sit just past a limit: the long name has 32 characters against 31 allowed, and
  // twelve_chars has 12 against 11. A null message marks a case that must pass, such as a quoted
  // keyword or a comment right after a name.
  const Case cases[] = {
      {"valid", "", "", nullptr},
      {"missing name", "", "SPRITE guiLeftEar\n", "SPRITE 'guiLeftEar' is looked up by the code but not declared"},
      {"missing file", "TEXTURE t_gone { FILENAME = \"gone.png\" }\n", "", "its file 'gone.png' is in no pack"},
      {"undeclared texture", "SPRITE s { TEXTURE = t_none RECT = 0, 0, 4, 4 }\n", "",
       "its texture 't_none' is not declared"},
      {"hash collision", "TEXT mgbclui \"a\"\nTEXT ipigcnu \"b\"\n", "", "shares its hash with 'mgbclui'"},
      {"twice", "TEXT hello \"again\"\n", "", "declared twice"},
      {"keyword prefix", "TEXT TEXTURE_x \"a\"\n", "", "not safe for the tokenizer"},
      {"unquoted digit", "TEXT 1000 \"a\"\n", "", "not safe for the tokenizer"},
      {"quoted keyword", "TEXT \"TEXTURE\" \"a\"\n", "", nullptr},
      {"unquoted file name", "TEXTURE t_num { FILENAME = 1000 }\n", "", "FILENAME 1000 is not safe"},
      {"missing include", "INCLUDE \"gone.vrc\"\n", "", "script 'gone.vrc' is not in any pack"},
      {"long name", "TEXT abcdefghijklmnopqrstuvwxyz012345 \"a\"\n", "", "longer than 31 characters"},
      {"long music name", "MUSIC twelve_chars { FILENAME = \"m.ogg\" }\n", "", "at most 11 characters"},
      {"rect outside", "SPRITE big { TEXTURE = t_ok RECT = 0, 0, 64, 4 }\n", "", "lies outside the 8x8 image"},
      {"file read by code", "", "FILE logo\\logo1.png\n", "file 'logo\\logo1.png' is read by the code"},
      {"comment in the list", "", "SPRITE s_ok#SPRITE gone\n  # TEXT gone\n", nullptr},
      {"unknown kind in the list", "", "SPRITES s_ok\n", "required.txt:3: unknown kind 'SPRITES'"},
  };
  // An 8x8 PNG for the valid texture: the generator's own icon is larger, so
  // write the smallest valid header the check reads the size from.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path run = dir_ / "run";
    // Removes the previous case's pack, so that each check sees only the files written below.
    fs::remove_all(run);
    WriteFile(run / "GameName.txt", "Nereon\n");
    // The header contains zero bytes, which survive because png was built with an explicit length
    // of 24. Its 8x8 size is what the RECT checks measure against: s_ok fills it exactly, while
    // the 64-wide rect falls outside.
    WriteFile(run / "image" / "ok.png", png);
    // The smallest scene script the check accepts.
    WriteFile(run / "aquariums.vma",
              "AQUARIUM mainmenu 1100 {\n  FON t_ok 0\n  LORVANE 500 10 300 1 0\n  OYSTER\n}\n"
              "AQUARIUM about 1100 { }\nAQUARIUM AquaIntro 1100 { }\nAQUARIUM help 1100 { }\nAQUARIUM map 1100 { }\n");
    // The case's text comes last, after the valid declarations, so it can refer to t_ok or declare
    // hello a second time.
    WriteFile(run / "lorvane.vrc", std::string("TEXT hello \"hi\"\nTEXTURE t_ok { FILENAME = \"ok.png\" }\n"
                                               "SPRITE s_ok { TEXTURE = t_ok RECT = 0, 0, 8, 8 }\n") +
                                       c.script);
    WriteFile(dir_ / "required.txt", std::string("TEXT hello\nSPRITE s_ok\n") + c.required);
    ToolRun r = RunDatagen({"check", "--run", run.string(), "--required", (dir_ / "required.txt").string()}, dir_);
    if (!c.expected) {
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      // Testing for exactly 1 also tells a refusal from a tool that did not start or was killed,
      // which RunTool reports as -1.
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
  }
}

// Replaces the required list with a source folder to scan: names are taken from the lookup calls
// found there and compared with the script.
TEST_F(DatagenTest, NameCheckSeesLookupsInTheCode) {
  fs::path run = dir_ / "run", code = dir_ / "code";
  WriteFile(run / "GameName.txt", "Nereon\n");
  WriteFile(run / "lorvane.vrc", "TEXT Loading \"...\"\n");
  // One declared name, one undeclared name with a space before its parenthesis, and a call whose
  // name merely begins with GetText.
  WriteFile(code / "screen.cpp",
            "void f() { g_resMgr->GetText(\"Loading\"); g_resMgr->GetFont (\"font4\");\n"
            "  g_resMgr->GetTextWidth(\"x\"); sprintf(n, \"logo\\\\logo%i.png\", i); }\n");
  ToolRun r = RunDatagen({"check", "--run", run.string(), "--sources", code.string()}, dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("FONT 'font4' is looked up"), std::string::npos) << r.out;
  // Loading is declared in the script, so it must not be reported.
  EXPECT_EQ(r.out.find("'Loading'"), std::string::npos) << r.out;
  // The argument of GetTextWidth is not a resource name; matching GetText as a mere prefix would
  // report it.
  EXPECT_EQ(r.out.find("'x'"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Builds the real data once, then adds a single level file to it and runs the check again for each
// case.
TEST_F(DatagenTest, LevelCheckRefusesLevelsTheBoardCannotPlay) {
  const std::string src = std::string(NEREON_SOURCE_DIR) + "/data";
  fs::path run = dir_ / "run";
  ASSERT_EQ(RunDatagen({"build", "--src", src, "--out", run.string()}, dir_).status, 0);
  // The shipped levels pass; each case adds one more level file.
  for (const char* shipped : {"reef1.lvl", "reef2.lvl", "wreck1.lvl", "grotto1.lvl"})
    EXPECT_TRUE(fs::is_regular_file(run / "levels" / shipped)) << shipped;

  const std::string head = "LEVEL 1 { MUSIC tide AQUARIUM reef POSITIONS 32 32 ";
  // Pairs of a piece and its quota. These sum to 4, above the 2 playable cells of the list below;
  // the last case lowers them to 1 and 1, and a sum of 2 is refused because it must exceed the
  // cell count.
  const std::string ball = "BALL { 9 2 11 2 } ";
  // The third cell is not playable and does not count against the quotas. Cells are numbered row *
  // 16 + column, so the cases that spoil "2 1 ..." are reported as cell 18.
  const std::string cells = "CELL { 1 1 47 1 1 0 0 0  2 1 47 0 2 0 0 1  3 1 5 0 0 0 0 0 } }\n";
  struct Case {
    const char* what;
    std::string level;
    const char* expected;  // part of the message; null: passes
  };
  const Case cases[] = {
      {"valid", head + "TIME 60 " + ball + cells, nullptr},
      {"broken grammar", head + "TIME 60 " + ball + "CELL { 16 0 47 0 0 0 0 0 } }\n", "the level reader refuses it"},
      {"no time", head + ball + cells, "has no TIME above 0"},
      {"zero time", head + "TIME 0 " + ball + cells, "has no TIME above 0"},
      {"undeclared music", "LEVEL 1 { MUSIC nothere AQUARIUM reef TIME 60 " + ball + cells,
       "MUSIC 'nothere' is not declared"},
      {"unknown scene", "LEVEL 1 { MUSIC tide AQUARIUM nowhere TIME 60 " + ball + cells,
       "AQUARIUM 'nowhere' is no section"},
      {"no ball list", head + "TIME 60 CELL { 1 1 47 1 0 0 0 0 } }\n", "has no BALL list"},
      {"piece off the board", head + "TIME 60 " + ball + "CELL { 1 1 47 1 1 0 0 0  2 1 5 0 1 0 0 0 } }\n",
       "cell 18 has a piece but is not playable"},
      {"cover off the board", head + "TIME 60 " + ball + "CELL { 1 1 47 1 1 0 0 0  2 1 0 0 0 3 0 0 } }\n",
       "cell 18 has covers but is not playable"},
      {"no gold", head + "TIME 60 " + ball + "CELL { 1 1 47 0 1 0 0 0 } }\n", "has no gold to clear"},
      {"quotas too small", head + "TIME 60 BALL { 9 1 11 1 } " + cells, "its BALL quotas (2) do not exceed its 2 playable cells"},
  };
  const std::string required = src + "/required_names.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the same file each time, so the shipped levels stay as built and only this one
    // can be at fault.
    WriteFile(run / "levels" / "case.lvl", c.level);
    ToolRun r = RunDatagen({"check", "--run", run.string(), "--required", required}, dir_);
    if (!c.expected) {
      // Passing here also shows that the shipped levels pass, as the check covers the whole
      // folder.
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      // The path in front ties the message to the added level and not to a shipped one.
      EXPECT_NE(r.out.find(std::string("levels/case.lvl: ") + c.expected), std::string::npos) << r.out;
    }
  }
}

}  // namespace
