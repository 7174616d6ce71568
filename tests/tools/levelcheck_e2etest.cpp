// The level checker over the demo data: it plays level files made here with
// each mode's player and fails a level whose clock is too short for it, while
// a generous clock passes and an untimed level is reported as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// A 6 x 4 board of three kinds with gold under its bottom row.
std::string Match3Level(int seconds) {
  std::string s = "LEVEL 1 {\n  MUSIC tide\n  AQUARIUM reef\n  POSITIONS 192 160\n  TIME " + std::to_string(seconds) +
                  "\n  BALL { 9 40  11 40  12 40 }\n  CELL {\n";
  // Writes 24 lines, one for each cell. The fourth value is the gold and is 1 only in row y = 3,
  // so the first cell of that row reads "0 3 47 1 1 0 0 0".
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) s += "    " + std::to_string(x) + " " + std::to_string(y) + " 47 " + (y == 3 ? "1" : "0") + " 1 0 0 0\n";
  return s + "  }\n}\n";
}

// The time argument is a whole TIME line with its line break, put in as it stands. Two of the
// three items share the name "Starfish".
std::string HogLevel(const std::string& time) {
  return "LEVEL 1 {\n" + time +
         "  AQUARIUM reef\n  MUSIC hog_theme.ogg\n"
         "  STATIC hog_starfish 300 600 200 0.8 \"Starfish\"\n"
         "  STATIC hog_anchor 640 620 300 0.8 \"Anchor\"\n"
         "  STATIC hog_starfish 480 560 250 0.7 \"Starfish\"\n}\n";
}

// Takes its time line as HogLevel does. The four cards are of kinds 1, 2, 2, 1 and so make two
// pairs.
std::string MemoryLevel(const std::string& time) {
  return "LEVEL 1 {\n" + time +
         "  AQUARIUM reef\n  MUSIC memory_theme.ogg\n"
         "  OYSTER 1 300 0 300\n  OYSTER 2 460 0 300\n  OYSTER 2 620 0 300\n  OYSTER 1 780 0 300\n}\n";
}

class LevelCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = fs::path(NEREON_BINARY_DIR) / "run";
    // A skip here returns before the scratch folder is made, so dir_ stays empty.
    if (!fs::exists(run_ / "lorvane.vrc")) GTEST_SKIP() << "build the demo data first";
    std::string pattern = ::testing::TempDir() + "levelcheck_XXXXXX";
    // mkdtemp replaces the X's in the string itself, so the pattern holds the real folder name
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no folder to remove.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the checker is started on its path.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  // Runs the checker once over all the given files with the seed count fixed at 2, and keeps its
  // log in the scratch folder.
  ToolRun Check(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"--run", run_.string(), "--seeds", "2"};
    args.insert(args.end(), files.begin(), files.end());
    return RunTool(BuiltTool("nereon_levelcheck"), args, dir_ / "log.txt");
  }
  // The table line of a level.
  static std::string Line(const std::string& out, const std::string& name) {
    // The name must start a line and be followed by a blank, so a file name in the middle of a
    // message is not taken for the table row.
    const size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos) return "";
    // Starts after the line break that was matched. If the row is the last text without a break,
    // substr simply stops at the end.
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  }
  fs::path run_, dir_;
};

// Two seconds are too few for all three modes, and one run must report each of them.
TEST_F(LevelCheckTest, FailsEachModeWhenItsClockIsTooShort) {
  const ToolRun r = Check({Write("lc_m3_short.lvl", Match3Level(2)), Write("lc_hog_short.lvl", HogLevel("  TIME 2\n")),
                           Write("lc_mem_short.lvl", MemoryLevel("  TIME 2\n"))});
  // One failing level is enough for status 1, so the rows are looked at one by one below.
  EXPECT_EQ(r.status, 1) << r.out;
  for (const char* name : {"lc_m3_short.lvl", "lc_hog_short.lvl", "lc_mem_short.lvl"}) {
    SCOPED_TRACE(name);
    const std::string line = Line(r.out, name);
    // Won, but only past the clock: the time needed is in the table.
    EXPECT_NE(line.find(" FAIL"), std::string::npos) << r.out;
    EXPECT_NE(line.find("-"), std::string::npos) << line;  // a negative margin
  }
  EXPECT_NE(r.out.find("Some levels FAIL"), std::string::npos);
}

// The same boards as in the failing test, now with 900 or 300 seconds. The untimed level must not
// turn the exit status into a failure.
TEST_F(LevelCheckTest, PassesGenerousClocksAndReportsUntimedLevels) {
  const ToolRun r = Check({Write("lc_m3_long.lvl", Match3Level(900)), Write("lc_hog_long.lvl", HogLevel("  TIME 300\n")),
                           Write("lc_mem_long.lvl", MemoryLevel("  TIME 300\n")), Write("lc_mem_free.lvl", MemoryLevel(""))});
  EXPECT_EQ(r.status, 0) << r.out;
  struct Row {
    const char* name;
    const char* kind;
    const char* word;
  };
  for (const Row& row : {Row{"lc_m3_long.lvl", "match-3", " ok"}, Row{"lc_hog_long.lvl", "hidden", " ok"},
                         Row{"lc_mem_long.lvl", "memory", " ok"}, Row{"lc_mem_free.lvl", "memory", " untimed"}}) {
    SCOPED_TRACE(row.name);
    const std::string line = Line(r.out, row.name);
    EXPECT_NE(line.find(row.kind), std::string::npos) << r.out;
    // The verdict must be the very end of the row: for a row of 40 characters and " ok", the text
    // from 37 on is compared.
    EXPECT_EQ(line.substr(line.size() - std::string(row.word).size()), row.word) << line;
  }
  EXPECT_NE(r.out.find("All levels pass"), std::string::npos);
}

// The broken level's cell has three values where the boards above give eight. It must be reported
// as an error without keeping the level after it from being played.
TEST_F(LevelCheckTest, ReportsLevelsItCannotPlay) {
  const ToolRun r = Check({Write("lc_broken.lvl", "LEVEL 1 { TIME 60 CELL { 0 0 47 } }\n"), Write("lc_hog_ok.lvl", HogLevel("  TIME 300\n"))});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(Line(r.out, "lc_broken.lvl").find("ERROR"), std::string::npos) << r.out;
  EXPECT_NE(Line(r.out, "lc_hog_ok.lvl").find(" ok"), std::string::npos) << r.out;
}

}  // namespace
