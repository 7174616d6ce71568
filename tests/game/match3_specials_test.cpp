// The pieces that act on the match-3 board (bombs, clocks, storms, the crab
// with keys and chests) and the tutorial bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gui/dialog.h"
#include "game/match3/ripple.h"
#include "game/scene/crab.h"
#include "match3_mode_fixture.h"

namespace {

// These tests set off single special pieces, by a click or by calling their handler, and check
// which cells empty, which pieces survive and what the flow flags ask for next. Covers and chains
// are set on the board cells after SetBoard, because the text rows hold only pieces. The tutorial
// tests instead depend on the rig's clock and on the bits in g_profile.puzzleHintsShown. Expected
// cells often follow from the index, row * 16 + column.
constexpr float kDt = 1.0f / 60.0f;

class Match3Specials : public Match3ModeTest {
 protected:
  void SetUp() override {
    Match3ModeTest::SetUp();
    // With all 17 bits set every bubble counts as shown. The tutorial tests clear the bits they
    // need afterwards.
    g_profile.puzzleHintsShown = 0x1FFFF;
  }
  // Runs a single frame with the button down, then resets the button without running a release
  // frame, so a later update does not see it held.
  void Click(int cell) {
    input.mouseX = X(cell);
    input.mouseY = Y(cell);
    input.pressed = input.held = true;
    mode->UpdateGame(kDt);
    input.pressed = input.held = false;
  }
  bool Streamed(const std::string& name) const {
    return std::find(rig.engine.streams.begin(), rig.engine.streams.end(), name) != rig.engine.streams.end();
  }
};

TEST_F(Match3Specials, ClockAddsFiftySecondsAndIsReplaced) {
  SetBoard({"", "BVc"});
  // Star is the only kind on offer, which makes the replacement piece predictable.
  SetBalls({{PieceKind::Star, 100}});
  g_profile.timeLeft = 1000.0f;
  // The board may already have effects, so the clock's two are counted from here.
  const int effects = mode->effects->Count();
  Click(At(2, 1));
  // Time is kept in milliseconds: 1000 + 50000.
  EXPECT_EQ(g_profile.timeLeft, 51000.0f);
  EXPECT_EQ(mode->CountSound("08.ogg"), 1);
  EXPECT_EQ(mode->effects->Count(), effects + 2);
  EXPECT_EQ(mode->KindAt(At(2, 1)), PieceKind::Star);
  EXPECT_EQ(mode->board[At(2, 1)].flow, FlowSpawn);
  EXPECT_EQ(mode->pieces->Count(), 3);
}

TEST_F(Match3Specials, ACoveredClockDoesNothing) {
  SetBoard({"", "BVc"});
  mode->board[At(2, 1)].stones = 3;
  g_profile.timeLeft = 1000.0f;
  Click(At(2, 1));
  EXPECT_EQ(g_profile.timeLeft, 1000.0f);
  EXPECT_EQ(mode->KindAt(At(2, 1)), PieceKind::Clock);
}

TEST_F(Match3Specials, BombsSetEachOtherOffButNotUnderStones) {
  // The click on (1,1) sets off (2,1), whose blast reaches (3,1). That third bomb is covered, so
  // the chain reaction ends there.
  SetBoard({"", "SbbbS", "PKPPP"});
  SetBalls({{PieceKind::Star, 100}});
  mode->board[At(3, 1)].stones = 1;
  Click(At(1, 1));
  EXPECT_EQ(mode->CountSound("09.ogg"), 2);
  EXPECT_EQ(mode->board[At(1, 1)].piece, nullptr);
  EXPECT_EQ(mode->board[At(2, 1)].piece, nullptr);
  EXPECT_EQ(mode->board[At(0, 1)].piece, nullptr);  // beside the first bomb
  EXPECT_EQ(mode->board[At(2, 2)].piece, nullptr);  // beside the second
  // The covered bomb only lost a cover level; the key is untouched.
  EXPECT_EQ(mode->KindAt(At(3, 1)), PieceKind::Bomb);
  // The number goes up as the cover wears: a hit turns 1 into 2, and a hit at 2 breaks it to 0, as
  // the shell test shows.
  EXPECT_EQ(mode->board[At(3, 1)].stones, 2);
  EXPECT_EQ(mode->KindAt(At(1, 2)), PieceKind::Key);
  // This piece lies behind the covered bomb and would be gone had that bomb gone off.
  EXPECT_NE(mode->board[At(4, 1)].piece, nullptr);
  EXPECT_TRUE(mode->board[At(0, 1)].flow & FlowSpawn);
  EXPECT_EQ(mode->ripple->Velocity(At(2, 1)), -1.0f);  // poked
}

TEST_F(Match3Specials, ABombBreaksAShellAndTheFreedPieceFlowsIntoAHole) {
  SetBoard({"", "bS_"});
  // At 2 the next hit breaks the cover. The star below survives, and with a hole at (2,1) it can
  // start moving right at once.
  mode->board[At(1, 1)].stones = 2;
  mode->ExplodeBomb(At(0, 1));
  const BoardCell& shell = mode->board[At(1, 1)];
  EXPECT_EQ(shell.stones, 0);
  EXPECT_EQ(mode->KindAt(At(1, 1)), PieceKind::Star);  // the shell took the hit
  EXPECT_TRUE(shell.flow & FlowRight);
  EXPECT_FALSE(shell.flow & FlowPending);
  EXPECT_EQ(mode->sceneTypes, std::vector<int32_t>{AQUA_CHIP});
  EXPECT_TRUE(mode->board[At(0, 1)].flow & FlowSpawn);
}

TEST_F(Match3Specials, ABombBesideTheCrabLosesTheLevelEvenUnderAChain) {
  SetBoard({"", "bA"});
  mode->board[At(1, 1)].chain = 1;
  mode->ExplodeBomb(At(0, 1));
  // The loss depends on the blast reaching the crab's cell, not on the crab being removed: the
  // chain absorbs the hit and the crab stays on the board.
  EXPECT_TRUE(mode->crabLost);
  EXPECT_EQ(mode->GetResult(), GAME_LOST);
  EXPECT_EQ(mode->KindAt(At(1, 1)), PieceKind::Crab);  // the chain took the hit
  EXPECT_EQ(mode->board[At(1, 1)].chain, 0);
}

TEST_F(Match3Specials, ABombOnAnEdgeColumnStaysInItsRow) {
  SetBoard({"", "SSSSSSSSSSSSSSSA", "b"});
  // The bomb is cell 32 and the crab cell 31, so a plain index - 1 would reach across the row end
  // and lose the level.
  mode->ExplodeBomb(At(0, 2));
  EXPECT_FALSE(mode->crabLost);
  EXPECT_EQ(mode->KindAt(At(15, 1)), PieceKind::Crab);
  // The piece above is gone, which proves that the blast did run.
  EXPECT_EQ(mode->board[At(0, 1)].piece, nullptr);
}

TEST_F(Match3Specials, StormStrikesDistinctPiecesAndNoMoreThanThereAre) {
  // Five eligible pieces, a key and the storm: the draws repeat cells and
  // hit the key, yet the storm ends after striking each piece once.
  SetBoard({"", "SSSSSKg"});
  SetBalls({{PieceKind::Star, 100}});
  // Cells 16 to 20 are the stars, 21 is the key and 22 the storm. Ten draws give five strikes; the
  // repeats of 16, 18 and 17, the key and the storm itself are passed over.
  input.randomInts = {16, 16, 17, 21, 18, 18, 22, 19, 17, 20};
  mode->ClickGroza(At(6, 1));
  for (int col = 0; col <= 4; ++col) {
    EXPECT_EQ(mode->board[At(col, 1)].piece, nullptr) << col;
    EXPECT_EQ(mode->board[At(col, 1)].flow, FlowSpawn) << col;
  }
  EXPECT_EQ(mode->KindAt(At(5, 1)), PieceKind::Key);
  EXPECT_EQ(mode->board[At(6, 1)].piece, nullptr);  // the storm piece itself
  // An empty queue shows that each refused draw was followed by another and that drawing stopped
  // after the fifth strike.
  EXPECT_TRUE(input.randomInts.empty());
  // Cell 20 is the last one struck, and -1 is the velocity a fresh poke leaves.
  EXPECT_EQ(mode->ripple->Velocity(20), -1.0f);
}

TEST_F(Match3Specials, CrabTakesAKeyBesideItOrOpensTheChestFromTheMiddleSide) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int32_t> scene;
    const char* voice;
  };
  // The crab opens a chest only when it stands between the chest and the middle of the board: at
  // column 10 with the chest at 11, or at column 1 with the chest at 0. The key at the row end is
  // cell 31 and the crab below it cell 32, adjacent by index only.
  const Case cases[] = {
      {"key left of the crab", {"", "_KA_", "__P"}, {AQUA_KEY}, "crab_voice_1.ogg"},
      {"key below the crab", {"", "_A", "_K"}, {AQUA_KEY}, "crab_voice_1.ogg"},
      {"key at the end of the row above", {"", "_______________K", "A"}, {}, ""},
      {"key two cells off", {"", "K_A"}, {}, ""},
      {"chest on the right half, right of the crab", {"", "__________AC"}, {AQUA_TREASURE}, "crab_voice_2.ogg"},
      {"chest on the right half, left of the crab", {"", "__________CA"}, {}, ""},
      {"chest on the left half, left of the crab", {"", "CA"}, {AQUA_TREASURE}, "crab_voice_2.ogg"},
      {"a key left keeps the chest shut", {"", "K________AC"}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetBoard(c.rows);
    // The crab's voice goes to the logging engine.
    for (const BoardCell& b : mode->board)
      if (auto* crab = dynamic_cast<cGO_Crab*>(b.piece)) BindEngine(*crab->GetCrab(), &rig.engine);
    // Streamed searches the whole log, so older entries must go before the crab acts.
    rig.engine.streams.clear();
    const int before = mode->pieces->Count();
    mode->UpdateCrab();
    EXPECT_EQ(mode->sceneTypes, c.scene);
    // Each object added to the scene stands for one key or chest taken off the board.
    EXPECT_EQ(mode->pieces->Count(), before - static_cast<int>(c.scene.size()));
    if (*c.voice) {
      EXPECT_TRUE(Streamed(c.voice));
      // The crab's cell holds; its playable neighbours get new pieces.
      int crab = -1;
      for (int i = 0; i < kBoardCellCount; ++i)
        if (mode->KindAt(i) == PieceKind::Crab && mode->board[i].piece) crab = i;
      ASSERT_GE(crab, 0);
      EXPECT_EQ(mode->board[crab].flow, 0);
      for (int off : {kCellUp, kCellRight, kCellDown, kCellLeft}) {
        const int n = CellNeighbour(crab, off);
        if (n >= 0 && mode->IsPlayable(n)) EXPECT_EQ(mode->board[n].flow, FlowSpawn) << n;
      }
    }
    TearDown();
  }
}

TEST_F(Match3Specials, TutorialShowsTheFirstBubbleDueOncePerProfile) {
  SetBoard({"", "BSSSB"});
  g_profile.puzzleHintsShown = 0;
  // The first bubble shows the best chain, so the search has to have run before the tutorial does.
  ASSERT_TRUE(mode->FindBestChain());
  rig.hs.clock.Advance(5001);
  mode->UpdateTutorial();
  EXPECT_EQ(g_profile.puzzleHintsShown, 0x1);
  EXPECT_TRUE(mode->hintArrowsShown);
  EXPECT_EQ(mode->hintChain.length, mode->bestChain.length);
  EXPECT_NE(mode->dialog->state, 0);
  EXPECT_EQ(mode->dialog->bubbleScale, 0.75f);
  EXPECT_EQ(mode->CountSound("2.ogg"), 1);
  // No second bubble while one is open, nor before the next period.
  mode->UpdateTutorial();
  EXPECT_EQ(g_profile.puzzleHintsShown, 0x1);
  // Closing the bubble is not enough; the next one also waits for another period, so the mask
  // stays at 0x1 until the clock moves on.
  mode->dialog->Hide();
  mode->UpdateTutorial();
  EXPECT_EQ(g_profile.puzzleHintsShown, 0x1);
  rig.hs.clock.Advance(5001);
  mode->UpdateTutorial();
  EXPECT_EQ(g_profile.puzzleHintsShown, 0x3);
}

TEST_F(Match3Specials, TutorialSearchesWildcardsFrom182Down) {
  struct Case {
    int cell;
    bool shown;
  };
  // The search covers cells 182 down to 1, so the case pairs test both ends: 190 and 0 lie
  // outside, 182 and 1 inside.
  for (const Case& c : {Case{190, false}, Case{182, true}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.cell);
    SetUp();
    SetBoard({});
    BoardCell& b = mode->board[c.cell];
    // The empty board has no playable cell here, so the tile is set by hand before the wildcard is
    // placed.
    b.tile = kPlayableTile;
    b.piece = mode->pieces->Create(static_cast<int32_t>(PieceKind::Universal));
    // Leaves 0x40 as the only bubble not yet shown, so no other can come first and take its turn.
    g_profile.puzzleHintsShown = 0x1FFFF & ~0x40;
    rig.hs.clock.Advance(5001);
    mode->UpdateTutorial();
    EXPECT_EQ((g_profile.puzzleHintsShown & 0x40) != 0, c.shown);
    if (c.shown) {
      EXPECT_EQ(mode->dialog->bubbleScale, 0.7f);
    }
    TearDown();
  }
}

}  // namespace
