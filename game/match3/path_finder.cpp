#include "game/match3/path_finder.h"

#include <algorithm>
#include <cstring>

namespace {

// Up, left, right, down: the order of the spread and of the read-back.
constexpr GWaveStep kSteps[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

}  // namespace

GWave::GWave(int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {
  const int n = m_width * m_height;
  m_front = std::make_unique<int[]>(static_cast<size_t>(n));
  m_nextFront = std::make_unique<int[]>(static_cast<size_t>(n));
  m_cells = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
  std::memset(m_cells.get(), GWAVE_WALL, static_cast<size_t>(n));
}

GWave::~GWave() = default;

void GWave::SetBorder() {
  for (int x = 0; x < m_width; ++x) {
    Cell(x, 0) = GWAVE_WALL;
    Cell(x, m_height - 1) = GWAVE_WALL;
  }
  for (int y = 1; y < m_height - 1; ++y) {
    Cell(0, y) = GWAVE_WALL;
    Cell(m_width - 1, y) = GWAVE_WALL;
  }
}

int GWave::Neighbour(int p, int d) const {
  const int x = p % m_width + kSteps[d].dx;
  const int y = p / m_width + kSteps[d].dy;
  if (x < 0 || x >= m_width || y < 0 || y >= m_height) return -1;
  return y * m_width + x;
}

bool GWave::Spread() {
  int next = 0;
  for (int i = 0; i < m_frontCount; ++i) {
    for (int d = 0; d < 4; ++d) {
      const int q = Neighbour(m_front[i], d);
      if (q < 0) continue;
      if (m_cells[q] == GWAVE_GOAL) return true;
      if (m_cells[q] == GWAVE_FREE) {
        m_cells[q] = m_value;
        m_nextFront[next++] = q;  // each cell enters a ring once: next < width * height
      }
    }
  }
  std::swap(m_front, m_nextFront);
  m_frontCount = next;
  return false;
}

int GWave::FindPath(GWaveStep* route, int maxSteps, int goalX, int goalY, int startX, int startY) {
  if (goalX < 0 || goalX >= m_width || goalY < 0 || goalY >= m_height) return 0;
  if (startX < 0 || startX >= m_width || startY < 0 || startY >= m_height) return 0;
  if (maxSteps < 1) return -1;
  // An 8-bit wave value beyond 252 would read as a mark.
  maxSteps = std::min(maxSteps, kMaxSteps);

  const int goal = goalY * m_width + goalX;
  const int start = startY * m_width + startX;
  m_cells[goal] = GWAVE_GOAL;
  m_cells[start] = 0;
  m_front[0] = start;
  m_frontCount = 1;
  m_value = 1;
  for (;;) {
    if (Spread()) break;
    if (m_frontCount == 0) return 0;
    if (m_value >= maxSteps) return -1;
    ++m_value;
  }

  // Down the falling values: the first of equal neighbours in step order wins.
  int p = goal;
  for (int s = 0; s < m_value; ++s) {
    int best = -1;
    uint8_t bestMark = m_cells[p];
    for (int d = 0; d < 4; ++d) {
      const int q = Neighbour(p, d);
      if (q < 0 || m_cells[q] == GWAVE_WALL) continue;
      if (m_cells[q] < bestMark) {
        bestMark = m_cells[q];
        best = d;
      }
    }
    if (best < 0) return 0;  // the grid was changed under the wave
    route[s] = kSteps[best];
    p = Neighbour(p, best);
  }
  return m_value;
}
