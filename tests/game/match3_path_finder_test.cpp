// The route finder on small grids drawn as text: '#' wall, '.' free,
// 'S' start, 'G' goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/match3/path_finder.h"

namespace {

struct Grid {
  std::vector<std::string> rows;
  int W() const { return static_cast<int>(rows[0].size()); }
  int H() const { return static_cast<int>(rows.size()); }
  char At(int x, int y) const { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
  bool Find(char c, int* x, int* y) const {
    for (int j = 0; j < H(); ++j)
      for (int i = 0; i < W(); ++i)
        if (At(i, j) == c) {
          *x = i, *y = j;
          return true;
        }
    return false;
  }
};

void Fill(GWave& w, const Grid& g) {
  for (int y = 0; y < g.H(); ++y)
    for (int x = 0; x < g.W(); ++x) w.Cell(x, y) = g.At(x, y) == '#' ? GWAVE_WALL : GWAVE_FREE;
}

// A corridor of n free cells between the goal (left) and the start.
Grid Corridor(int n) { return Grid{{"G" + std::string(static_cast<size_t>(n - 1), '.') + "S"}}; }

struct RouteCase {
  const char* name;
  Grid grid;
  int maxSteps;
  int expected;
  std::vector<GWaveStep> steps;  // checked when not empty
};

class PathFinderRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PathFinderRoutes, FindsTheShortestRouteFromGoalToStart) {
  const RouteCase& c = GetParam();
  int gx = 0, gy = 0, sx = 0, sy = 0;
  ASSERT_TRUE(c.grid.Find('G', &gx, &gy));
  ASSERT_TRUE(c.grid.Find('S', &sx, &sy));
  GWave wave(c.grid.W(), c.grid.H());
  Fill(wave, c.grid);
  std::vector<GWaveStep> route(GWave::kMaxSteps + 8, GWaveStep{99, 99});
  const int n = wave.FindPath(route.data(), c.maxSteps, gx, gy, sx, sy);
  ASSERT_EQ(n, c.expected);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_EQ(route[i].dx, c.steps[i].dx) << "step " << i;
    EXPECT_EQ(route[i].dy, c.steps[i].dy) << "step " << i;
  }
  if (n <= 0) return;
  // Walked from the goal, the route crosses free cells only and ends on the start.
  int x = gx, y = gy;
  for (int i = 0; i < n; ++i) {
    x += route[static_cast<size_t>(i)].dx;
    y += route[static_cast<size_t>(i)].dy;
    ASSERT_TRUE(x >= 0 && x < c.grid.W() && y >= 0 && y < c.grid.H()) << "step " << i << " leaves the grid";
    if (i + 1 < n) {
      EXPECT_EQ(c.grid.At(x, y), '.') << "step " << i;
    }
  }
  EXPECT_EQ(x, sx);
  EXPECT_EQ(y, sy);
  EXPECT_EQ(route[static_cast<size_t>(n)].dx, 99) << "wrote past the route";
}

INSTANTIATE_TEST_SUITE_P(
    Grids, PathFinderRoutes,
    ::testing::Values(
        RouteCase{"Adjacent", Grid{{"GS"}}, 250, 1, {{1, 0}}},
        RouteCase{"WalledInGoal", Grid{{"S....", ".###.", ".#G#.", ".###.", "....."}}, 250, 0, {}},
        RouteCase{"Unreachable", Grid{{"S#G"}}, 250, 0, {}},
        RouteCase{"Corridor250", Corridor(250), 250, 250, {}},
        RouteCase{"Corridor251", Corridor(251), 250, -1, {}},
        RouteCase{"NoStepsAllowed", Grid{{"GS"}}, 0, -1, {}},
        // 255 would wrap the 8-bit wave into the marks: held at 252.
        RouteCase{"Corridor252Max255", Corridor(252), 255, 252, {}},
        RouteCase{"Corridor253Max255", Corridor(253), 255, -1, {}},
        // Equal routes: up, then left, then right, then down wins at every cell.
        RouteCase{"TieGoalTopLeft", Grid{{"G..", "...", "..S"}}, 250, 4, {{1, 0}, {1, 0}, {0, 1}, {0, 1}}},
        RouteCase{"TieGoalBottomRight", Grid{{"S..", "...", "..G"}}, 250, 4, {{0, -1}, {0, -1}, {-1, 0}, {-1, 0}}},
        RouteCase{"AroundAWall", Grid{{"G#S", ".#.", "..."}}, 250, 6, {{0, 1}, {0, 1}, {1, 0}, {1, 0}, {0, -1}, {0, -1}}}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

TEST(PathFinder, SpreadsOneRingPerCallAndMarksReachedCells) {
  GWave wave(4, 1);
  for (int x = 0; x < 4; ++x) wave.Cell(x, 0) = GWAVE_FREE;
  GWaveStep route[4];
  ASSERT_EQ(wave.FindPath(route, 10, 3, 0, 0, 0), 3);
  EXPECT_EQ(wave.Cell(0, 0), 0);
  EXPECT_EQ(wave.Cell(1, 0), 1);
  EXPECT_EQ(wave.Cell(2, 0), 2);
  EXPECT_EQ(wave.Cell(3, 0), GWAVE_GOAL);
}

// The board's case: start and goal on the outer ring, written over its walls.
// The neighbours beyond the grid's edge must never be read (run under ASan).
TEST(PathFinder, BorderStartAndGoalRouteThroughTheInsideOnly) {
  struct Case {
    int gx, gy, sx, sy, expected;
  } cases[] = {
      {5, 0, 5, 11, 11},    // row 0 to row 11, straight through the inside
      {0, 5, 15, 5, 15},    // column 0 to column 15
      {0, 0, 15, 11, 0},    // corner cells: only border cells beside them
      {15, 11, 0, 0, 0},
      {3, 0, 4, 0, 1},      // neighbours on the border: one step
      {3, 0, 5, 0, 4},      // along row 0: round through the inside, never over the border
  };
  for (const Case& c : cases) {
    GWave wave(16, 12);
    std::fill(wave.Cells(), wave.Cells() + 16 * 12, GWAVE_FREE);
    wave.SetBorder();
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(wave.Cell(x, 0), GWAVE_WALL);
      EXPECT_EQ(wave.Cell(x, 11), GWAVE_WALL);
    }
    for (int y = 0; y < 12; ++y) {
      EXPECT_EQ(wave.Cell(0, y), GWAVE_WALL);
      EXPECT_EQ(wave.Cell(15, y), GWAVE_WALL);
    }
    EXPECT_EQ(wave.Cell(1, 1), GWAVE_FREE);
    GWaveStep route[GWave::kMaxSteps];
    const int n = wave.FindPath(route, 250, c.gx, c.gy, c.sx, c.sy);
    ASSERT_EQ(n, c.expected) << c.gx << "," << c.gy << " -> " << c.sx << "," << c.sy;
    int x = c.gx, y = c.gy;
    for (int i = 0; i < n; ++i) {
      x += route[i].dx, y += route[i].dy;
      if (i + 1 < n) {
        EXPECT_TRUE(x > 0 && x < 15 && y > 0 && y < 11) << "step " << i << " on the border";
      }
    }
    if (n > 0) {
      EXPECT_EQ(x * 100 + y, c.sx * 100 + c.sy);
    }
  }
}

TEST(PathFinder, PointsOffTheGridFindNothing) {
  GWave wave(3, 3);
  std::fill(wave.Cells(), wave.Cells() + 9, GWAVE_FREE);
  GWaveStep route[8];
  EXPECT_EQ(wave.FindPath(route, 8, -1, 0, 2, 2), 0);
  EXPECT_EQ(wave.FindPath(route, 8, 0, 0, 3, 0), 0);
  EXPECT_EQ(wave.FindPath(route, 8, 0, 3, 2, 2), 0);
  // The start written over the goal: the wave never finds it.
  EXPECT_EQ(wave.FindPath(route, 8, 1, 1, 1, 1), 0);
}

}  // namespace
