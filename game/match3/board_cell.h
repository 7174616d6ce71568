// The match-3 board: 16 columns by 12 rows of 64-pixel cells, cell index
// row * 16 + column, and what lies on each cell.
#pragma once

#include <cstdint>

class cGameObj;

constexpr int kBoardColumns = 16;
constexpr int kBoardRows = 12;
constexpr int kBoardCellCount = kBoardColumns * kBoardRows;
constexpr int kCellSize = 64;
// The tile value of a playable cell (frame 46 of the tile animation).
constexpr int32_t kPlayableTile = 47;

// Neighbour offsets of the board walks.
constexpr int kCellUp = -kBoardColumns;
constexpr int kCellRight = 1;
constexpr int kCellDown = kBoardColumns;
constexpr int kCellLeft = -1;

struct BoardCell {
  int32_t tile = 0;    // frame + 1 of the tile animation; 0 none, kPlayableTile playable
  int32_t pearl = 0;   // 1: a hidden pearl under the gold
  int32_t gold = 0;    // 0 none, 1 gold, 2 gold under ice
  int32_t stones = 0;  // 1 -> 2 -> 0 shell, 3 -> 4 -> 5 -> 0 coins; above 5 never changes
  int32_t chain = 0;   // 0..3
  cGameObj* piece = nullptr;  // owned by the mode's piece manager
  float dx = 0.0f, dy = 0.0f;  // drawing offsets (board wipe)
  float alpha = 0.0f;
  float scale = 0.0f;
  int32_t flow = 0;  // refill bits
};

inline bool IsBoardCell(int cell) { return cell >= 0 && cell < kBoardCellCount; }

// The cell beside cell in the direction of offset (one of the four above), or
// -1 when that leaves the board: a row's ends are not neighbours of the next
// row's.
inline int CellNeighbour(int cell, int offset) {
  if (!IsBoardCell(cell)) return -1;
  const int column = cell % kBoardColumns;
  if (offset == kCellRight && column == kBoardColumns - 1) return -1;
  if (offset == kCellLeft && column == 0) return -1;
  if (offset != kCellRight && offset != kCellLeft && offset != kCellUp && offset != kCellDown) return -1;
  const int n = cell + offset;
  return IsBoardCell(n) ? n : -1;
}
