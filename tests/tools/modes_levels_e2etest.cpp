// The data check over hidden-object and memory levels: each level of the
// level pack is read with the mode's own reader and must name a scene, music
// in a pack and declared sprites, with a positive time and paired cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, since opening a stream does not. The stream closes
// within the statement, so the tool finds the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Each case builds a small run folder around one level file and runs the data check on it. The
// folder's other files stay the same, so a message about x.lvl comes from the level text alone.
// The broken levels differ from the valid ones in little: the refused one, for example, only has 0
// where the valid item has 1 as its last number.
TEST(ModesLevelCheck, RefusesBrokenLevels) {
  std::string pattern = ::testing::TempDir() + "modes_levels_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const struct {
    const char* what;
    const char* level;     // levels/x.lvl
    const char* expected;  // part of the message, null: no level message
  } cases[] = {
      {"valid items", "LEVEL 1 { TIME 60 AQUARIUM reef MUSIC tune.ogg STATIC s_ok 1 2 3 1 \"A\" }\n", nullptr},
      {"valid cards", "LEVEL 1 { TIME 60 AQUARIUM reef MUSIC tune.ogg OYSTER 2 1 0 1 OYSTER 2 5 0 1 }\n", nullptr},
      {"match-3 level", "LEVEL 1 { TIME 60 CELL { 0 0 1 0 0 0 0 0 } }\n", nullptr},
      {"refused", "LEVEL 1 { TIME 60 AQUARIUM reef MUSIC tune.ogg STATIC s_ok 1 2 3 0 \"A\" }\n",
       "is refused by the hidden-object reader"},
      {"undeclared sprite", "LEVEL 1 { TIME 60 AQUARIUM reef MUSIC tune.ogg STATIC gone 1 2 3 1 A }\n",
       "STATIC sprite 'gone' is not declared"},
      {"no time", "LEVEL 1 { AQUARIUM reef MUSIC tune.ogg STATIC s_ok 1 2 3 1 A }\n", "has no positive TIME"},
      {"unknown scene", "LEVEL 1 { TIME 9 AQUARIUM moon MUSIC tune.ogg STATIC s_ok 1 2 3 1 A }\n",
       "AQUARIUM 'moon' is no section"},
      {"missing music", "LEVEL 1 { TIME 9 AQUARIUM reef MUSIC gone.ogg STATIC s_ok 1 2 3 1 A }\n",
       "MUSIC 'gone.ogg' is in no pack"},
      {"no line break", "LEVEL 1 { TIME 9 AQUARIUM reef MUSIC tune.ogg STATIC s_ok 1 2 3 1 A }",
       "does not end with a line break"},
      {"unpaired", "LEVEL 1 { TIME 9 AQUARIUM reef MUSIC tune.ogg OYSTER 3 1 0 1 OYSTER 5 1 0 1 }\n",
       "OYSTER kind 3 has no pair"},
      {"bad kind", "LEVEL 1 { TIME 9 AQUARIUM reef MUSIC tune.ogg OYSTER 9 1 0 1 OYSTER 9 1 0 1 }\n",
       "has OYSTER kinds outside 1 to 8"},
  };
  // The length is given because the text holds zero bytes that would otherwise end it. These 24
  // bytes are the PNG signature, the start of the IHDR chunk and a size of 8 x 8, which the
  // sprite's RECT fills exactly.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = dir / "run";
    // Removes what the case before left, so no old file can satisfy or upset this check.
    fs::remove_all(run);
    WriteFile(run / "GameName.txt", "Nereon\n");
    WriteFile(run / "image" / "ok.png", png);
    WriteFile(run / "sound" / "tune.ogg", "not checked here");
    WriteFile(run / "data" / "aquariums.vma", "AQUARIUM reef 1100 {\n}\n");
    // Declares s_ok as the one sprite, which makes 'gone' undeclared.
    WriteFile(run / "lorvane.vrc", "TEXTURE t_ok { FILENAME = \"ok.png\" }\n"
                                   "SPRITE s_ok { TEXTURE = t_ok RECT = 0, 0, 8, 8 }\n");
    WriteFile(run / "levels" / "x.lvl", c.level);
    const ToolRun r = RunTool(BuiltTool("nereon_datagen"), {"check", "--run", run.string()}, dir / "check.log");
    if (!c.expected) {
      // Only the absence of a message about this level is checked. The exit status is left alone,
      // as the small folder may be refused for other reasons.
      EXPECT_EQ(r.out.find("level x.lvl"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      // The message must follow the level's name directly, so the same words about another file do
      // not count.
      EXPECT_NE(r.out.find("level x.lvl: " + std::string(c.expected)), std::string::npos) << r.out;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
