// The level list "level_list.txt": one LEVEL block per level, in play order,
// naming the level's game mode, its level file and its pearl on the map:
//   LEVEL <name> { GAME <MATH3|HOG|MEMORY> <file> OTHER a b c d PEARL <x> <depth> }
// Items stand in any order inside the block; other tokens are skipped.
#pragma once

#include <vector>

#include "game/modes/game_mode_code.h"

struct LevelEntry {
  char name[32] = {};  // cut to 31 characters
  int mode = GAME_MODE_NONE;  // GAME_MODE_NONE: no pearl on the map
  char file[64] = {};  // cut to 63 characters; ".lvl" is added by the game screen
  float other[4] = {};
  float pearlX = 0.0f;
  float pearlY = 0.0f;  // the pearl's depth in the scene
};

// Reads every block of the text into out (emptied first). A block, and the
// text, end where the text ends, even without a closing brace. Returns the
// number of entries.
int ParseLevelList(const char* text, int length, std::vector<LevelEntry>* out);
