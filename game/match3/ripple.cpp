/*
 * Steps a damped wave over a 16 by 12 grid, the 192 cells of kCells, and turns cell velocities
 * into piece offsets.
 */
#include "game/match3/ripple.h"

namespace {
constexpr int kCols = 16;
constexpr int kRows = 12;
}  // namespace

void cRipple::Update(float dt) {
  m_clock += dt;
  if (m_clock >= kStepSeconds) {
    // The rest is carried over: a 0.1 s frame makes one step and leaves 0.07 s for later calls.
    m_clock -= kStepSeconds;
    Step();
  }
}

void cRipple::Step() {
  // Interior cells only: the border cells have no full neighbourhood.
  for (int r = 1; r < kRows - 1; ++r) {
    for (int c = 1; c < kCols - 1; ++c) {
      const int i = r * kCols + c;
      const float diagonal = m_height[i - kCols - 1] + m_height[i - kCols + 1] + m_height[i + kCols - 1] +
                             m_height[i + kCols + 1];
      const float orthogonal = m_height[i - kCols] + m_height[i + kCols] + m_height[i - 1] + m_height[i + 1];
      // The weights add up to 20 but are divided by 25, so even a level raised area is drawn back
      // towards 0. Heights change only after this loop, so the scan order does not matter.
      m_velocity[i] += (m_height[i] - (diagonal + 4.0f * orthogonal) / 25.0f) / 7.0f;
    }
  }
  for (int i = 0; i < kCells; ++i) {
    m_height[i] -= m_velocity[i];
    m_velocity[i] *= kDamping;
  }
}

void cRipple::Poke(int cell, float strength) {
  if (!Valid(cell)) return;
  m_velocity[cell] = -1.0f;
  m_pokedCell = cell;
  m_strength = strength;
}

float cRipple::GetOffset(int cell) const {
  if (!Valid(cell) || cell == m_pokedCell) return 0.0f;
  return m_velocity[cell] * m_strength;
}
