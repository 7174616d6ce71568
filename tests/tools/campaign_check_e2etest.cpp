// The data check's campaign rules: a level list of 80 levels with the
// hidden-object level after its comic, every level's name and line declared,
// pearls apart, music a file the game can stream, and boards whose gold can
// be lifted. Each case breaks one rule of an otherwise valid small campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the text is on disk before the tool
// is started.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The defaults make a campaign that passes; each case changes one field, so a message can be
// traced to that change.
struct Campaign {
  int levels = 80;
  // Counts from 0, while the tool's messages count from 1: index 3 is level 4, the one that must
  // be the HOG level.
  int hogAt = 3;
  int missingName = 0;    // a level whose LevelName text is left out (1-based; 0 none)
  int pearlOnPrev = 0;    // a level whose pearl is put on the one before (1-based; 0 none)
  std::string music = "\"tune.ogg\"";
  // Eight numbers per cell, column and row first. The messages number a cell as row * 16 + column,
  // so a case that appends "4 1 ..." is reported as cell 20.
  std::string cells = "1 1 47 1 1 0 0 0  2 1 47 0 1 0 0 0  3 1 47 0 1 0 0 0";
  std::string item = "STATIC s_ok 300 500 200 1 \"A\"";
};

void Write(const fs::path& run, const Campaign& c) {
  // Clears what the previous case wrote, so that no old file can hide or cause a message.
  fs::remove_all(run);
  WriteFile(run / "GameName.txt", "Nereon\n");
  WriteFile(run / "sound" / "tune.ogg", "not checked here");
  WriteFile(run / "data" / "aquariums.vma", "AQUARIUM reef 1100 {\n}\n");
  std::string script = "TEXT MapDialog_After_Level_80 \"bye\"\n";
  std::string list;
  // Runs to 80 whatever c.levels says: the short-list case then breaks the list length alone and
  // leaves every text declared.
  for (int i = 1; i <= 80; ++i) {
    char key[64];
    if (i != c.missingName) {
      std::snprintf(key, sizeof key, "TEXT LevelName_%02d \"L\"\n", i);
      script += key;
    }
    std::snprintf(key, sizeof key, "TEXT MapDialog_Before_Level_%02d \"D\"\n", i);
    script += key;
  }
  for (int i = 0; i < c.levels; ++i) {
    // Takes the slot of the level before for the chosen level. With pearlOnPrev 10, index 9 uses
    // slot 8 and lands on x 424, depth 200, just like level 9. The value 1 has no level before it
    // and must not be used.
    const int at = i == c.pearlOnPrev - 1 ? i - 1 : i;
    // Twenty slots to a row, 48 apart, then 200 deeper: slot 79 gives x 952 and depth 800, so no
    // two of the 80 slots coincide.
    const int x = 40 + (at % 20) * 48, depth = 200 + 200 * (at / 20);
    list += std::string("LEVEL \"n\" { GAME ") + (i == c.hogAt ? "HOG \"h\"" : "MATH3 \"m\"") + " OTHER 0 0 0 0 PEARL " +
            std::to_string(x) + " " + std::to_string(depth) + " }\n";
  }
  WriteFile(run / "lorvane.vrc", script);
  WriteFile(run / "script" / "level_list.txt", list);
  WriteFile(run / "levels" / "m.lvl", "LEVEL 1 { MUSIC " + c.music +
                                          " AQUARIUM reef TIME 60 BALL { 9 9 11 9 7 0 3 0 14 1 } CELL { " + c.cells +
                                          " } }\n");
  WriteFile(run / "levels" / "h.lvl", "LEVEL 1 { TIME 60 AQUARIUM reef MUSIC tune.ogg " + c.item + " }\n");
}

TEST(CampaignCheck, RefusesACampaignThatBreaksItsRules) {
  std::string pattern = ::testing::TempDir() + "campaign_check_XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after this
  // call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct Case {
    const char* what;
    Campaign campaign;
    const char* expected;  // part of the message; null: no campaign message
  };
  auto with = [](auto change) {
    Campaign c;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"valid", Campaign{}, nullptr},
      {"short list", with([](Campaign& c) { c.levels = 79; }), "the level list holds 79 levels, not the profile's 80"},
      {"comic before a board", with([](Campaign& c) { c.hogAt = 4; }),
       "level 4 follows the hidden-object comic but is no HOG level"},
      {"unnamed level", with([](Campaign& c) { c.missingName = 42; }), "TEXT 'LevelName_42' is not declared"},
      {"pearls on one spot", with([](Campaign& c) { c.pearlOnPrev = 10; }),
       "level 10 'm': its pearl lies on the pearl of level 9"},
      {"music by its declared name", with([](Campaign& c) { c.music = "tide"; }),
       "'m': its MUSIC 'tide' is no file in a pack"},
      {"pearl without gold", with([](Campaign& c) { c.cells += "  4 1 47 0 1 0 0 1"; }),
       "'m': cell 20 hides a pearl under no gold"},
      {"key without crab", with([](Campaign& c) { c.cells += "  4 1 47 0 3 0 0 0"; }),
       "'m': has a key or chest but not one crab to take it"},
      {"crab with nothing to take", with([](Campaign& c) { c.cells += "  4 1 47 0 4 0 0 0"; }),
       "'m': has a crab with no key or chest to take"},
      {"gold under lasting stones", with([](Campaign& c) { c.cells += "  4 1 47 1 1 6 0 0"; }),
       "'m': cell 20 has gold under stones that never break"},
      {"item under the bar", with([](Campaign& c) { c.item = "STATIC s_ok 300 40 200 1 \"A\""; }),
       "'h': item 'A' lies off the screen or under the bar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = dir / "run";
    Write(run, c.campaign);
    const ToolRun r = RunTool(BuiltTool("nereon_datagen"), {"check", "--run", run.string()}, dir / "check.log");
    if (!c.expected) {
      // Judged by the absence of campaign messages alone; the exit code is not tested in this
      // branch.
      EXPECT_EQ(r.out.find("campaign: "), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find("campaign: "), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
  }
  // Still reached after failed cases, because EXPECT does not leave the test as ASSERT does.
  fs::remove_all(dir);
}

}  // namespace
