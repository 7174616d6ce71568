// The hiscore panel the achievements panel opens: eight pages of ten levels
// with the player's best time and score and the best of all players with
// their holders. It opens again on the page it was closed on.
#pragma once

#include <cstdint>

#include "game/panels/panel_anim.h"
#include "game/profile/user_profile.h"

class Button;
class vornBitmapFont;
class vornSprite;

constexpr int kHiScorePages = 8;
constexpr int kHiScoreRows = 10;

class cHiScore : public PagedPanel {
 public:
  cHiScore();
  ~cHiScore() override;
  cHiScore(const cHiScore&) = delete;
  cHiScore& operator=(const cHiScore&) = delete;

  bool Update(float dt);
  bool Render();

  Button* pageButtons[kHiScorePages] = {};
};

// The cells of one level's row: its number, the player's best time and
// score ("--:--" and "--" when never won), the best time and best score of
// all players with their holders.
struct HiScoreLine {
  char number[8];
  char yourTime[16];
  char yourScore[16];
  char bestTime[24 + kNameSize];
  char bestScore[24 + kNameSize];
};
void BuildHiScoreLine(int level, HiScoreLine* out);

// Draws the text at the font's scale, or smaller when it would be wider than
// maxWidth (narrow cells and tabs); the font's scale is left as it was.
void DrawTextWithin(vornBitmapFont* font, float x, float y, int alignment, const char* text, float maxWidth);

// A best time from the records as "mm:ss" of its whole seconds; times out of
// range (or not numbers) are held to 0 .. 99:59:59 first.
void FormatRecordTime(char* out, int size, float seconds);
