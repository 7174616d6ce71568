// The level result: the cup, the rows revealed one by one with sparks, the
// record notes and the achievements and Top10 place earned by the level.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "game/panels/panel_anim.h"

class Button;
class vornBitmapFont;
class vornParticleSystem;
class vornSprite;

class cLevelWin : public vornBasic {
 public:
  cLevelWin();
  ~cLevelWin() override;
  cLevelWin(const cLevelWin&) = delete;
  cLevelWin& operator=(const cLevelWin&) = delete;

  // levelIndex is the finished level (0..79); the rest comes from the
  // profile: times, scores, the cup. top10 is -1 for none.
  void SetResults(int levelIndex, bool timeRecord, bool scoreRecord, int top10, bool dolphin, bool seahorse,
                  bool seastar, bool turtle);
  void Open();
  bool Update(float dt);
  void Render();
  bool IsClosed() const { return state == 10; }

  enum Row { ROW_LEVEL, ROW_LEVEL_SCORE, ROW_TOTAL, ROW_FOURTH, ROW_TIME, ROW_BONUS, ROW_COUNT };

  vornBitmapFont* font = nullptr;
  vornSprite* board = nullptr;
  Button* close = nullptr;
  vornSprite* cups[3] = {};  // bronze, silver, gold
  PanelAnim anim;
  int32_t state = 0;  // 0 idle, 1 opening, 2-7 rows, 8 shown, 9 closing, 10 closed
  bool rows[ROW_COUNT] = {};
  vornSprite* sparkSprite = nullptr;
  vornParticleSystem* sparks = nullptr;
  float sparkTimer = 0.0f;
  float sparkX = 0.0f;
  float sparkY = 0.0f;
  int sound = 0;
  int32_t levelIndex = 0;
  int32_t levelNumber = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t timeBonus = 0;
  int32_t levelScore = 0;
  int32_t totalScore = 0;
  bool timeRecord = false;
  bool scoreRecord = false;
  bool dolphin = false, seahorse = false, seastar = false, turtle = false;
  int32_t top10 = -1;
  int32_t cup = 0;  // 0 none, 1 bronze, 2 silver, 3 gold

 private:
  void Reveal(float dt);
};

// The text of a one-integer format from the data ("%i" or "%d", with flags
// and width) filled with n; a text with any other conversion is shown as it
// stands, never used as a format.
void FormatOneInt(char* out, int size, const char* format, int n);
