// The match-3 level file: "LEVEL <n> { entries }" blocks read into one plain
// description. Values follow their keywords without "=":
//   MUSIC <file>  AQUARIUM <scene>  POSITIONS <x> <y>  TIME <seconds>
//   BALL { kind quota ... }  CELL { x y tile gold ball stones chain pearl ... }
// Tokens outside the blocks, and unknown tokens inside them, are skipped.
// The file is outside data: a bad count, index, value or name refuses the
// whole level (with a line on standard error) and never reaches the board.
#pragma once

#include <cstdint>

#include "game/match3/board_cell.h"

constexpr int kMaxBallEntries = 64;
constexpr int kLevelNameSize = 64;  // 63 characters and the NUL
// Board origins (the centre of cell 0) beyond this are refused.
constexpr float kMaxLevelOrigin = 100000.0f;
// TIME in seconds that still fits milliseconds in 32 bits.
constexpr int32_t kMaxLevelSeconds = 2147483;

// The kinds that may be drawn for new pieces and the most of each that may
// stand on the board when one is drawn.
struct BallList {
  int32_t count = 0;
  int32_t kinds[kMaxBallEntries] = {};   // PieceKind codes
  int32_t quotas[kMaxBallEntries] = {};
};

// The covers a CELL tuple gives a cell.
struct LevelCell {
  int32_t tile = 0;
  int32_t gold = 0;
  int32_t stones = 0;
  int32_t chain = 0;
  int32_t pearl = 0;
};

// A piece a CELL tuple asks for, in file order. Box, Crab, Key and Sunduk
// entries are placed as listed; any other listed kind asks for a random
// piece.
struct LevelPiece {
  int32_t cell = 0;
  int32_t kind = 0;  // the listed kind (the BALL entry's)
  bool random = false;
  float x = 0.0f, y = 0.0f;  // the cell's centre under the origin of the time
};

struct LevelDescription {
  bool hasMusic = false;
  char music[kLevelNameSize] = {};
  bool hasScene = false;
  char scene[kLevelNameSize] = {};
  bool hasOrigin = false;
  float originX = 0.0f, originY = 0.0f;
  bool hasTime = false;
  int32_t timeBudgetMs = 0;
  bool hasBall = false;
  BallList balls;  // the last BALL entry's list
  LevelCell cells[kBoardCellCount];  // cells no tuple names stay empty
  int32_t pieceCount = 0;
  // A cell named again drops its earlier piece, so one per cell at most.
  LevelPiece pieces[kBoardCellCount];
};

// The centre of a cell under an origin (the drawing position of its piece).
float CellCentreX(float originX, int cell);
float CellCentreY(float originY, int cell);

// Reads the level text (length bytes; a NUL ends it early) into level. On
// entry level's origin and BALL list are the board's current ones: a level
// without POSITIONS or BALL keeps them. Everything else is reset. False, with
// the reason on standard error naming sourceName, when the text breaks the
// grammar or a value is out of range; level is then unspecified.
bool ParseLevel(const char* sourceName, const char* text, int length, LevelDescription* level);
