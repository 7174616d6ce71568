// The board wipe tables against their formulas, and the ripple's wave step,
// pace and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/match3/board_wipe.h"
#include "game/match3/ripple.h"

namespace {

TEST(BoardWipe, PatternsFollowTheirFormulasAndLargestDelays) {
  auto middle = [](int c, int r) { return (c <= 7 ? 7 - c : c - 8) + (r <= 5 ? 5 - r : r - 6); };
  struct Case {
    std::function<int(int, int)> delay;
    int largest;
  };
  const Case cases[kBoardWipePatternCount] = {
      {[](int, int r) { return r; }, 11},
      {[](int, int r) { return 11 - r; }, 11},
      {[](int c, int) { return c; }, 15},
      {[](int c, int) { return 15 - c; }, 15},
      {middle, 12},
      {[&](int c, int r) { return 12 - middle(c, r); }, 12},
      {[](int c, int r) { return r + c; }, 26},
      {[](int c, int r) { return (11 - r) + c; }, 26},
      {[](int c, int r) { return r + (15 - c); }, 26},
      {[](int c, int r) { return (11 - r) + (15 - c); }, 26},
  };
  for (int k = 0; k < kBoardWipePatternCount; ++k) {
    SCOPED_TRACE(k);
    const BoardWipePattern& p = BoardWipePatterns[k];
    EXPECT_EQ(p[0], cases[k].largest);
    EXPECT_EQ(BoardWipeLargest(k), cases[k].largest);
    EXPECT_EQ(p[193], 0);
    EXPECT_EQ(*std::max_element(p.begin() + 1, p.begin() + 193), cases[k].largest);
    EXPECT_EQ(*std::min_element(p.begin() + 1, p.begin() + 193), 0);
    for (int cell = 0; cell < 192; ++cell) {
      ASSERT_EQ(p[1 + cell], cases[k].delay(cell % 16, cell / 16)) << "cell " << cell;
      ASSERT_EQ(BoardWipeDelay(k, cell), p[1 + cell]);
    }
  }
  // Spot checks in the table's own layout: pattern 4 starts at the middle.
  EXPECT_EQ(BoardWipeDelay(4, 5 * 16 + 7), 0);
  EXPECT_EQ(BoardWipeDelay(4, 6 * 16 + 8), 0);
  EXPECT_EQ(BoardWipeDelay(4, 0), 12);
  EXPECT_EQ(BoardWipeDelay(9, 0), 26);
}

TEST(BoardWipe, LookupsOutsideTheTablesGiveZero) {
  EXPECT_EQ(BoardWipeDelay(0, 192), 0);
  EXPECT_EQ(BoardWipeDelay(1, -1), 0);
  EXPECT_EQ(BoardWipeDelay(10, 5), 0);
  EXPECT_EQ(BoardWipeDelay(-1, 5), 0);
  EXPECT_EQ(BoardWipeLargest(10), 0);
  EXPECT_EQ(BoardWipeLargest(-1), 0);
}

TEST(BoardWipe, RampClimbsBySixteensToFull) {
  for (int k = 0; k < 16; ++k) EXPECT_EQ(BoardWipeRamp[k], 16 * k);
  EXPECT_EQ(BoardWipeRamp[16], 255);
}

constexpr int kMid = 5 * 16 + 5;

TEST(Ripple, APokeSpreadsToTheNeighboursOnTheWaveFormula) {
  cRipple ripple;
  ripple.Poke(kMid, 10.0f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid), -1.0f);
  EXPECT_FLOAT_EQ(ripple.GetOffset(kMid + 1), 0.0f);

  ripple.Update(0.03f);  // step 1: only the poked cell moves
  EXPECT_FLOAT_EQ(ripple.Height(kMid), 1.0f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid), -0.84f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid + 1), 0.0f);

  ripple.Update(0.03f);  // step 2: the neighbours feel the raised cell
  const float orthogonal = -4.0f / 25.0f / 7.0f;
  const float diagonal = -1.0f / 25.0f / 7.0f;
  EXPECT_NEAR(ripple.Height(kMid + 1), -orthogonal, 1e-6f);
  EXPECT_NEAR(ripple.Velocity(kMid + 1), orthogonal * 0.84f, 1e-6f);
  EXPECT_NEAR(ripple.Velocity(kMid - 16), orthogonal * 0.84f, 1e-6f);
  EXPECT_NEAR(ripple.Velocity(kMid + 17), diagonal * 0.84f, 1e-6f);
  EXPECT_NEAR(ripple.Velocity(kMid), (-0.84f + 1.0f / 7.0f) * 0.84f, 1e-6f);
  EXPECT_NEAR(ripple.Height(kMid), 1.0f + 0.84f - 1.0f / 7.0f, 1e-6f);
  // The offset is the velocity scaled by the last poke; the poked cell keeps none.
  EXPECT_NEAR(ripple.GetOffset(kMid + 1), orthogonal * 0.84f * 10.0f, 1e-5f);
  EXPECT_FLOAT_EQ(ripple.GetOffset(kMid), 0.0f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid + 3), 0.0f);  // two cells away: not yet

  // A later, weaker poke elsewhere rescales the whole board.
  ripple.Poke(0, 2.0f);
  EXPECT_NEAR(ripple.GetOffset(kMid + 1), orthogonal * 0.84f * 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(ripple.GetOffset(0), 0.0f);
}

TEST(Ripple, StepsAtMostOncePerUpdateAndPerThirtyMilliseconds) {
  cRipple ripple;
  ripple.Poke(kMid, 1.0f);
  ripple.Update(0.02f);
  EXPECT_FLOAT_EQ(ripple.Height(kMid), 0.0f);  // not yet 0.03 s
  ripple.Update(0.5f);                          // a long frame: still one step
  EXPECT_FLOAT_EQ(ripple.Height(kMid), 1.0f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid), -0.84f);
  ripple.Update(0.0f);  // the left-over time gives the next step
  EXPECT_NEAR(ripple.Velocity(kMid), (-0.84f + 1.0f / 7.0f) * 0.84f, 1e-6f);
}

TEST(Ripple, BorderCellsOnlyDecayAndTheWaveDiesOut) {
  cRipple ripple;
  ripple.Poke(0, 5.0f);  // a corner: never driven by its neighbours
  float expected = -1.0f;
  for (int i = 0; i < 5; ++i) {
    ripple.Update(0.03f);
    expected *= 0.84f;
    EXPECT_NEAR(ripple.Velocity(0), expected, 1e-6f);
  }
  ripple.Poke(kMid, 10.0f);
  for (int i = 0; i < 2000; ++i) ripple.Update(0.03f);
  float largest = 0.0f;
  for (int c = 0; c < 192; ++c) largest = std::max(largest, std::abs(ripple.GetOffset(c)));
  EXPECT_LT(largest, 1e-3f);
}

TEST(Ripple, CellsOutsideTheBoardAreIgnored) {
  cRipple ripple;
  ripple.Poke(kMid, 4.0f);
  ripple.Poke(192, 50.0f);
  ripple.Poke(-1, 50.0f);
  ripple.Poke(100000, 50.0f);
  EXPECT_FLOAT_EQ(ripple.Velocity(kMid), -1.0f);
  EXPECT_FLOAT_EQ(ripple.GetOffset(kMid), 0.0f);  // still the poked cell
  EXPECT_FLOAT_EQ(ripple.GetOffset(kMid + 1), 0.0f);
  ripple.Update(0.03f);
  ripple.Update(0.03f);
  EXPECT_NEAR(ripple.GetOffset(kMid + 1), -4.0f / 175.0f * 0.84f * 4.0f, 1e-5f);  // strength 4 kept
  EXPECT_FLOAT_EQ(ripple.GetOffset(192), 0.0f);
  EXPECT_FLOAT_EQ(ripple.GetOffset(-1), 0.0f);
  EXPECT_FLOAT_EQ(ripple.Height(192), 0.0f);
}

}  // namespace
