// The demo-data check over the aquarium's scene script: names its lines give
// must be declared with their kind (or be a model file in a pack), values
// must be plain numbers, the screens' sections must be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders as needed, and has the file closed on return, before the tool is run
// on it.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class SceneCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "scene_check_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // An empty dir_ means that SetUp failed before it had a folder.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

// Runs the data check on one scene script after another. Most broken cases add a single bad
// section to scenes that pass on their own, so the expected message can only come from that
// section.
TEST_F(SceneCheckTest, RefusesBadScenesAndPassesAGoodOne) {
  // These are the needed sections besides mainmenu. The case without 'about' has to write out the
  // other three itself.
  const std::string others =
      "AQUARIUM about 1100 { }\nAQUARIUM AquaIntro 1100 { }\nAQUARIUM help 1100 { }\nAQUARIUM map 1100 { }\n";
  // A main menu with a correct example of each line kind that the broken cases misuse.
  const std::string good =
      "AQUARIUM mainmenu 1100 {\n  FON bg 0\n  STATIC rock 1 0 2 1.0 false\n  SHADOW rock 1 0 2\n"
      "  ALGAE weed 1 0 2 3\n  FISH fish1 6\n  BUBBLE 1 0 2 1 0 10 20\n  LORVANE 1 0 2 1 0\n  OYSTER\n"
      "  CRAB 1 0 2\n  CAUSTIC 70 100\n  SUN 1 -4.5\n}\n";
  // Some messages name a word that looks odd at first. In "CRAB 1 2 SUN 3 4" the third value is
  // missing, so the next word, SUN, is read in its place. In "STATIC SUNrock" the name is reported
  // as 'SUN', the keyword it begins with.
  struct Case {
    const char* what;
    std::string scenes;
    const char* expected;  // part of the message; null: passes
  } cases[] = {
      {"valid", good + others, nullptr},
      {"no mainmenu", others, "has no section 'mainmenu'"},
      {"no about", good + "AQUARIUM map 1100 { }\nAQUARIUM help 1100 { }\nAQUARIUM AquaIntro 1100 { }\n",
       "has no section 'about'"},
      {"menu without oyster", "AQUARIUM mainmenu 1100 { FON bg 0 LORVANE 1 0 2 1 0 }\n" + others,
       "'mainmenu' has no OYSTER line"},
      {"undeclared sprite", "AQUARIUM x 1100 { STATIC rock2 1 0 2 1 false }\n" + good + others,
       "STATIC sprite 'rock2' is not declared"},
      {"texture as sprite", "AQUARIUM x 1100 { SHADOW bg 1 0 2 }\n" + good + others,
       "SHADOW sprite 'bg' is not declared"},
      {"sprite as texture", "AQUARIUM x 1100 { FON rock 0 }\n" + good + others, "FON texture 'rock' is not declared"},
      {"missing model", "AQUARIUM x 1100 { FISH fish2 0 }\n" + good + others, "FISH model 'fish2.vbm' is in no pack"},
      {"keyword name", "AQUARIUM x 1100 { STATIC SUNrock 1 0 2 1 false }\n" + good + others,
       "STATIC name 'SUN' is not safe"},
      {"digit name", "AQUARIUM x 1100 { ALGAE 2weed 1 0 2 1 }\n" + good + others, "is not safe for the tokenizer"},
      {"too few values", "AQUARIUM x 1100 { CRAB 1 2 SUN 3 4 }\n" + good + others, "CRAB value 'SUN' is not a number"},
      {"float as integer", "AQUARIUM x 1100 { CAUSTIC 70 1.5 }\n" + good + others, "value '1.5' is not an integer"},
      {"bad flag", "AQUARIUM x 1100 { STATIC rock 1 0 2 1 yes }\n" + good + others, "flag 'yes' is not true or false"},
      {"zero factor", "AQUARIUM x 0 { }\n" + good + others, "section 'x' has no positive depth factor"},
      {"unclosed", good + others + "AQUARIUM y 1100 { CRAB 1 0 2\n", "section 'y' is not closed"},
      {"no final line break", good + others + "AQUARIUM z 1100 { }", "does not end with a line break"},
      {"weed hot spot", "AQUARIUM x 1100 { ALGAE rock 1 0 2 1 }\n" + good + others,
       "ALGAE sprite 'rock' needs its hot spot on its root row"},
  };
  // Holds zero bytes, so its length of 24 is given. It is the beginning of a PNG that declares 8 x
  // 8 pixels, enough for the sprites' RECTs.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = dir_ / "run";
    // Starts each case from an empty run folder, while the list of required files lies beside it.
    fs::remove_all(run);
    WriteFile(run / "GameName.txt", "Nereon\n");
    WriteFile(run / "image" / "ok.png", png);
    // The content is not a real model, and the valid case still passes: the check only needs a
    // file of that name. There is no fish2.vbm, which the missing-model case relies on.
    WriteFile(run / "data" / "fish1.vbm", "model");
    WriteFile(run / "script" / "aquariums.vma", c.scenes);
    // The two sprites differ only in their hot spots. In a RECT 8 pixels high, weed has its own at
    // y = 8, the bottom, and may be used by ALGAE; rock has it at y = 0 and is refused there. The
    // name bg is a texture only.
    WriteFile(run / "lorvane.vrc",
              "TEXTURE bg { FILENAME = \"ok.png\" }\n"
              "SPRITE rock { TEXTURE = bg RECT = 0, 0, 8, 8 HOTSPOT = 4, 0 }\n"
              "SPRITE weed { TEXTURE = bg RECT = 0, 0, 8, 8 HOTSPOT = 4, 8 }\n");
    WriteFile(dir_ / "required.txt", "FILE aquariums.vma\n");
    const ToolRun r = RunTool(BuiltTool("nereon_datagen"),
                              {"check", "--run", run.string(), "--required", (dir_ / "required.txt").string()},
                              dir_ / "datagen.log");
    if (!c.expected) {
      // Status 0 means that nothing else in the folder was refused either, so a failure in the
      // other cases is due to their scenes.
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
  }
  // The file itself is required.
  fs::remove(dir_ / "run" / "script" / "aquariums.vma");
  // The run folder is still the one from the last case, now without its scene script, and
  // required.txt still lists that file.
  const ToolRun r = RunTool(BuiltTool("nereon_datagen"),
                            {"check", "--run", (dir_ / "run").string(), "--required", (dir_ / "required.txt").string()},
                            dir_ / "datagen.log");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("file 'aquariums.vma' is read by the code but is in no pack"), std::string::npos) << r.out;
}

}  // namespace
