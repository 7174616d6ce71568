/*
 * Small masks drawn as text are walked pixel by pixel, and the visited positions are compared with
 * paths traced by hand. Mask turns the rows into a walker placed on its start, and Walk steps it
 * and records where it stands. The walker carries its position and heading from call to call, so a
 * second Walk goes on where the first ended.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/particles/mask_walker.h"
#include "particles_fixture.h"

namespace {

// '.' background, '#' path, 'R' red, 'S' start.
vornMaskWalker Mask(const std::vector<std::string>& rows) {
  // Rows must exist and be equally long, since the width comes from the first one and the pixels
  // are packed without gaps. FindStart reads size and pixels, so it comes last.
  vornMaskWalker w;
  w.height = static_cast<int32_t>(rows.size());
  w.width = static_cast<int32_t>(rows[0].size());
  w.pixels = effect_test::MaskPixels(rows);
  w.FindStart();
  return w;
}

using Pos = std::pair<int, int>;

// The position before the first step is not recorded; a full lap therefore ends with the start
// pixel.
std::vector<Pos> Walk(vornMaskWalker& w, int steps) {
  std::vector<Pos> out;
  for (int i = 0; i < steps; ++i) {
    w.Step();
    out.push_back({w.x, w.y});
  }
  return out;
}

TEST(MaskWalker, FindsTheStartColumnByColumn) {
  vornMaskWalker w = Mask({"....", "...S", ".S..", "...."});
  // Of the two starts, a search row by row would meet (3, 1) first; column by column it is (1, 2).
  EXPECT_EQ(w.startX, 1);
  EXPECT_EQ(w.startY, 2);
  EXPECT_EQ(w.x, 1);
  EXPECT_EQ(w.y, 2);
}

TEST(MaskWalker, WalksALoopOneWayAndRepeatsIt) {
  vornMaskWalker w = Mask({
      "........",
      "..S###..",
      "..#...#.",
      "..#...#.",
      "..#####.",
      "........",
  });
  const int loop = 13;  // path pixels, the start included
  const std::vector<Pos> lap = Walk(w, loop);
  EXPECT_EQ(lap.front(), Pos(3, 1));
  EXPECT_EQ(lap.back(), Pos(2, 1));
  std::set<Pos> seen(lap.begin(), lap.end());
  // As many different positions as steps: no pixel is visited twice within a lap.
  EXPECT_EQ(seen.size(), static_cast<size_t>(loop));
  EXPECT_EQ(Walk(w, loop), lap);
}

TEST(MaskWalker, GoesStraightOverARedCrossing) {
  const std::vector<std::string> eight = {
      "...........",
      ".###...###.",
      ".#..#.#..#.",
      ".#...R...#.",
      ".#..#.#..#.",
      ".S##...###.",
      "...........",
  };
  vornMaskWalker w = Mask(eight);
  // The figure has 23 pixels, and the crossing at (5, 3) is passed twice, hence 24 steps. The
  // walker enters it from (4, 4) and leaves to (6, 2), later from (6, 4) to (4, 2).
  const std::vector<Pos> lap = Walk(w, 24);
  const std::vector<Pos> expected = {{2, 5}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 1}, {8, 1}, {9, 1},
                                     {9, 2}, {9, 3}, {9, 4}, {9, 5}, {8, 5}, {7, 5}, {6, 4}, {5, 3},
                                     {4, 2}, {3, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
  EXPECT_EQ(lap, expected);

  // Painted black, the crossing is an ordinary junction and the walker turns.
  std::vector<std::string> plain = eight;
  plain[3][5] = '#';
  vornMaskWalker b = Mask(plain);
  const std::vector<Pos> turn = Walk(b, 5);
  EXPECT_EQ(turn[3], Pos(5, 3));
  // With the red crossing the fifth step went on to (6, 2).
  EXPECT_EQ(turn[4], Pos(4, 2));
}

TEST(MaskWalker, DeadEndsAndLonePixelsStayPut) {
  vornMaskWalker lone = Mask({".....", "..S..", "....."});
  Walk(lone, 3);
  EXPECT_EQ(Pos(lone.x, lone.y), Pos(2, 1));
  vornMaskWalker line = Mask({"......", ".S##..", "......"});
  const std::vector<Pos> steps = Walk(line, 4);
  EXPECT_EQ(steps[0], Pos(2, 1));
  EXPECT_EQ(steps[1], Pos(3, 1));
  EXPECT_EQ(steps[3], Pos(3, 1));  // never turns back
}

TEST(MaskWalker, MasksWithoutStartOrTouchingTheEdgeReadNothingOutside) {
  // No start pixel: the walker sits at (0, 0) on a path that runs along the edge.
  vornMaskWalker w = Mask({"###", "#.#", "###"});
  EXPECT_EQ(Pos(w.x, w.y), Pos(0, 0));
  // Twenty steps are more than two laps of the 8 path pixels.
  for (Pos p : Walk(w, 20)) {
    EXPECT_GE(p.first, 0);
    EXPECT_GE(p.second, 0);
    EXPECT_LT(p.first, 3);
    EXPECT_LT(p.second, 3);
  }
  EXPECT_EQ(w.Pixel(-1, -1), 0u);
  EXPECT_EQ(w.Pixel(3, 0), 0u);
  // A red pixel at the edge looks two pixels ahead, outside the image.
  vornMaskWalker edge = Mask({"S#R"});
  Walk(edge, 4);
  EXPECT_EQ(Pos(edge.x, edge.y), Pos(2, 0));

  // A walker without any image must survive both calls and stay at (0, 0).
  vornMaskWalker none;
  none.FindStart();
  none.Step();
  EXPECT_EQ(Pos(none.x, none.y), Pos(0, 0));
}

}  // namespace
