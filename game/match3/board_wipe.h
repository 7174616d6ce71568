// The board wipe brings the board in or takes it out cell by cell; each
// pattern gives every cell a delay in steps, and the ramp turns the steps
// since a cell started into its alpha, drop and scale.
#pragma once

#include <array>
#include <cstdint>

constexpr int kBoardWipePatternCount = 10;
// The largest delay, the 192 cell delays in cell order, then 0.
constexpr int kBoardWipePatternLength = 194;
constexpr int kBoardWipeRampLength = 17;

using BoardWipePattern = std::array<int32_t, kBoardWipePatternLength>;

extern const std::array<BoardWipePattern, kBoardWipePatternCount> BoardWipePatterns;
// 0, 16, ..., 240, then 255.
extern const std::array<int32_t, kBoardWipeRampLength> BoardWipeRamp;

// The delay of a cell in a pattern; 0 for an index outside the board or the
// table.
int32_t BoardWipeDelay(int pattern, int cell);
// The largest delay of a pattern; 0 for an index outside the table.
int32_t BoardWipeLargest(int pattern);
