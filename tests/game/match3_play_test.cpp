// Playing the match-3 board: dragging paths, what a release does, chain
// bonuses, the hint search and the reshuffle when no move is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3_mode_fixture.h"

namespace {

// The tests run a match-3 mode on boards written as text, one letter per cell, and read the
// results from the board, the shared g_profile and the mode's logs of texts and sounds. Most go in
// through UpdateGame with a scripted mouse; the others call a single step such as ExtendPath,
// PayChainBonus or FindBestChain. Random draws and time are scripted through input.randomInts and
// the rig's clock. Since profile, logs and clock outlive a single call, tables of cases reset what
// they compare.
constexpr float kDt = 1.0f / 60.0f;

class Match3Play : public Match3ModeTest {
 protected:
  void SetUp() override {
    Match3ModeTest::SetUp();
    g_profile.puzzleHintsShown = 0x1FFFF;  // no tutorial bubbles in the way
  }
  // One frame of play with the mouse over a cell and the button as given.
  void Frame(int cell, bool held, bool pressed = false) {
    input.mouseX = X(cell);
    input.mouseY = Y(cell);
    input.held = held;
    input.pressed = pressed;
    mode->UpdateGame(kDt);
  }
  // Holds the button over each cell in turn, then lets go over the last.
  void Drag(const std::vector<int>& cells) {
    // Only the first frame carries the press edge; the later ones just hold the button. The list
    // must not be empty, because back() is read for the release frame.
    for (size_t i = 0; i < cells.size(); ++i) Frame(cells[i], true, i == 0);
    Frame(cells.back(), false);
  }
};

TEST_F(Match3Play, ReleaseRules) {
  struct Case {
    const char* name;
    const char* row;  // row 2 of the board
    std::vector<int> drag;  // columns of row 2
    const char* after;
    int score;
    int warnings;
  };
  // A cleared chain pays three points per piece, so three give 9 and five give 15. A release warns
  // once two or more cells are in the path but they make no legal chain. The wall case stays at
  // its single first cell and is therefore silent, while dragging back from column 4 to column 1
  // leaves two cells and warns.
  const Case cases[] = {
      {"legal chain", "SSSB", {0, 1, 2}, "___B", 9, 0},
      {"too short", "SSSB", {0, 1}, "SSSB", 0, 1},
      {"one cell", "SSSB", {1}, "SSSB", 0, 0},
      {"wildcards only", "WWWS", {0, 1, 2}, "WWWS", 0, 1},
      {"wildcard joins the kind", "WSWS", {0, 1, 2, 3}, "____", 12, 0},
      {"foreign piece stops the path", "SSBS", {0, 1, 2, 3}, "SSBS", 0, 1},
      {"jump across a wall", "SBS", {0, 2}, "SBS", 0, 0},
      {"jump along free pieces", "SSSSS", {0, 4}, "_____", 15, 0},
      {"dragging back shortens", "SSSSS", {0, 1, 2, 3, 4, 1}, "SSSSS", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A TEST_F gets one fixture for its whole body, so each row sets up and tears down by itself.
    // The score and the warning count are compared as totals and must not carry over.
    SetUp();
    SetBoard({"", "", c.row});
    SetBalls({});
    std::vector<int> cells;
    for (int col : c.drag) cells.push_back(At(col, 2));
    Drag(cells);
    // Cleared cells are refilled from the next frame on; look before that.
    EXPECT_EQ(Grid(3)[2], c.after);
    EXPECT_EQ(g_profile.levelScore, c.score);
    EXPECT_EQ(mode->CountSound("sndWarning"), c.warnings);
    // The path has to be empty after every release, whether the chain was cleared or refused.
    EXPECT_EQ(mode->pathLength, 0);
    TearDown();
  }
}

TEST_F(Match3Play, ExtendPathRoutesAndDirections) {
  // The hole at (2,2) leaves eight pieces in a ring, so a jump between corners has to be filled in
  // along the sides.
  SetBoard({"", "_SSS", "_S_S", "_SSS"});
  int32_t cells[cMatch3Snake::kMaxPath] = {};
  int32_t dirs[cMatch3Snake::kMaxPath] = {};
  // A jump from (1,1) to (3,3) goes round the ring; the route is the
  // shortest one the path finder prefers.
  int n = mode->ExtendPath(At(1, 1), 0, cells, dirs);
  // The returned length goes into the next call. From (1,1) to (1,3) the missing cell (1,2) is
  // added, which makes three.
  n = mode->ExtendPath(At(1, 3), n, cells, dirs);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(cells[1], At(1, 2));
  EXPECT_EQ(dirs[0], PATH_DOWN);
  EXPECT_EQ(dirs[1], PATH_DOWN);
  n = mode->ExtendPath(At(3, 3), n, cells, dirs);
  n = mode->ExtendPath(At(3, 1), n, cells, dirs);
  n = mode->ExtendPath(At(2, 1), n, cells, dirs);
  ASSERT_EQ(n, 8);
  // Each direction leads from its own cell to the next one, so the last cell, with nothing after
  // it, holds PATH_NONE.
  const int32_t want[8] = {PATH_DOWN, PATH_DOWN, PATH_RIGHT, PATH_RIGHT, PATH_UP, PATH_UP, PATH_LEFT, PATH_NONE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dirs[i], want[i]) << i;
  // Back over the path cuts it there.
  EXPECT_EQ(mode->ExtendPath(At(1, 2), n, cells, dirs), 2);
  // Without this reset the new last cell would still point down to (1,3), which is no longer in
  // the path.
  EXPECT_EQ(dirs[1], PATH_NONE);
}

TEST_F(Match3Play, ChainBonusTable) {
  struct Case {
    int n, draw;
    const char* text;
    int score, counter;
  };
  // The draw picks either praise, which adds no score, or a multiplier: seven pieces with x2 pay 7
  // * 3 * 2 = 42, thirteen with x5 pay 195. The counter rises both ways, by 30 from six pieces, 50
  // from eight, 100 from ten and 200 from thirteen.
  const Case cases[] = {
      {5, -1, "", 0, 0},
      {6, 0, "Praising_00@0.7", 0, 30},  {6, 1, "Praising_01@0.7", 0, 30},
      {7, 2, "x2@1.0", 42, 30},          {8, 1, "Praising_02@0.7", 0, 50},
      {9, 0, "x3@1.0", 81, 50},          {10, 0, "x4@1.0", 120, 100},
      {12, 1, "Praising_03@0.7", 0, 100}, {13, 0, "x5@1.0", 195, 200},
      {21, 1, "Praising_04@0.7", 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    g_profile.levelScore = 0;
    g_profile.bonusCounter = 0;
    mode->texts.clear();
    mode->sounds.clear();
    // The log of draws is emptied so that the size check below counts this call's draw alone.
    input.randoms.clear();
    input.randomInts = {c.draw};
    mode->PayChainBonus(c.n, 100.0f, 100.0f);
    EXPECT_EQ(g_profile.levelScore, c.score);
    EXPECT_EQ(g_profile.bonusCounter, c.counter);
    EXPECT_EQ(mode->texts.empty() ? std::string() : mode->texts[0], c.text);
    EXPECT_EQ(mode->CountSound("options.ogg"), c.n >= 6 ? 1 : 0);
    if (c.n >= 6) {
      ASSERT_EQ(input.randoms.size(), 1u);
      // Chains of six or seven draw from 0 to 2, where only 2 gives the multiplier. Longer ones
      // draw 0 or 1, and there 0 gives it.
      EXPECT_EQ(input.randoms[0].max, c.n <= 7 ? 2.0f : 1.0f);
    }
  }
}

TEST_F(Match3Play, SeastarOnlyRisesPastItsThresholds) {
  // The steps share one profile, so their order matters. Levels start at 13, 16 and 21; the second
  // 13 comes after level 2 was reached and must not lower it.
  const std::pair<int, int> steps[] = {{12, 0}, {13, 1}, {15, 1}, {16, 2}, {13, 2}, {20, 2}, {21, 3}};
  for (auto [n, level] : steps) {
    mode->RaiseSeastar(n);
    EXPECT_EQ(g_profile.achievements[2], level) << n;
  }
  EXPECT_TRUE(mode->seastarRaised);
}

TEST_F(Match3Play, HintFindsOnlyChainsThePlayerCanDrag) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool found;
  };
  // In the row-end case the three S pieces are cells 30, 31 and 32, consecutive indices but not
  // neighbours on the board.
  const Case cases[] = {
      {"three in a row", {"", "BSSSB"}, true},
      {"a bend", {"", "BSSB", "BBSB"}, true},
      {"two only", {"", "BSSB"}, false},
      {"no wrap over the row end", {"", "BVBVBVBVBVBVBVSS", "SVBVBVBVBVBVBVBV"}, false},
      {"keys are no chain", {"", "KKK"}, false},
      {"wildcards alone are no chain", {"", "WWW"}, false},
      {"wildcards with a kind", {"", "WWS"}, true},
      {"covered pieces do not count", {"", "SSS"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(c.rows);
    // Board text has no letter for a cover, so the middle piece gets its stones here. The row is
    // found by its name: renamed in only one place, it would leave three free pieces and a chain.
    if (std::string(c.name) == "covered pieces do not count") mode->board[At(1, 1)].stones = 1;
    input.randomInts.clear();
    EXPECT_EQ(mode->FindBestChain(), c.found);
    if (!c.found) {
      // A failed search must also wipe the chain that an earlier row found.
      EXPECT_EQ(mode->bestChain.length, 0);
      continue;
    }
    ASSERT_GE(mode->bestChain.length, 3);
    // The chain is a walk of neighbours that ends with the end mark.
    for (int i = 0; i + 1 < mode->bestChain.length; ++i)
      EXPECT_EQ(mode->bestChain.cells[i] + PathOffset(mode->bestChain.dirs[i]), mode->bestChain.cells[i + 1]);
    EXPECT_EQ(mode->bestChain.dirs[mode->bestChain.length - 1], PATH_END);
  }
}

TEST_F(Match3Play, IdleHintWobblesTheChainAfterItsPeriod) {
  SetBoard({"", "BSSSB"});
  // The two advances add up to 2100 ms, so the first frame falls before the 2000 ms period ends
  // and the second after it.
  mode->idleHintTimer.Restart(2000);
  rig.hs.clock.Advance(1000);
  Frame(At(0, 5), false);
  EXPECT_EQ(mode->idleHintTimer.period, 2000u);
  rig.hs.clock.Advance(1100);
  Frame(At(0, 5), false);
  EXPECT_EQ(mode->idleHintTimer.period, 5000u);  // fired; then every 5 s
}

TEST_F(Match3Play, NoMovesShowsNoWayOnceThenRecoloursUntilAChainExists) {
  // On this checkerboard no piece has a neighbour of its own kind, so no chain can start.
  SetBoard({"SBSB", "BSBS", "SBSB"});
  SetBalls({});
  mode->UpdateGame(kDt);
  EXPECT_EQ(mode->noMovesState, NOMOVES_START);
  AquaList scene;
  int frames = 0;
  // The frame limit keeps a reshuffle that never settles from hanging the test; 500 frames are a
  // little over eight seconds of play.
  do {
    mode->Update(kDt, scene);
    mode->UpdateGame(kDt);
  } while (mode->noMovesState != NOMOVES_IDLE && ++frames < 500);
  EXPECT_EQ(mode->noMovesState, NOMOVES_IDLE);
  EXPECT_EQ(mode->texts, std::vector<std::string>{"NoWay@1.0"});
  EXPECT_EQ(mode->CountSound("nomove.ogg"), 1);
  // Only a lower bound is checked, since the number of recolouring rounds is not fixed.
  EXPECT_GE(mode->CountSound("nomove2.ogg"), 1);
  EXPECT_TRUE(mode->FindBestChain());
  EXPECT_EQ(mode->pieces->Count(), 12);  // recoloured in place, none added
}

TEST_F(Match3Play, MouseOffTheBoardIsNoCell) {
  SetBoard({"b"});
  EXPECT_EQ(mode->MouseToCell(X(0), Y(0)), 0);
  EXPECT_EQ(mode->MouseToCell(1023.0f, 767.0f), At(15, 11));
  // Dividing -1 by the cell size and truncating gives 0, so negative positions must be refused
  // before the conversion or they would count as the first row or column.
  EXPECT_EQ(mode->MouseToCell(X(0), -1.0f), -1);
  EXPECT_EQ(mode->MouseToCell(-1.0f, Y(0)), -1);
  EXPECT_EQ(mode->MouseToCell(1024.0f, Y(0)), -1);
  EXPECT_EQ(mode->MouseToCell(X(0), 768.0f), -1);
  // A click on the game bar above the board does not fire the bomb in row 0.
  input.mouseX = X(0);
  // Frame can only point at cells, so the position above the board is set by hand.
  input.mouseY = -10.0f;
  input.pressed = input.held = true;
  mode->UpdateGame(kDt);
  EXPECT_EQ(mode->CountSound("09.ogg"), 0);
  EXPECT_NE(mode->board[0].piece, nullptr);
}

TEST_F(Match3Play, AnExceptionInsideUpdateIsSwallowed) {
  struct Throwing : cjAnim {
    void Render() override {}
    // The thrown value is an int, so a handler for std::exception alone would let it through.
    bool Update(float) override { throw 1; }
  };
  SetBoard({"S"});
  mode->effects->Add(new Throwing());
  AquaList scene;
  EXPECT_NO_THROW(mode->Update(kDt, scene));
}

}  // namespace
