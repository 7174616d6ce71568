/*
 * Builds the wipe's delay table and its ramp once from small formulas, and answers range-checked
 * lookups into the delay table. Delay gives one cell's delay, MakePattern packs 192 of them with
 * their maximum, and MakePatterns repeats that for the ten patterns.
 */
#include "game/match3/board_wipe.h"

namespace {

constexpr int kCols = 16;
constexpr int kRows = 12;
constexpr int kCells = kCols * kRows;

// Steps from the middle block of columns 7 and 8, rows 5 and 6, which gives 0. Corner cell (0, 0)
// gives 7 + 5 = 12, the largest value.
constexpr int32_t FromMiddle(int c, int r) {
  const int dc = c <= 7 ? 7 - c : c - 8;
  const int dr = r <= 5 ? 5 - r : r - 6;
  return dc + dr;
}

constexpr int32_t Delay(int pattern, int c, int r) {
  switch (pattern) {
    case 0: return r;
    case 1: return 11 - r;
    case 2: return c;
    case 3: return 15 - c;
    case 4: return FromMiddle(c, r);
    // 12 is the corner's distance, so the corners start at 0 and the middle comes last.
    case 5: return 12 - FromMiddle(c, r);
    case 6: return r + c;
    case 7: return (11 - r) + c;
    case 8: return r + (15 - c);
    default: return (11 - r) + (15 - c);
  }
}

constexpr BoardWipePattern MakePattern(int pattern) {
  BoardWipePattern p{};
  int32_t largest = 0;
  for (int i = 0; i < kCells; ++i) {
    const int32_t d = Delay(pattern, i % kCols, i / kCols);
    p[1 + i] = d;
    if (d > largest) largest = d;
  }
  // Slot 0 holds the maximum, so cell i sits at 1 + i and readers must add that 1.
  p[0] = largest;
  p[kBoardWipePatternLength - 1] = 0;
  return p;
}

constexpr std::array<BoardWipePattern, kBoardWipePatternCount> MakePatterns() {
  std::array<BoardWipePattern, kBoardWipePatternCount> all{};
  for (int k = 0; k < kBoardWipePatternCount; ++k) all[k] = MakePattern(k);
  return all;
}

constexpr std::array<int32_t, kBoardWipeRampLength> MakeRamp() {
  std::array<int32_t, kBoardWipeRampLength> ramp{};
  for (int k = 0; k < 16; ++k) ramp[k] = 16 * k;
  // 16 * 16 would be 256, one more than an alpha byte can hold.
  ramp[16] = 255;
  return ramp;
}

}  // namespace

const std::array<BoardWipePattern, kBoardWipePatternCount> BoardWipePatterns = MakePatterns();
const std::array<int32_t, kBoardWipeRampLength> BoardWipeRamp = MakeRamp();

int32_t BoardWipeDelay(int pattern, int cell) {
  if (pattern < 0 || pattern >= kBoardWipePatternCount || cell < 0 || cell >= kCells) return 0;
  return BoardWipePatterns[pattern][1 + cell];
}

int32_t BoardWipeLargest(int pattern) {
  if (pattern < 0 || pattern >= kBoardWipePatternCount) return 0;
  return BoardWipePatterns[pattern][0];
}
