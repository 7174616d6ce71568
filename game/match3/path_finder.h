// GWave: a breadth-first "wave" route finder on a small byte grid. The wave
// spreads from the start one ring per step over free cells until it touches
// the goal; the route is read back from the goal down the falling values.
#pragma once

#include <cstdint>
#include <memory>

// Cell marks. Any value below GWAVE_GOAL is a wave value (0 is the start).
constexpr uint8_t GWAVE_WALL = 255;
constexpr uint8_t GWAVE_FREE = 254;
constexpr uint8_t GWAVE_GOAL = 253;

// One unit step of a route.
struct GWaveStep {
  int32_t dx;
  int32_t dy;
};

class GWave {
 public:
  // Wave values must stay below the marks, so no route is longer than this.
  static constexpr int kMaxSteps = 252;

  // All cells start as walls; the caller marks the free ones. A grid serves
  // one search.
  GWave(int width, int height);
  virtual ~GWave();
  GWave(const GWave&) = delete;
  GWave& operator=(const GWave&) = delete;

  // Makes the outer ring of the grid walls.
  void SetBorder();
  // Spreads the wave by one ring; true when the goal was touched.
  bool Spread();
  // Writes up to maxSteps unit steps into route, each from the goal towards
  // the start, and returns their number: 0 when the goal cannot be reached
  // (or a point lies off the grid), -1 when it is farther than maxSteps.
  // The start and goal are written over whatever they held. route must hold
  // maxSteps steps (at most kMaxSteps are ever written).
  int FindPath(GWaveStep* route, int maxSteps, int goalX, int goalY, int startX, int startY);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The mark of cell (x, y); x and y must lie on the grid.
  uint8_t& Cell(int x, int y) { return m_cells[y * m_width + x]; }
  uint8_t* Cells() { return m_cells.get(); }

 private:
  // The neighbour of cell p in direction d (up, left, right, down), or -1 off
  // the grid: a cell on the edge has no neighbour beyond it.
  int Neighbour(int p, int d) const;

  uint8_t m_value = 0;  // wave value of the ring being spread
  int m_frontCount = 0;
  // Cell indices. A ring never holds more cells than the grid.
  std::unique_ptr<int[]> m_front;
  std::unique_ptr<int[]> m_nextFront;
  std::unique_ptr<uint8_t[]> m_cells;
  int m_width = 1;
  int m_height = 1;
};
