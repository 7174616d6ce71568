// The achievements and hiscore panels against a prepared save table: the
// Top10 highlight, the medal and next goal by level, the reveal, the hiscore
// rows and pages, and the hand-off between the two panels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "game/app/shared_layers.h"
#include "game/gui/button.h"
#include "game/panels/achieve.h"
#include "game/panels/hiscore.h"
#include "game/profile/profile_files.h"
#include "support/game_gui_rig.h"

namespace {

// Counts the calls to the panels' capture hook, which SetUp points at CountCapture so that no real
// transition capture is armed.
int g_captures = 0;
void CountCapture() { ++g_captures; }

// Cuts a long name to kNameSize - 1 characters and always ends it. The tests that need an
// unterminated field therefore fill it with memset instead.
void SetName(char* field, const char* name) { std::snprintf(field, kNameSize, "%s", name); }

class AchieveTest : public GameGuiRig {
 protected:
  void SetUp() override {
    GameGuiRig::SetUp();
    if (HasFatalFailure()) return;
    // The medals sit on the kit picture in a row each, told apart by u.
    std::string s = "SPRITE guiAchieve { TEXTURE = kittex RECT = 0, 0, 900, 680 }\n";
    const char* animals[] = {"Dolphin", "Seahorse", "Seastar", "Turtle"};
    const char* metals[] = {"Gray", "Bronze", "Silver", "Gold"};
    // Medal m of animal a starts at x = 16 (4 a + m): the silver Seahorse, a = 1 and m = 2, is at
    // 96. Dividing a quad's left texel by 16 gives this number back.
    for (int a = 0; a < 4; ++a)
      for (int m = 0; m < 4; ++m)
        s += std::string("SPRITE ") + animals[a] + metals[m] + " { TEXTURE = kittex RECT = " +
             std::to_string(16 * (4 * a + m)) + ", 1000, 16, 16 HOTSPOT = 0, 0 }\n";
    // The goal texts differ in length: the glyph count tells which was drawn.
    for (int a = 0; a < 4; ++a) {
      const std::string k = std::string("Bonus_") + animals[a];
      s += "TEXT " + k + "_Desc \"D\"\nTEXT " + k + "_Bronze \"B\"\nTEXT " + k + "_Silver \"SS\"\nTEXT " + k +
           "_Gold \"GGG\"\nTEXT " + k + "_Finish \"FFFF\"\n";
    }
    kit->LoadScriptText("achieve_test.vrc", s.c_str(), static_cast<int>(s.size()));
    g_captures = 0;
    PanelAnim::s_armCapture = &CountCapture;
    // The scores fall from 1000 to 910 in steps of 10. The player, with 5 points and a name not in
    // the table, starts outside it.
    for (int i = 0; i < 10; ++i) {
      SetName(g_saveTable.top10Name[i], ("P" + std::to_string(i + 1)).c_str());
      g_saveTable.top10Score[i] = 1000 - 10 * i;
    }
    SetName(g_profile.name, "Mira");
    g_profile.totalScore = 5;
  }
  void TearDown() override {
    // The hook is static and outlives the test, so the real function has to be put back for later
    // tests.
    PanelAnim::s_armCapture = &ArmTransitionCapture;
    GameGuiRig::TearDown();
  }
  // Opens the panel and runs it until every row is revealed, which is state 9. The limit of 2000
  // steps, 20 s of panel time, makes a stuck panel fail instead of hanging the run.
  void Shown(cAchieve& a) {
    a.Open();
    for (int i = 0; i < 2000 && a.state != 9; ++i) a.Update(0.01f);
    ASSERT_EQ(a.state, 9);
  }
  void Click(cAchieve& a, Button* b) {
    // The panel is drawn before the button's position is read, so the click goes where the button
    // was last shown. The last frame then moves the pointer off it.
    Drawn([&] { a.Render(); });
    const int x = static_cast<int>(b->x), y = static_cast<int>(b->y);
    RunFrames({{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { a.Update(lastDt); });
  }
};

TEST_F(AchieveTest, Top10HighlightsThePlayer) {
  const struct {
    const char* what;
    std::vector<int> mine;  // places carrying the player's name
    const char* lastName;
    int lastScore;
    bool lastMine;
  } cases[] = {
      {"place 4: place 10 of the table in white", {4}, "P10", 910, false},
      {"outside 1-9: his own line as 10, though the table's 10th is higher", {}, "Mira", 5, true},
      {"two places with his name", {2, 7}, "P10", 910, false},
      {"place 10 only: still his own line", {10}, "Mira", 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores all ten names, or the player's name from the case before would stay in the table.
    for (int i = 0; i < 10; ++i) SetName(g_saveTable.top10Name[i], ("P" + std::to_string(i + 1)).c_str());
    for (int p : c.mine) SetName(g_saveTable.top10Name[p - 1], "Mira");
    Top10Line lines[10];
    BuildTop10(lines);
    // Places 1 to 9 always follow the table, and each one with the player's name is marked. Only
    // the tenth line depends on whether he was found among them.
    for (int n = 1; n <= 9; ++n) {
      const bool mine = std::find(c.mine.begin(), c.mine.end(), n) != c.mine.end();
      EXPECT_EQ(lines[n - 1].place, n);
      EXPECT_EQ(lines[n - 1].player, mine) << n;
    }
    EXPECT_EQ(lines[9].place, 10);
    EXPECT_STREQ(lines[9].name, c.lastName);
    EXPECT_EQ(lines[9].score, c.lastScore);
    EXPECT_EQ(lines[9].player, c.lastMine);
  }
  // Case matters, and an unterminated name from the file is cut, not run over.
  for (int i = 0; i < 10; ++i) SetName(g_saveTable.top10Name[i], "mira");
  // Fills the whole field and leaves no terminating zero, as a damaged save might.
  std::memset(g_saveTable.top10Name[0], 'M', kNameSize);
  Top10Line lines[10];
  BuildTop10(lines);
  for (int n = 0; n < 9; ++n) EXPECT_FALSE(lines[n].player);
  EXPECT_EQ(std::strlen(lines[0].name), static_cast<size_t>(kNameSize - 1));
}

TEST_F(AchieveTest, Top10RowsDrawnInTheirColours) {
  SetName(g_saveTable.top10Name[3], "Mira");
  cAchieve a;
  Shown(a);
  const auto quads = Drawn([&] { a.Render(); });
  // Returns the colour of the first quad that starts at the given height in the left column, or 0
  // when there is none, which matches neither expected colour. Place n lies at 25 n - 275 from the
  // panel's centre: place 4 at -175, place 10 at -25.
  auto colourAtRow = [&](float offset) {
    for (const DrawnQuad& q : quads)
      if (std::fabs(q.y1 - (a.anim.y + offset)) < 0.5f && q.x1 < a.anim.x - 300) return q.color;
    return 0u;
  };
  EXPECT_EQ(colourAtRow(25 * 4 - 275), 0xFF8080FFu);
  EXPECT_EQ(colourAtRow(25 * 3 - 275), 0xFFFFFFFFu);
  EXPECT_EQ(colourAtRow(-25), 0xFFFFFFFFu) << "place 10 of the table";
}

TEST_F(AchieveTest, MedalAndNextGoalByLevel) {
  const struct {
    int level;
    int medal;       // -1 none over the gray one
    size_t glyphs;   // of the goal line; 0 none
  } cases[] = {{0, -1, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {5, -1, 0}, {-1, -1, 0}};
  // The goal line names the next medal, so level 1 shows bronze and the two-letter silver text,
  // and level 3 shows gold and the four-letter finish text. Levels outside 0 to 3 get neither a
  // medal nor a goal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    cAchieve a;
    // Only the first animal's level varies; the checks below look at its row alone.
    a.SetLevels(c.level, 0, 0, 0);
    Shown(a);
    const auto quads = Drawn([&] { a.Render(); });
    std::vector<float> medalsU;
    size_t goal = 0, desc = 0;
    for (const DrawnQuad& q : quads) {
      // Position picks out the row, and the width limit keeps larger quads at the same corner from
      // counting as medals.
      if (std::fabs(q.y1 - (a.anim.y - 250)) < 0.5f && std::fabs(q.x1 - a.anim.x) < 0.5f && q.Width() < 12)
        medalsU.push_back(q.u0 * 1024 / 16);
      if (std::fabs(q.y1 - (a.anim.y - 250)) < 0.5f && q.x1 >= a.anim.x + 120) ++desc;
      if (std::fabs(q.y1 - (a.anim.y - 200)) < 0.5f && q.x1 >= a.anim.x + 120) ++goal;
    }
    ASSERT_GE(medalsU.size(), 1u);
    EXPECT_FLOAT_EQ(medalsU[0], 0) << "the gray Dolphin first, always";
    if (c.medal < 0) {
      EXPECT_EQ(medalsU.size(), 1u);
    } else {
      // The earned medal is drawn over the gray one, so it must come second.
      ASSERT_EQ(medalsU.size(), 2u);
      EXPECT_FLOAT_EQ(medalsU[1], c.medal);
    }
    EXPECT_EQ(desc, 1u) << "the description";
    EXPECT_EQ(goal, c.glyphs);
  }
}

TEST_F(AchieveTest, RowsRevealedBySparksThenTheHandOff) {
  cAchieve a;
  a.Open();
  while (a.state == 1) a.Update(0.01f);
  ASSERT_EQ(a.state, 2);
  EXPECT_FLOAT_EQ(a.sparkX, a.anim.x - 400);
  EXPECT_FLOAT_EQ(a.sparkY, a.anim.y + 170);
  a.Update(0.05f);
  const float r = std::hypot(a.sparks->position.x - a.sparkX, a.sparks->position.y - a.sparkY);
  EXPECT_NEAR(r, 50.0f, 0.01f) << "circling at radius 50";
  // Starts at 0.05 because that much of the first row's time was spent on the radius check. The
  // tolerance allows for the 0.01 s steps overshooting the end.
  float seconds = 0.05f;
  while (a.state == 2) {
    a.Update(0.01f);
    seconds += 0.01f;
  }
  EXPECT_NEAR(seconds, 0.5f, 0.015f) << "half a second a row";
  EXPECT_TRUE(a.rows[cAchieve::ROW_BRONZE]);
  EXPECT_FALSE(a.rows[cAchieve::ROW_SILVER]);
  // The sparks have already moved 140 to the right, to the next medal's column, while that column
  // is still hidden.
  EXPECT_FLOAT_EQ(a.sparkX, a.anim.x - 260);
  while (a.state < 9) a.Update(0.01f);
  EXPECT_EQ(a.state, 9);
  for (bool row : a.rows) EXPECT_TRUE(row);
  EXPECT_EQ(a.sparks->age, -2.0f) << "stopped at the last row";

  Click(a, a.details);
  // State 100 hands updates and drawing to the hiscore panel, which starts its own opening at
  // once.
  EXPECT_EQ(a.state, 100);
  EXPECT_EQ(a.hiscore->state, 1);
  while (a.hiscore->state == 1) a.Update(0.01f);
  auto quads = Drawn([&] { a.Render(); });
  ASSERT_FALSE(quads.empty());
  EXPECT_FLOAT_EQ(quads[0].Width(), 720) << "only the hiscore board is drawn";
  // The panel has to count as open while the other one is in front, or its owner could take it for
  // finished.
  EXPECT_FALSE(a.IsClosed());
  RunFrames({{MoveTo(0, 0)}}, nullptr);
  Drawn([&] { a.hiscore->Render(); });
  const int x = static_cast<int>(a.hiscore->close->x), y = static_cast<int>(a.hiscore->close->y);
  // The click reaches the hiscore panel through a.Update, the same way as in play.
  RunFrames({{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { a.Update(lastDt); });
  while (!a.hiscore->IsClosed()) a.Update(0.01f);
  // One more update lets the achievements panel notice that the other has closed.
  a.Update(0.01f);
  EXPECT_EQ(a.state, 9) << "back at once, with no new opening";
  EXPECT_FLOAT_EQ(a.anim.scaleX, 1.0f);
  Click(a, a.close);
  EXPECT_EQ(a.state, 10);
  while (a.state == 10) a.Update(0.01f);
  EXPECT_TRUE(a.IsClosed());
  EXPECT_EQ(g_captures, 2) << "each closing arms the capture";
}

TEST_F(AchieveTest, HiScoreRowsAndPages) {
  // A time and score of zero mean the level has no result yet, which is shown as dashes. The index
  // counts from 0, so level 75 is printed as 76.
  g_profile.bestTime[75] = 0.0f;
  g_profile.bestScore[75] = 0;
  // Fractions of a second are dropped: 125.7 s is shown as 02:05.
  g_profile.bestTime[3] = 125.7f;
  g_profile.bestScore[3] = 4200;
  g_saveTable.bestTime[3] = 61.0f;
  SetName(g_saveTable.bestTimeName[3], "Lena");
  g_saveTable.bestScore[3] = 9000;
  std::memset(g_saveTable.bestScoreName[3], 'Z', kNameSize);  // unterminated in the file
  // Times that cannot be shown are forced into range: NaN becomes 00:00, and a huge value stops at
  // 5999:59, which is 359999 s.
  g_saveTable.bestTime[4] = NAN;
  g_saveTable.bestTime[5] = 1e30f;
  // A null pointer marks a column that the case does not check.
  const struct {
    int level;
    const char *number, *yourTime, *yourScore, *bestTime;
  } cases[] = {
      {75, "76.", "--:--", "--", nullptr},
      {3, "4.", "02:05", "4200", "01:01 - Lena"},
      {4, "5.", nullptr, nullptr, "00:00 - "},
      {5, "6.", nullptr, nullptr, "5999:59 - "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    HiScoreLine line;
    BuildHiScoreLine(c.level, &line);
    EXPECT_STREQ(line.number, c.number);
    if (c.yourTime) {
      EXPECT_STREQ(line.yourTime, c.yourTime);
    }
    if (c.yourScore) {
      EXPECT_STREQ(line.yourScore, c.yourScore);
    }
    if (c.bestTime) {
      // Compares only the start of the text, because levels 4 and 5 have no record name set here.
      EXPECT_EQ(std::string(line.bestTime).rfind(c.bestTime, 0), 0u) << line.bestTime;
    }
  }
  HiScoreLine line;
  BuildHiScoreLine(3, &line);
  EXPECT_EQ(std::string(line.bestScore), "9000 - " + std::string(kNameSize - 1, 'Z'));

  // Paging through the eight buttons; the page is kept across openings.
  cHiScore h;
  h.Open();
  while (h.state == 1) h.Update(0.01f);
  ASSERT_EQ(h.state, 2);
  // Page 7 is the last of the eight; going back to 2 shows that paging works in both directions.
  for (int p : {7, 2}) {
    Drawn([&] { h.Render(); });
    const int x = static_cast<int>(h.pageButtons[p]->x), y = static_cast<int>(h.pageButtons[p]->y);
    RunFrames({{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { h.Update(lastDt); });
    EXPECT_EQ(h.page, p);
  }
  // Starts the closing directly, without a click on the close button.
  h.state = 3;
  while (h.state == 3) h.Update(0.01f);
  EXPECT_TRUE(h.IsClosed());
  h.Open();
  EXPECT_EQ(h.page, 2);
}

}  // namespace
