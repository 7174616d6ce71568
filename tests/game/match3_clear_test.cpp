// Clearing cells of the match-3 board (covers, boxes, gold, ice, pearls and
// their scores) and the snake refill that follows a released path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match3_mode_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Match3Clear : public Match3ModeTest {
 protected:
  // Sets the path as if dragged over the cells.
  void SetPath(const std::vector<int>& cells) {
    int n = 0;
    for (int c : cells) n = mode->ExtendPath(c, n, mode->pathCells, mode->pathDirs);
    ASSERT_EQ(n, static_cast<int>(cells.size()));
    mode->pathLength = n;
  }
  // Runs the animated refill to its end; false when it never settles.
  bool RunFlow(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      const bool moving = mode->FlowStep();
      mode->pieces->UpdateAll(kDt);
      if (!moving) return true;
    }
    return false;
  }
  // Every piece stands at its cell's centre, and no playable cell is empty.
  void ExpectSettled() {
    for (int i = 0; i < kBoardCellCount; ++i) {
      const BoardCell& c = mode->board[i];
      if (c.tile != kPlayableTile) continue;
      ASSERT_NE(c.piece, nullptr) << "cell " << i;
      const vornVec2 p = c.piece->GetPosition();
      EXPECT_NEAR(p.x, X(i), 0.01f) << "cell " << i;
      EXPECT_NEAR(p.y, Y(i), 0.01f) << "cell " << i;
      EXPECT_FALSE(c.piece->IsMoving());
    }
  }
};

TEST_F(Match3Clear, ClearCellTable) {
  struct Case {
    const char* name;
    char piece;
    int stones, chain, gold, pearl;
    int result;
    int stonesAfter, chainAfter, goldAfter, pearlAfter;
    bool pieceStays;
    int score, counter;
    std::vector<int32_t> scene;
    const char* sound;  // one sample that must play ("" none)
  };
  const Case cases[] = {
      {"shell 1 -> 2", 'S', 1, 0, 0, 0, 2, 2, 0, 0, 0, true, 0, 0, {}, "sndKamni"},
      {"shell 2 breaks with a chip", 'S', 2, 0, 0, 0, 2, 0, 0, 0, 0, true, 0, 0, {AQUA_CHIP}, "sndKamni"},
      {"coins 3 -> 4", 'S', 3, 0, 0, 0, 2, 4, 0, 0, 0, true, 0, 0, {}, "sndKamni"},
      {"coins 4 -> 5", 'S', 4, 0, 0, 0, 2, 5, 0, 0, 0, true, 0, 0, {}, "sndKamni"},
      {"coins 5 break with a coin", 'S', 5, 0, 0, 0, 2, 0, 0, 0, 0, true, 0, 0, {AQUA_CHIP}, "sndCoins"},
      {"stones 7 never change", 'S', 7, 0, 0, 0, 2, 7, 0, 0, 0, true, 0, 0, {}, "sndKamni"},
      {"a chain over stones takes the hit", 'S', 1, 2, 0, 0, 2, 1, 1, 0, 0, true, 0, 0, {}, "sndChain"},
      {"a chained piece loses a level", 'S', 0, 1, 1, 0, 2, 0, 0, 1, 0, true, 0, 0, {}, "sndChain"},
      {"a box is replaced", 'X', 0, 0, 0, 0, 2, 0, 0, 0, 0, true, 0, 0, {}, ""},
      {"gold goes, the pearl comes out", 'S', 0, 0, 1, 1, 1, 0, 0, 0, 0, false, 5, 10, {AQUA_TREASURE}, "sndGold"},
      {"ice turns to gold", 'S', 0, 0, 2, 0, 1, 0, 0, 1, 0, false, 5, 10, {}, "sndGold"},
      {"a plain clear", 'S', 0, 0, 0, 0, 1, 0, 0, 0, 0, false, 3, 10, {}, "sndMove"},
      {"a jellyfish swims off", 'M', 0, 0, 0, 0, 1, 0, 0, 0, 0, false, 3, 10, {AQUA_JELLYFISH}, "sndMove"},
      {"a coin piece", 'O', 0, 0, 0, 0, 1, 0, 0, 0, 0, false, 3, 10, {AQUA_CHIP}, "sndCoins"},
      {"a shell piece", 'R', 0, 0, 0, 0, 1, 0, 0, 0, 0, false, 3, 10, {AQUA_CHIP}, "sndMove"},
      {"no piece", '_', 0, 0, 1, 0, 0, 0, 0, 1, 0, false, 0, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetBoard({"", std::string(1, c.piece)});
    SetBalls({{PieceKind::Star, 100}});
    BoardCell& b = mode->board[At(0, 1)];
    b.stones = c.stones;
    b.chain = c.chain;
    b.gold = c.gold;
    b.pearl = c.pearl;
    const int effectsBefore = mode->effects->Count();
    EXPECT_EQ(mode->ClearCell(At(0, 1)), c.result);
    EXPECT_EQ(b.stones, c.stonesAfter);
    EXPECT_EQ(b.chain, c.chainAfter);
    EXPECT_EQ(b.gold, c.goldAfter);
    EXPECT_EQ(b.pearl, c.pearlAfter);
    EXPECT_EQ(b.piece != nullptr, c.pieceStays);
    if (c.piece == 'X') {
      ASSERT_NE(b.piece, nullptr);
      EXPECT_EQ(b.piece->GetKind(), PieceKind::Star);
      EXPECT_EQ(mode->pieces->Count(), 1);
    }
    EXPECT_EQ(g_profile.levelScore, c.score);
    EXPECT_EQ(g_profile.bonusCounter, c.counter);
    EXPECT_EQ(mode->sceneTypes, c.scene);
    if (*c.sound) {
      EXPECT_GE(mode->CountSound(c.sound), 1);
    }
    if (c.result == 0 || c.piece == 'X') {
      EXPECT_EQ(mode->effects->Count(), effectsBefore);
    }
    if (c.result == 1) {
      // The score pop-up, and the piece jumping off unless it went to the
      // aquarium (the gold jumps off too).
      const bool toAquarium = c.piece == 'M' || c.piece == 'O' || c.piece == 'R';
      const int want = 1 + (toAquarium ? 0 : 1) + (c.gold != 0 ? 1 : 0);
      EXPECT_EQ(mode->effects->Count(), effectsBefore + want);
    }
    TearDown();
  }
}

TEST_F(Match3Clear, ANonPlayableCellClearsNothing) {
  SetBoard({"S"});
  mode->board[0].tile = 12;  // a decoration tile
  EXPECT_EQ(mode->ClearCell(0), 0);
  EXPECT_FALSE(mode->ClearPiece(5));
  EXPECT_EQ(mode->ClearCell(-1), 0);
  EXPECT_EQ(mode->ClearCell(kBoardCellCount), 0);
}

TEST_F(Match3Clear, StraightPathSlidesTheRunBehindItsStart) {
  SetBoard({"", "BBBSSSB"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  SetPath({At(3, 1), At(4, 1), At(5, 1)});
  mode->ClearPath();
  // The path cells and the run behind the start flow right; new pieces
  // come in at the far left.
  for (int col = 0; col <= 4; ++col) EXPECT_EQ(mode->board[At(col, 1)].flow & 0xF, FlowRight) << col;
  EXPECT_EQ(mode->board[At(5, 1)].flow, FlowPathEnd);
  EXPECT_TRUE(mode->board[At(0, 1)].flow & FlowSpawn);
  ASSERT_TRUE(RunFlow());
  EXPECT_EQ(Grid(2)[1], "VVVBBBB");
  ExpectSettled();
}

TEST_F(Match3Clear, BentPathIsFollowedCellByCell) {
  SetBoard({"", "_BSSB", "BBBSB", "BBBBB"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  SetPath({At(2, 1), At(3, 1), At(3, 2)});
  const PieceKind behind = mode->board[At(1, 1)].piece->GetKind();
  mode->ClearPath();
  EXPECT_EQ(mode->board[At(2, 1)].flow & 0xF, FlowRight);
  EXPECT_EQ(mode->board[At(3, 1)].flow & 0xF, FlowDown);
  ASSERT_TRUE(RunFlow());
  // The piece behind the start went along the bend to the path's end.
  EXPECT_EQ(mode->board[At(3, 2)].piece->GetKind(), behind);
  ExpectSettled();
}

TEST_F(Match3Clear, ChainsAndKeysHoldTheirPlace) {
  SetBoard({"", "SSSSK"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  mode->board[At(2, 1)].chain = 2;
  SetPath({At(0, 1), At(1, 1), At(2, 1), At(3, 1)});
  mode->ClearPath();
  EXPECT_EQ(mode->board[At(2, 1)].chain, 1);
  EXPECT_EQ(mode->board[At(2, 1)].flow, 0);
  EXPECT_TRUE(mode->board[At(3, 1)].flow & FlowSpawn);
  ASSERT_TRUE(RunFlow());
  EXPECT_EQ(Grid(2)[1], "VVSVK");
  ExpectSettled();
}

TEST_F(Match3Clear, BrokenShellsLetTheirPieceIntoAHole) {
  // A shell of level 2 in the top-left cell beside an empty cell: the freed
  // piece moves into the hole; there is no cell behind it to follow.
  SetBoard({"B_LL", "SSSL"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  mode->board[At(0, 0)].stones = 2;
  SetPath({At(0, 1), At(1, 1), At(2, 1)});
  mode->ClearPath();
  EXPECT_EQ(mode->board[At(0, 0)].stones, 0);
  EXPECT_TRUE(mode->board[At(0, 0)].flow & FlowRight);
  EXPECT_EQ(mode->sceneTypes, std::vector<int32_t>{AQUA_CHIP});
  ASSERT_TRUE(RunFlow());
  ASSERT_NE(mode->board[At(1, 0)].piece, nullptr);
  EXPECT_EQ(mode->board[At(1, 0)].piece->GetKind(), PieceKind::UrchinBlue);
  EXPECT_EQ(mode->board[At(0, 0)].piece, nullptr);
  EXPECT_EQ(Grid(2)[1], "VVVL");
}

TEST_F(Match3Clear, RefillAtTheRowEndsStaysOnTheBoard) {
  // A path run leftwards to column 0: the run behind its start ends at
  // column 15, never at the next row's column 0.
  SetBoard({"", "SSSBBBBBBBBBBBBB", "BBBBBBBBBBBBBBBB"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  SetPath({At(2, 1), At(1, 1), At(0, 1)});
  mode->ClearPath();
  EXPECT_TRUE(mode->board[At(15, 1)].flow & FlowSpawn);
  EXPECT_EQ(mode->board[At(0, 2)].flow, 0);
  ASSERT_TRUE(RunFlow());
  EXPECT_EQ(Grid(3)[1], "BBBBBBBBBBBBBVVV");
  EXPECT_EQ(Grid(3)[2], "BBBBBBBBBBBBBBBB");
  ExpectSettled();
}

TEST_F(Match3Clear, FlowInstantMovesOnlyTheBoardPointers) {
  SetBoard({"", "BBBSSSB"});
  SetBalls({{PieceKind::UrchinViolet, 100}});
  SetPath({At(3, 1), At(4, 1), At(5, 1)});
  mode->ClearPath();
  std::vector<std::pair<cGameObj*, vornVec2>> before;
  for (const BoardCell& c : mode->board)
    if (c.piece) before.push_back({c.piece, c.piece->GetPosition()});
  int passes = 0;
  while (mode->FlowInstant() && ++passes < 100) {
  }
  EXPECT_LT(passes, 100);
  EXPECT_EQ(Grid(2)[1], "VVVBBBB");
  for (auto& [p, pos] : before) {
    EXPECT_EQ(p->GetPosition().x, pos.x);
    EXPECT_EQ(p->GetPosition().y, pos.y);
    EXPECT_FALSE(p->IsMoving());
  }
}

}  // namespace
