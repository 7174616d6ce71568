// The game-mode codes shared by the level list, the game screen and the
// modes themselves.
#pragma once

#include <cstdint>

enum GameMode : int32_t {
  GAME_MODE_NONE = 0,  // no mode named, or an unknown kind
  GAME_MATCH3 = 1,     // any other code plays the match-3 mode
  GAME_HOG = 3,
  GAME_MEMORY = 4,
};
