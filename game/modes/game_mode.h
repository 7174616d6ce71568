// The abstract game mode: what the game screen runs a level through. Every
// mode is a scene object of type 4105, owned by the game screen and only
// unlinked by the scene.
#pragma once

#include <cstdint>

#include "game/modes/game_mode_code.h"
#include "game/scene/aqua_obj.h"


enum GameResult : int32_t {
  GAME_RUNNING = 0,
  GAME_WON = 1,
  GAME_LOST = 2,
};

class cGame : public AquaObj {
 public:
  explicit cGame(GameMode mode) : AquaObj(AQUA_GAME_MODE), m_mode(mode) {}
  ~cGame() override = default;

  bool IsDead() override { return false; }
  bool IsOnTop() override { return false; }

  // The mode's game logic, called by the screen in every state after the banner.
  virtual void UpdateGame(float dt) = 0;
  // Makes the board or list visible and active.
  virtual void Show() = 0;
  // Hides and deactivates it (pause, windows, help, end of level).
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  virtual GameResult GetResult() = 0;
  // Loads "<name>.lvl", writes the time budget, scene and music names into the
  // profile and sets the time left from the budget unless a saved game is
  // being resumed. False when the level cannot be loaded.
  virtual bool LoadLevel(const char* name) = 0;
  // Called when the screen is hidden or destroyed.
  virtual void SaveState() = 0;
  virtual GameMode GetMode() { return m_mode; }

 protected:
  GameMode m_mode;
};
