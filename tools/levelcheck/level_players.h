// The checker's three players. Each looks at the mode and the scene after a
// frame and says what the mouse does before the next one, at a steady
// human-like pace: a match-3 player that drags the chains the mode's hint
// search offers and clicks clocks, bombs and storms, a hidden-object player
// that clicks each listed item, and a memory player that never forgets a
// card it has seen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cGame;
class cMatch3Snake;
class cHOG;
class AquaObj;
class OysterMiniObj;

// What the mouse does before the next frame.
struct MouseAction {
  bool move = false;
  float x = 0.0f, y = 0.0f;
  bool down = false;  // the left button goes down (after the move)
  bool up = false;    // the left button is let go (after the move)
};

// The pace, in seconds of play.
struct PlayerPace {
  float match3Think = 0.4f;  // before each move once the board is still
  float match3Cell = 0.08f;  // per cell dragged
  float hogItem = 1.5f;      // per item looked for
  float memoryClick = 0.4f;  // per card opened
};

class LevelPlayer {
 public:
  virtual ~LevelPlayer() = default;
  // Called after every frame of play with that frame's length.
  virtual MouseAction Step(float dt) = 0;
  // Moves made: chains dragged, specials, items or cards clicked.
  int moves = 0;
};

// The player for the mode (match-3, hidden-object or memory).
std::unique_ptr<LevelPlayer> MakePlayer(cGame* mode, const PlayerPace& pace);

// A point of the screen where a click reaches target: inside it and under no
// object that comes after it in scene and takes clicks too (hits tells,
// for any object, whether it takes a click at the point). False when no
// such point exists.
bool FindClickPoint(const std::vector<AquaObj*>& scene, const AquaObj* target,
                    bool (*hits)(const AquaObj*, float, float), float* x, float* y);
