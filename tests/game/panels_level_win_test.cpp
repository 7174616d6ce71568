// The level-result panel: the results read from the profile, its opening,
// the rows revealed with sparks, the close click and the capture armed, and
// where its rows and notes go in timed and untimed play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "engine/particles/particle_system.h"
#include "game/app/shared_layers.h"
#include "game/gui/button.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "support/game_gui_rig.h"

namespace {

int g_captures = 0;
void CountCapture() { ++g_captures; }

// PanelAnim::s_armCapture is static and outlives a test, so SetUp swaps in the counter and
// TearDown must put ArmTransitionCapture back, or later tests in this program would run with the
// counter.
class LevelWinTest : public GameGuiRig {
 protected:
  void SetUp() override {
    GameGuiRig::SetUp();
    g_captures = 0;
    PanelAnim::s_armCapture = &CountCapture;
  }
  void TearDown() override {
    PanelAnim::s_armCapture = &ArmTransitionCapture;
    GameGuiRig::TearDown();
  }
  // Updates with a fixed step until the state changes (or n steps).
  int StepsWhile(cLevelWin& w, int state, float dt, int limit = 1000) {
    // The count times dt gives the time spent in the state. A state that does not end stops at
    // limit, so a stuck panel fails a check instead of hanging the run.
    int n = 0;
    while (w.state == state && n < limit) w.Update(dt), ++n;
    return n;
  }
};

TEST_F(LevelWinTest, ResultsFromTheProfile) {
  // Times are in milliseconds. With a budget of 300000 and 175000 left, 125000 was used, shown as
  // 2:05; the bonus is 10 for each whole second left, 175 * 10 = 1750; the ratio left / budget is
  // 0.58, above 0.5 and not above 0.75, so cup 2. The limits 0.25, 0.5 and 0.75 themselves fall to
  // the lower cup.
  const struct {
    const char* what;
    int32_t budget;
    float left;
    int32_t score;
    bool timeless;
    int minutes, seconds, bonus, cup, shownScore;
  } cases[] = {
      {"125 s used", 300000, 175000, 900, false, 2, 5, 1750, 2, 900},
      {"time added beyond the budget", 300000, 400000, 900, false, 0, 0, 4000, 3, 900},
      {"ratio exactly 0.75: silver", 400000, 300000, 10, false, 1, 40, 3000, 2, 10},
      {"ratio 0.76: gold", 400000, 304000, 10, false, 1, 36, 3040, 3, 10},
      {"ratio exactly 0.5: bronze", 400000, 200000, 10, false, 3, 20, 2000, 1, 10},
      {"ratio exactly 0.25: none", 400000, 100000, 10, false, 5, 0, 1000, 0, 10},
      {"whole seconds of bonus", 60000, 5999, 10, false, 0, 54, 50, 0, 10},
      {"untimed: bronze", 400000, 10000, 10, true, 6, 30, 100, 1, 10},
      {"skipped: no cup, score 0", 400000, 390000, -1, false, 0, 10, 3900, 0, 0},
      {"no budget: no cup", 0, 0, 10, false, 0, 0, 0, 0, 10},
      {"time below zero: no bonus", 60000, -1500, 10, false, 1, 1, 0, 0, 10},
  };
  // One panel takes the cases in turn, so SetResults has to overwrite what the case before left,
  // such as the cup or the 0 shown for a skipped level.
  cLevelWin w;
  for (const auto& c : cases) {
    g_profile.timeBudget = c.budget;
    g_profile.timeLeft = c.left;
    g_profile.levelScore = c.score;
    g_profile.timeless = c.timeless;
    g_profile.totalScore = 12345;
    w.SetResults(4, false, false, -1, false, false, false, false);
    EXPECT_EQ(w.minutes, c.minutes) << c.what;
    EXPECT_EQ(w.seconds, c.seconds) << c.what;
    EXPECT_EQ(w.timeBonus, c.bonus) << c.what;
    EXPECT_EQ(w.cup, c.cup) << c.what;
    EXPECT_EQ(w.levelScore, c.shownScore) << c.what;
    EXPECT_EQ(w.totalScore, 12345) << c.what;
    EXPECT_EQ(w.levelNumber, 5) << c.what;
  }
  // The last level shows 80 and reads its own record holders.
  w.SetResults(79, false, false, -1, false, false, false, false);
  EXPECT_EQ(w.levelNumber, 80);
  EXPECT_EQ(w.levelIndex, 79);
  w.SetResults(500, false, false, -1, false, false, false, false);
  EXPECT_EQ(w.levelIndex, 79);
}

// Walks one panel through its states: 1 opening, 2 to 7 revealing rows, 8 waiting for the click, 9
// closing, then closed. Closing arms the capture once, and a second Open resets position, scale
// and rows.
TEST_F(LevelWinTest, OpensRevealsRowsAndClosesOnce) {
  OpenSound();
  cLevelWin w;
  g_profile.timeBudget = 300000;
  g_profile.timeLeft = 175000;
  w.SetResults(0, false, false, -1, false, false, false, false);
  w.Open();
  const float dt = 0.0125f;  // the reveal timer moves 0.25 a step
  const int opening = StepsWhile(w, 1, dt);
  EXPECT_NEAR(opening * dt, 0.29, 0.02);
  EXPECT_FLOAT_EQ(w.anim.scaleX, 1.0f);
  EXPECT_NEAR(w.anim.y, 370.0f, 4.0f);
  EXPECT_EQ(w.state, 2);
  EXPECT_TRUE(e->IsSamplePlaying(w.sound));
  EXPECT_FLOAT_EQ(w.sparkY, w.anim.y - 122);

  // Each row's flag after 21 steps (past 5 at 0.25 a step); state 6 sets
  // the time flag and goes on to 7 in the next update.
  std::vector<int> flagAt(cLevelWin::ROW_COUNT, -1);
  for (int step = 1; step <= 200 && w.state < 8; ++step) {
    w.Update(dt);
    for (int r = 0; r < cLevelWin::ROW_COUNT; ++r)
      if (w.rows[r] && flagAt[r] < 0) flagAt[r] = step;
    // The step that reaches state 8 also stops the sparks, setting age to -2, so it is left out of
    // this check.
    if (w.state < 8) {
      EXPECT_GE(w.sparks->age, -1.0f) << "sparks emit while rows are revealed";
    }
  }
  // Four rows come 21 steps apart: 21, 42, 63, 84. The time flag follows one step later at 85, and
  // that same step already counts towards the last row, so it comes at 84 + 21 = 105.
  EXPECT_EQ(flagAt, (std::vector<int>{21, 42, 63, 84, 85, 105}));
  EXPECT_EQ(w.state, 8);
  EXPECT_FLOAT_EQ(w.sparks->age, -2.0f) << "stopped";

  // The close button sits at offset (0, 202); a click there closes.
  Drawn([&] { w.Render(); });
  EXPECT_FLOAT_EQ(w.close->x, 512);
  EXPECT_FLOAT_EQ(w.close->y, w.anim.y + 202);
  const int cx = 512, cy = static_cast<int>(w.close->y);
  RunFrames({{MoveTo(cx, cy), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { w.Update(lastDt); });
  EXPECT_EQ(w.state, 9);
  StepsWhile(w, 9, dt);
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(g_captures, 1);
  for (int i = 0; i < 20; ++i) w.Update(dt);
  EXPECT_EQ(g_captures, 1);
  EXPECT_TRUE(Drawn([&] { w.Render(); }).empty());

  w.Open();
  EXPECT_EQ(w.state, 1);
  EXPECT_FLOAT_EQ(w.anim.y, 100);
  EXPECT_FLOAT_EQ(w.anim.speed, 4);
  EXPECT_FLOAT_EQ(w.anim.scaleX, 0);
  for (bool r : w.rows) EXPECT_FALSE(r);
}

// Untimed play shows three rows instead of five and two notes instead of four; its notes close up,
// so the first is still at 65.
TEST_F(LevelWinTest, RowsAndNotesOfTimedAndUntimedPlay) {
  std::snprintf(g_saveTable.bestTimeName[2], kNameSize, "Marlin");
  const struct {
    bool timeless;
    std::map<int, uint32_t> notes;  // row offset -> colour of the note drawn there
    std::set<int> rows;
  } cases[] = {
      {false, {{65, 0xFF00FF00u}, {90, 0xFFFF0000u}, {115, 0xFFFF0000u}, {140, 0xFFFF0000u}},
       {-110, -85, -60, -35, -10}},
      {true, {{65, 0xFFFF0000u}, {90, 0xFFFF0000u}}, {-110, -85, -60}},
  };
  for (const auto& c : cases) {
    g_profile.timeless = c.timeless;
    g_profile.timeBudget = 100000;
    g_profile.timeLeft = 90000;
    cLevelWin w;
    w.SetResults(2, false, true, 3, false, true, false, false);  // a score record, Seahorse, Top10 place 3
    w.Open();
    while (w.state != 8) w.Update(0.02f);
    // The glyphs of one line share a top edge, so they fall on one key: the map and the set hold
    // one entry per line, however long its text is.
    std::map<int, uint32_t> notes;
    std::set<int> rows;
    for (const DrawnQuad& q : Drawn([&] { w.Render(); })) {
      if (q.Width() > 20) continue;  // the board, cup, sparks and button
      // Rounded to whole pixels because subtracting the panel's own y may leave small float errors
      // that would split a line over two keys.
      const int b = static_cast<int>(std::lround(q.y1 - w.anim.y));
      if (b >= 50 && b < 180) notes[b] = q.color;
      if (b >= -120 && b < 0) rows.insert(b);
    }
    EXPECT_EQ(notes, c.notes) << c.timeless;
    EXPECT_EQ(rows, c.rows) << c.timeless;
  }
}

TEST_F(LevelWinTest, LongNamesAndNotesStayOnTheBoard) {
  std::memset(g_saveTable.bestTimeName[0], 'W', kNameSize);  // a full field, no terminator
  std::memset(g_saveTable.bestScoreName[0], 'W', kNameSize - 1);
  g_saveTable.bestScoreName[0][kNameSize - 1] = 0;
  g_profile.timeless = false;
  g_profile.timeBudget = 100000;
  g_profile.timeLeft = 50000;
  cLevelWin w;
  w.SetResults(0, false, false, 1, false, false, false, false);
  w.Open();
  while (w.state != 8) w.Update(0.02f);
  auto quads = Drawn([&] { w.Render(); });
  ASSERT_FALSE(quads.empty());
  const DrawnQuad& board = quads[0];
  int glyphs = 0;
  for (const DrawnQuad& q : quads) {
    if (q.Width() > 20) continue;
    ++glyphs;
    EXPECT_GE(q.x1, board.x1);
    EXPECT_LE(q.x2, board.x2);
  }
  // Without this the loop above would also pass if the names and notes were not drawn at all.
  EXPECT_GT(glyphs, 80);
}

TEST(LevelWinFormat, OnlyOneIntegerConversionIsFilled) {
  const struct {
    const char* format;
    const char* shown;
  } cases[] = {
      {"Top %i!", "Top 3!"},          {"%03d place", "003 place"}, {"100%% sure: %i", "100% sure: 3"},
      {"%s place", "%s place"},       {"%i and %i", "%i and %i"},  {"%n", "%n"},
      {"no number", "no number"},     {"%ld", "%ld"},              {"%", "%"},
      // A width that would take the formatter a long time and much memory.
      {"%0000676584899i", "%0000676584899i"},
  };
  for (const auto& c : cases) {
    char out[64];
    FormatOneInt(out, sizeof out, c.format, 3);
    EXPECT_STREQ(out, c.shown) << c.format;
  }
}

}  // namespace
