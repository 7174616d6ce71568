// The map's achievements panel: the Top10 with the player's rows
// highlighted, the player's cups, and the four achievements with the medal
// won and the next goal. Rows are revealed one by one by circling sparks;
// the Details button hands over to the owned hiscore panel.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "game/panels/panel_anim.h"
#include "game/profile/user_profile.h"

class Button;
class cHiScore;
class vornBitmapFont;
class vornParticleSystem;
class vornSprite;

// One line of the Top10 as the panel shows it: places 1 to 9 of the table,
// then place 10 of the table when the player is among them, else the
// player's own line as number 10. Names are compared exactly.
struct Top10Line {
  int place;
  char name[kNameSize];
  int32_t score;
  bool player;  // drawn highlighted
};
void BuildTop10(Top10Line (&out)[10]);

class cAchieve : public vornBasic {
 public:
  static constexpr int kAnimals = 4;  // Dolphin, Seahorse, Seastar, Turtle
  enum Row { ROW_BRONZE, ROW_SILVER, ROW_GOLD, ROW_DOLPHIN, ROW_SEAHORSE, ROW_SEASTAR, ROW_TURTLE, ROW_COUNT };

  cAchieve();
  ~cAchieve() override;
  cAchieve(const cAchieve&) = delete;
  cAchieve& operator=(const cAchieve&) = delete;

  void SetLevels(int dolphin, int seahorse, int seastar, int turtle);
  void Open();
  bool Update(float dt);
  bool Render();
  bool IsClosed() const { return state == 11; }

  vornBitmapFont* font = nullptr;
  vornSprite* board = nullptr;
  Button* close = nullptr;
  Button* details = nullptr;
  cHiScore* hiscore = nullptr;
  vornSprite* medals[kAnimals * 4] = {};  // per animal: gray, bronze, silver, gold
  vornSprite* cups[3] = {};
  PanelAnim anim;
  // 0 idle, 1 opening, 2-8 revealing, 9 shown, 10 closing, 11 closed,
  // 100 hiscores shown
  int32_t state = 0;
  bool rows[ROW_COUNT] = {};
  vornSprite* sparkSprite = nullptr;
  vornParticleSystem* sparks = nullptr;
  float sparkTimer = 0.0f;
  float sparkX = 0.0f;
  float sparkY = 0.0f;
  int sound = 0;
  int32_t levels[kAnimals] = {};

 private:
  void Reveal(float dt);
  void RenderTop10(float sx);
};
