/*
 * Checks how a finished level changes a player's profile and the hiscore table: cup, time bonus,
 * personal and table records, achievements, progress, the next screen and the Top 10. The tests
 * build a fresh Records fixture, overwrite the few fields that matter, call End() or
 * InsertTop10(), and read the results back from the returned struct and from the same profile and
 * table. Most run as case tables, with boundary values beside their neighbours to show which side
 * of a limit counts. Everything works on plain structs in memory, so no window, engine or profile
 * file is needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/screen_id.h"
#include "game/profile/user_profile.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_end.h"

namespace {

// A profile in timed play on level index 10 with a 100 s budget, and a
// table whose records are easy to beat and whose Top10 runs 10000..1000.
struct Records {
  Records() {
    // Defaults go in first so that the values set below stand. Cases then override single fields
    // before calling End().
    SetProfileDefaults(&p);
    SetSaveTableDefaults(&t);
    CopyName(p.name, kNameSize, "Diver");
    p.current = 10;
    p.reached = 10;
    p.timeless = 0;
    p.timeBudget = 100000;
    // 60% of the budget is left. An untouched fixture therefore earns silver and a 600 bonus, and
    // its total of 500 + 600 = 1100 just passes the tenth row's 1000.
    p.timeLeft = 60000.0f;
    p.levelScore = 500;
    // 999 s doubles as a marker: a test that still finds it knows the table's time was not
    // replaced.
    for (int i = 0; i < kLevelCount; ++i) {
      t.bestTime[i] = 999.0f;
      t.bestScore[i] = 100;
    }
    for (int r = 0; r < 10; ++r) {
      t.top10Score[r] = 10000 - 1000 * r;
      CopyName(t.top10Name[r], kNameSize, ("P" + std::to_string(r)).c_str());
    }
  }
  // Changes p and t in place, so a test has to copy any earlier value it wants to compare before
  // calling this.
  LevelEndResult End(LevelEndFacts f = {}) { return ApplyLevelEnd(p, t, f); }
  UserProfile p{};
  SaveTable t{};
};

// The cup limits are strict: exactly 75% left is still silver, exactly 50% bronze and exactly 25%
// nothing. The bonus is 10 points per whole second left, so 75100 ms gives 75 * 10 = 750 and 999
// ms gives 0. The stored time is the time used, in seconds: (100000 - 75100) / 1000 = 24.9. With
// 130000 ms left the time used would be negative, so no time is stored, though cup and bonus still
// count. An untimed level gets bronze, whatever its clock says.
TEST(LevelEnd, CupTimeBonusAndBestTimeByTimeShare) {
  const struct {
    const char* name;
    bool timeless;
    float left;
    int32_t cup;
    int32_t bonus;
    float bestTime;  // 0: none stored
    bool timeRecord;
  } cases[] = {
      {"three quarters exactly", false, 75000.0f, CUP_SILVER, 750, 25.0f, true},
      {"just over three quarters", false, 75100.0f, CUP_GOLD, 750, 24.9f, true},
      {"half exactly", false, 50000.0f, CUP_BRONZE, 500, 50.0f, true},
      {"a quarter exactly", false, 25000.0f, CUP_NONE, 250, 75.0f, true},
      {"999 ms left", false, 999.0f, CUP_NONE, 0, 99.001f, true},
      {"1000 ms left", false, 1000.0f, CUP_NONE, 10, 99.0f, true},
      {"more than the budget left", false, 130000.0f, CUP_GOLD, 1300, 0.0f, false},
      {"untimed", true, -5000.0f, CUP_BRONZE, 0, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    r.p.timeless = c.timeless;
    r.p.timeLeft = c.left;
    // Taken before End(), which raises the counters in place.
    const int32_t cupsBefore[3] = {r.p.cupCount[0], r.p.cupCount[1], r.p.cupCount[2]};
    const LevelEndResult e = r.End();
    EXPECT_EQ(e.cup, c.cup);
    EXPECT_EQ(e.timeBonus, c.bonus);
    EXPECT_EQ(r.p.totalScore, 500 + c.bonus);
    EXPECT_EQ(r.p.cups[10], c.cup);
    // A cup of value k + 1 is counted at index k, and the other counters must not move.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.p.cupCount[k], cupsBefore[k] + (c.cup == k + 1));
    EXPECT_NEAR(r.p.bestTime[10], c.bestTime, 1e-3);
    EXPECT_EQ(e.timeRecord, c.timeRecord);
    EXPECT_NEAR(r.t.bestTime[10], c.timeRecord ? c.bestTime : 999.0f, 1e-3);
    EXPECT_STREQ(r.t.bestTimeName[10], c.timeRecord ? "Diver" : "");
    // The level's best score leaves the time bonus out; only the total includes it. That is why
    // 500 is expected in every case.
    EXPECT_EQ(r.p.bestScore[10], 500);
    EXPECT_TRUE(e.scoreRecord);
    EXPECT_STREQ(r.t.bestScoreName[10], "Diver");
  }
}

// The level yields 500 points, 40 s and silver, each worse than what is stored, so profile and
// table must both keep their old values and the table its old name.
TEST(LevelEnd, RecordsOnlyImprove) {
  Records r;
  r.p.bestScore[10] = 900;
  r.p.bestTime[10] = 20.0f;
  r.p.cups[10] = CUP_GOLD;
  r.t.bestScore[10] = 600;
  r.t.bestTime[10] = 30.0f;
  CopyName(r.t.bestScoreName[10], kNameSize, "Coral");
  const LevelEndResult e = r.End();  // 40 s used, silver
  EXPECT_EQ(r.p.bestScore[10], 900);
  EXPECT_FLOAT_EQ(r.p.bestTime[10], 20.0f);
  EXPECT_EQ(r.p.cups[10], CUP_GOLD);
  EXPECT_FALSE(e.scoreRecord);
  EXPECT_FALSE(e.timeRecord);
  EXPECT_STREQ(r.t.bestScoreName[10], "Coral");
  EXPECT_FLOAT_EQ(r.t.bestTime[10], 30.0f);
}

TEST(LevelEnd, ASkippedLevelOnlyAdvances) {
  Records r;
  // A level score of -1 marks the level as skipped. The 90 s left and the hog facts passed below
  // would otherwise bring a gold cup, a bonus and a turtle count.
  r.p.levelScore = -1;
  r.p.timeLeft = 90000.0f;
  const Records before = r;
  const LevelEndResult e = r.End({true, true, false, false});
  EXPECT_TRUE(e.skipped);
  EXPECT_EQ(e.levelIndex, 10);
  EXPECT_EQ(r.p.current, 11);
  EXPECT_EQ(r.p.reached, 11);
  EXPECT_FALSE(e.timeRecord || e.scoreRecord || e.dolphinUp || e.seahorseUp || e.seastarUp || e.turtleUp);
  EXPECT_EQ(e.top10Place, -1);
  // Only the two progress fields may differ. Comparing whole structs also catches a change to a
  // field that no expectation names.
  UserProfile expected = before.p;
  expected.current = 11;
  expected.reached = 11;
  EXPECT_EQ(std::memcmp(&r.p, &expected, sizeof expected), 0);
  EXPECT_EQ(std::memcmp(&r.t, &before.t, sizeof before.t), 0);
}

// Seahorse follows the total after the bonus, and its limit is strict: 8900 + 1100 = 10000 stays
// at 0, while 9000 + 1100 = 10100 gives 1. It can jump several levels at once. Dolphin rises at
// the 10th, 20th and 50th gold cup, this level's cup included. Turtle rises at counts 1, 2 and 4,
// so the third leaves it at 2. Seastar's level is already set during play, and the level end only
// reports the rise from the facts.
TEST(LevelEnd, AchievementThresholdsAndUpFlags) {
  const struct {
    const char* name;
    int32_t totalBefore, goldBefore, hogBefore;
    int32_t levels[4];  // before: Dolphin, Seahorse, Seastar, Turtle
    LevelEndFacts facts;
    float left;  // 60000: silver, 90000: gold
    int32_t after[4];
    bool dolphin, seahorse, seastar, turtle;
  } cases[] = {
      // Total after: before + 500 + 600 bonus (60 s) or 900 (90 s).
      {"seahorse 1", 9000, 0, 0, {0, 0, 0, 0}, {}, 60000.0f, {0, 1, 0, 0}, false, true, false, false},
      {"seahorse at exactly 10000 stays", 8900, 0, 0, {0, 0, 0, 0}, {}, 60000.0f, {0, 0, 0, 0}, false, false, false, false},
      {"seahorse 0 to 3 at once", 100000, 0, 0, {0, 0, 0, 0}, {}, 60000.0f, {0, 3, 0, 0}, false, true, false, false},
      {"seahorse already 2", 60000, 0, 0, {0, 2, 0, 0}, {}, 60000.0f, {0, 2, 0, 0}, false, false, false, false},
      {"dolphin at the 10th gold", 0, 9, 0, {0, 0, 0, 0}, {}, 90000.0f, {1, 0, 0, 0}, true, false, false, false},
      {"dolphin 9 golds, silver", 0, 9, 0, {0, 0, 0, 0}, {}, 60000.0f, {0, 0, 0, 0}, false, false, false, false},
      {"dolphin at the 20th", 0, 19, 0, {1, 0, 0, 0}, {}, 90000.0f, {2, 0, 0, 0}, true, false, false, false},
      {"dolphin at the 50th", 0, 49, 0, {2, 0, 0, 0}, {}, 90000.0f, {3, 0, 0, 0}, true, false, false, false},
      {"turtle first", 0, 0, 0, {0, 0, 0, 0}, {true, true, false, false}, 60000.0f, {0, 0, 0, 1}, false, false, false, true},
      {"turtle second", 0, 0, 1, {0, 0, 0, 1}, {true, true, false, false}, 60000.0f, {0, 0, 0, 2}, false, false, false, true},
      {"turtle third count", 0, 0, 2, {0, 0, 0, 2}, {true, true, false, false}, 60000.0f, {0, 0, 0, 2}, false, false, false, false},
      {"turtle fourth", 0, 0, 3, {0, 0, 0, 2}, {true, true, false, false}, 60000.0f, {0, 0, 0, 3}, false, false, false, true},
      {"hint used", 0, 0, 0, {0, 0, 0, 0}, {true, false, false, false}, 60000.0f, {0, 0, 0, 0}, false, false, false, false},
      {"seastar raised in play", 0, 0, 0, {0, 0, 1, 0}, {false, false, true, true}, 60000.0f, {0, 0, 1, 0}, false, false, true, false},
      {"seastar not raised", 0, 0, 0, {0, 0, 1, 0}, {false, false, true, false}, 60000.0f, {0, 0, 1, 0}, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    r.p.totalScore = c.totalBefore;
    // Index 2 counts gold cups. With 9 here, a gold from this level makes the tenth.
    r.p.cupCount[2] = c.goldBefore;
    r.p.hogCount = c.hogBefore;
    std::memcpy(r.p.achievements, c.levels, sizeof c.levels);
    r.p.timeLeft = c.left;
    const LevelEndResult e = r.End(c.facts);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.p.achievements[k], c.after[k]) << k;
    EXPECT_EQ(e.dolphinUp, c.dolphin);
    EXPECT_EQ(e.seahorseUp, c.seahorse);
    EXPECT_EQ(e.seastarUp, c.seastar);
    EXPECT_EQ(e.turtleUp, c.turtle);
    // The count grows only in hog mode without a hint, even when the turtle level itself stays the
    // same.
    EXPECT_EQ(r.p.hogCount, c.hogBefore + (c.facts.hogMode && c.facts.hogNoHint));
  }
}

// The current index stops at 79, but reached may go to 80, which marks the last level as done. A
// finale is chosen from reached and the seen flags rather than from the level just played:
// replaying 78 with reached at 80 still leads to the unseen second finale. Indexes from a damaged
// file are clamped first, so 500 acts as 79 and -7 as 0.
TEST(LevelEnd, ProgressAndTheScreenAfterTheLevel) {
  const struct {
    const char* name;
    int32_t current, reached;
    bool final1Seen, final2Seen;
    int32_t currentAfter, reachedAfter;
    int next;
  } cases[] = {
      {"newest level", 10, 10, false, false, 11, 11, SCREEN_MAP},
      {"a replay", 3, 10, false, false, 4, 10, SCREEN_MAP},
      {"index 56 the first time", 56, 56, false, false, 57, 57, SCREEN_FINAL1},
      {"index 56 again", 56, 57, true, false, 57, 57, SCREEN_MAP},
      {"the last level", 79, 79, true, false, 79, 80, SCREEN_FINAL2},
      {"the last level, finale seen", 79, 80, true, true, 79, 80, SCREEN_MAP},
      {"replaying 78 after the end", 78, 80, true, false, 79, 80, SCREEN_FINAL2},
      {"index out of range from a file", 500, 900, true, true, 79, 80, SCREEN_MAP},
      {"negative index from a file", -7, 0, true, true, 1, 1, SCREEN_MAP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    r.p.current = c.current;
    r.p.reached = c.reached;
    r.p.finalsSeen[0] = c.final1Seen;
    r.p.finalsSeen[1] = c.final2Seen;
    const LevelEndResult e = r.End();
    // The index has to be valid even for the out-of-range cases, since per-level arrays are
    // addressed by it.
    EXPECT_GE(e.levelIndex, 0);
    EXPECT_LT(e.levelIndex, kLevelCount);
    EXPECT_EQ(r.p.current, c.currentAfter);
    EXPECT_EQ(r.p.reached, c.reachedAfter);
    EXPECT_EQ(NextScreenAfterLevel(r.p), c.next);
  }
}

// Rows hold 10000, 9000, ... 1000 by P0..P9 unless a case changes them.
TEST(LevelEnd, Top10Insertion) {
  // Places count from 1 and rows from 0. Place -1 means nothing to announce: the total did not
  // enter, landed tenth, or replaced the player's own row where it stood. In "own row moves up",
  // 7500 goes in at row 3 and the old 3000 disappears, so the rows below 4000 keep their
  // positions.
  const struct {
    const char* name;
    int ownRow;        // -1: the player has no row
    int32_t ownScore;
    int32_t total;
    int32_t place;
    std::vector<int32_t> scores;  // the table after
    int ownRowAfter;
  } cases[] = {
      {"enters at place 3", -1, 0, 8500, 3, {10000, 9000, 8500, 8000, 7000, 6000, 5000, 4000, 3000, 2000}, 2},
      {"equal to the 10th does not enter", -1, 0, 1000, -1,
       {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}, -1},
      {"place 10 is not announced", -1, 0, 1500, -1, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500}, 9},
      {"first place", -1, 0, 20000, 1, {20000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}, 0},
      {"own row replaced in place", 5, 5000, 5500, -1, {10000, 9000, 8000, 7000, 6000, 5500, 4000, 3000, 2000, 1000}, 5},
      {"own row moves up", 7, 3000, 7500, 4, {10000, 9000, 8000, 7500, 7000, 6000, 5000, 4000, 2000, 1000}, 3},
      {"a higher own row is passed over", 1, 9000, 3500, 8, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3500, 3000, 2000}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    if (c.ownRow >= 0) {
      CopyName(r.t.top10Name[c.ownRow], kNameSize, "Diver");
      r.t.top10Score[c.ownRow] = c.ownScore;
    }
    EXPECT_EQ(InsertTop10(r.t, c.total, "Diver"), c.place);
    EXPECT_EQ(std::vector<int32_t>(r.t.top10Score, r.t.top10Score + 10), c.scores);
    int rows = 0, first = -1;
    for (int k = 0; k < 10; ++k)
      if (std::strcmp(r.t.top10Name[k], "Diver") == 0) {
        ++rows;
        if (first < 0) first = k;
      }
    EXPECT_EQ(first, c.ownRowAfter);
    if (c.ownRowAfter >= 0) {
      // When a better own row is passed over, the first match from the top is that old 9000 row,
      // not the new 3500 one.
      EXPECT_EQ(r.t.top10Score[first], c.ownRowAfter == 1 && c.ownRow == 1 ? 9000 : c.total);
    }
    // The passed-over case is left out because the name then stands in two rows, the old 9000 and
    // the new 3500.
    if (c.ownRow >= 0 && std::string(c.name) != "a higher own row is passed over") {
      EXPECT_EQ(rows, 1);
    }
  }
}

// The bonus decides this one: the level's 100 points alone would not beat the old 250, but 100 +
// 200 = 300 does. It shows that the total is updated before the table is.
TEST(LevelEnd, Top10TakesTheTotalWithItsBonusAndKeepsOneOwnRow) {
  Records r;
  CopyName(r.t.top10Name[9], kNameSize, "Diver");
  r.t.top10Score[9] = 250;
  r.p.totalScore = 0;
  r.p.levelScore = 100;
  r.p.timeLeft = 20000.0f;  // +200, no cup
  const LevelEndResult e = r.End();
  EXPECT_EQ(r.p.totalScore, 300);
  // The old row of 250 makes room; the new one lands in place 10, unannounced.
  EXPECT_EQ(e.top10Place, -1);
  EXPECT_EQ(r.t.top10Score[9], 300);
  EXPECT_STREQ(r.t.top10Name[9], "Diver");
  EXPECT_EQ(r.t.top10Score[8], 2000);
}

TEST(LevelEnd, APlayerNameWithoutTerminatorIsCopiedBounded) {
  Records r;
  // Fills the whole array, leaving no zero byte to stop at. The copies must cut the name to 63
  // characters plus a terminator.
  std::memset(r.p.name, 'x', sizeof r.p.name);
  r.p.levelScore = 50000;
  r.End();
  EXPECT_EQ(std::strlen(r.t.bestScoreName[10]), 63u);
  EXPECT_EQ(std::strlen(r.t.top10Name[0]), 63u);
  // The total is 50000 plus the 600 bonus, which also puts the player in row 0 checked above.
  EXPECT_GT(r.t.top10Score[0], 50000);
}

}  // namespace
