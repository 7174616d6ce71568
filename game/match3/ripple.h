// A small water wave over the board's cells: a poke pushes one cell and the
// wave spreads to its neighbours and dies out, bobbing the pieces.
#pragma once

#include <array>
#include <cstdint>

class cRipple {
 public:
  static constexpr int kCells = 192;
  static constexpr float kStepSeconds = 0.03f;
  static constexpr float kDamping = 0.84f;

  cRipple() = default;

  // At most one wave step per call, one per 0.03 s.
  void Update(float dt);
  // Cells outside 0..191 are ignored. The last poke's strength scales the
  // whole board.
  void Poke(int cell, float strength);
  // The vertical offset of the cell's piece in pixels: 0 for the poked cell
  // and for cells outside the board.
  float GetOffset(int cell) const;

  float Height(int cell) const { return Valid(cell) ? m_height[cell] : 0.0f; }
  float Velocity(int cell) const { return Valid(cell) ? m_velocity[cell] : 0.0f; }

 private:
  static bool Valid(int cell) { return cell >= 0 && cell < kCells; }
  void Step();

  std::array<float, kCells> m_height{};
  std::array<float, kCells> m_velocity{};
  int32_t m_pokedCell = 0;
  float m_strength = 0.0f;
  float m_clock = 0.0f;
};
