// The snapshot of one board cell kept in the profile (20 bytes on disk).
#pragma once

#include <cstdint>

struct SavedCell {
  int32_t pearl = 0;
  int32_t gold = 0;
  int32_t stones = 0;
  int32_t chain = 0;
  int32_t kind = 0;  // PieceKind of the cell's piece; 0 when none or not playable
};
