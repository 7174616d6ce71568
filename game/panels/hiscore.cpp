/*
 * Lists ten levels a page from two global records: the player's own bests in g_profile and those
 * of all players in g_saveTable. Update handles Close and the page tabs; Render turns the chosen
 * page into level indexes and builds the text of its rows afresh on each draw, so a changed record
 * shows at once. Text that may outgrow its cell is shrunk to fit. Times, names and indexes are
 * bounded before they are used.
 */
#include "game/panels/hiscore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/button.h"
#include "game/profile/profile_files.h"

namespace {

constexpr float kPageX[kHiScorePages] = {-280, -200, -120, -40, 40, 120, 200, 280};
const char* const kPageLabels[kHiScorePages] = {"1-10", "11-20", "21-30", "31-40", "41-50", "51-60", "61-70", "71-80"};
constexpr float kMaxSeconds = 359999.0f;

const char* Text(const char* key) { return g_resMgr ? g_resMgr->GetText(key) : ""; }

int WholeSeconds(float seconds) {
  // Must come before the clamp: a NaN passes through std::clamp unchanged, and casting it to int
  // is undefined. Infinity gives 0 too, not the upper limit.
  if (!std::isfinite(seconds)) return 0;
  return static_cast<int>(std::clamp(seconds, 0.0f, kMaxSeconds));
}

// A name from a record, terminated whatever the record holds.
void CopyName(char (&out)[kNameSize], const char* name) {
  // Copies the whole field, so name must have kNameSize readable bytes; a name that fills them all
  // loses its last one.
  std::memcpy(out, name, kNameSize);
  out[kNameSize - 1] = '\0';
}

}  // namespace

void DrawTextWithin(vornBitmapFont* font, float x, float y, int alignment, const char* text, float maxWidth) {
  if (!font || !text) return;
  const float scale = font->scale;
  const float width = font->GetTextWidth(text, false);
  // Width grows with scale, so the ratio gives the fit: at scale 0.6 a text 92 wide in a room of
  // 46 is drawn at 0.3. A room of zero or less means no limit.
  if (width > maxWidth && maxWidth > 0.0f) font->scale = scale * maxWidth / width;
  font->DrawText(x, y, alignment, text);
  font->scale = scale;
}

void FormatRecordTime(char* out, int size, float seconds) {
  const int s = WholeSeconds(seconds);
  // Minutes are not carried into hours: 3725 seconds gives 62:05, and the cap of 359999 gives
  // 5999:59.
  std::snprintf(out, static_cast<size_t>(size), "%02d:%02d", s / 60, s % 60);
}

void BuildHiScoreLine(int level, HiScoreLine* out) {
  // A level out of range reads the nearest end instead of running past the record arrays. Index 0
  // is shown as 1.
  const int L = std::clamp(level, 0, kLevelCount - 1);
  std::snprintf(out->number, sizeof out->number, "%d.", L + 1);
  if (g_profile.bestTime[L] > 0.0f)  // never won: 0 (a NaN reads the same)
    FormatRecordTime(out->yourTime, sizeof out->yourTime, g_profile.bestTime[L]);
  else
    std::snprintf(out->yourTime, sizeof out->yourTime, "--:--");
  if (g_profile.bestScore[L] != 0)
    std::snprintf(out->yourScore, sizeof out->yourScore, "%d", g_profile.bestScore[L]);
  else
    std::snprintf(out->yourScore, sizeof out->yourScore, "--");
  char time[16], name[kNameSize];
  FormatRecordTime(time, sizeof time, g_saveTable.bestTime[L]);
  CopyName(name, g_saveTable.bestTimeName[L]);
  // Fits with room to spare: at most 7 characters of time, 3 of separator and the bounded name, in
  // 24 + kNameSize.
  std::snprintf(out->bestTime, sizeof out->bestTime, "%s - %s", time, name);
  CopyName(name, g_saveTable.bestScoreName[L]);
  std::snprintf(out->bestScore, sizeof out->bestScore, "%d - %s", g_saveTable.bestScore[L], name);
}

cHiScore::cHiScore() {
  font = g_resMgr ? g_resMgr->GetFont("sevilla_decor") : nullptr;
  board = CopyPanelBoard("guiResult");
  close = new Button;
  for (Button*& b : pageButtons) {
    b = new Button;
    b->SetKind(BUTTON_HSEL);
  }
}

cHiScore::~cHiScore() {
  for (Button* b : pageButtons) delete b;
  delete close;
  delete board;
}

bool cHiScore::Update(float dt) {
  close->Update(dt);
  for (Button* b : pageButtons) b->Update(dt);
  if (anim.StepLife(state, dt)) {
    if (close->WasClicked()) {
      state = 3;
    } else {
      // Close is asked first, so a click on it wins over a tab; among the tabs the lowest index
      // wins.
      for (int p = 0; p < kHiScorePages; ++p) {
        if (pageButtons[p]->WasClicked()) {
          page = p;
          break;
        }
      }
    }
  }
  return false;
}

bool cHiScore::Render() {
  const float sx = anim.scaleX, sy = anim.scaleY;
  if (sx <= 0.0f && sy <= 0.0f) {
    close->SetScale(0.0f);  // nothing drawn, nothing to hit
    for (Button* b : pageButtons) b->SetScale(0.0f);
    return false;
  }
  anim.DrawBoard(board);
  anim.PlaceButton(close, 0, 202);
  for (int p = 0; p < kHiScorePages; ++p) anim.PlaceButton(pageButtons[p], kPageX[p], 155);
  if (!font) return false;
  font->lineSpacing = 1.0f;
  font->SetColor(0xFFFFFFFFu);
  font->scale = 1.5f * sx;
  font->DrawText(anim.OffsetX(0), anim.OffsetY(-129), VORN_ALIGN_CENTER, Text("HiScores"));

  font->SetColor(0xFFFF0000u);
  font->scale = 1.0f * sx;
  for (int p = 0; p < kHiScorePages; ++p)
    DrawTextWithin(font, anim.OffsetX(kPageX[p]), anim.OffsetY(134), VORN_ALIGN_CENTER, kPageLabels[p], 72.0f * sx);

  font->SetColor(0xFFFFFF00u);
  font->scale = 0.55f * sx;
  const float head = anim.OffsetY(-84);
  font->DrawText(anim.OffsetX(-315), head, VORN_ALIGN_LEFT, Text("HiScores_Level"));
  font->DrawText(anim.OffsetX(-245), head, VORN_ALIGN_LEFT, Text("HiScores_YourTime"));
  font->DrawText(anim.OffsetX(-195), head, VORN_ALIGN_LEFT, Text("HiScores_YourScore"));
  font->DrawText(anim.OffsetX(-140), head, VORN_ALIGN_LEFT, Text("HiScores_BestTime"));
  font->DrawText(anim.OffsetX(90), head, VORN_ALIGN_LEFT, Text("HiScores_BestScore"));

  font->scale = 0.6f * sx;
  const int shown = std::clamp(static_cast<int>(page), 0, kHiScorePages - 1);
  HiScoreLine line;
  for (int i = 0; i < kHiScoreRows; ++i) {
    // Page 2, row 3 is level index 23, shown as number 24.
    BuildHiScoreLine(10 * shown + i, &line);
    // Rows are 20 apart, from -64 for the first to 116 for the tenth, just above the tab labels at
    // 134.
    const float y = anim.OffsetY(20.0f * i - 64.0f);
    const float x = anim.x;
    font->DrawText(x - 315.0f * sx, y, VORN_ALIGN_LEFT, line.number);
    // The player's two cells are 50 and 55 px wide.
    DrawTextWithin(font, x - 245.0f, y, VORN_ALIGN_LEFT, line.yourTime, 46.0f);
    DrawTextWithin(font, x - 195.0f, y, VORN_ALIGN_LEFT, line.yourScore, 51.0f);
    font->DrawText(x - 140.0f, y, VORN_ALIGN_LEFT, line.bestTime);
    font->DrawText(x + 90.0f, y, VORN_ALIGN_LEFT, line.bestScore);
  }
  return false;
}
