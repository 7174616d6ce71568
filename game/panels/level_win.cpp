/*
 * Shows the outcome of a finished level and reveals its figures step by step. SetResults must run
 * while g_profile still holds that level's times and score, as it copies and derives the figures
 * from there. Open starts the state machine that Update drives: opening, reveal, shown, closing.
 * Reveal only sets row flags and moves the sparks; Render draws what the flags allow. Whether the
 * level is timeless and who holds the records is read from the globals at each draw, so a change
 * there shows in the open panel.
 */
#include "game/panels/level_win.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/alpha_color.h"
#include "game/gui/button.h"
#include "game/gui/text_fit.h"
#include "game/gui/text_format.h"
#include "game/profile/profile_files.h"

namespace {

const char* Text(const char* key) { return g_resMgr ? g_resMgr->GetText(key) : ""; }

// The spark centre of each reveal state's row, as an offset from the panel.
constexpr float kSparkRowY[] = {-122.0f, -75.0f, -28.0f, 17.0f, 58.0f};

bool OneIntFormat(const char* f) {
  std::string letters;
  // Exactly one conversion passes. A text with none fails as well, and is then copied instead of
  // formatted.
  return FormatConversions(f, &letters) && (letters == "d" || letters == "i");
}

}  // namespace

void FormatOneInt(char* out, int size, const char* format, int n) {
  if (size <= 0) return;
  if (!format) format = "";
  if (OneIntFormat(format)) {
    std::snprintf(out, static_cast<size_t>(size), format, n);  // checked above: one integer conversion
  } else {
    std::snprintf(out, static_cast<size_t>(size), "%s", format);
  }
}

cLevelWin::cLevelWin() {
  font = g_resMgr ? g_resMgr->GetFont("sevilla_decor") : nullptr;
  board = CopyPanelBoard("guiResult");
  close = new Button;
  cups[0] = CopyGameSprite("CupBronze");
  cups[1] = CopyGameSprite("CupSilver");
  cups[2] = CopyGameSprite("CupGold");
  sparkSprite = new vornSprite("particles.png", 32.0f, 64.0f, 32.0f, 32.0f);
  sparkSprite->quad.blend = 0;
  sparks = new vornParticleSystem("statistic.psi", sparkSprite);
  sound = m_engine->LoadSample("statistic.wav");
}

cLevelWin::~cLevelWin() {
  // The particle system was built on sparkSprite, so it goes before the sprite.
  delete sparks;
  delete sparkSprite;
  for (vornSprite* c : cups) delete c;
  delete close;
  delete board;
  if (sound) m_engine->FreeSample(sound);
}

void cLevelWin::SetResults(int index, bool timeRec, bool scoreRec, int top10Place, bool dolphinIn, bool seahorseIn,
                           bool seastarIn, bool turtleIn) {
  timeRecord = timeRec;
  scoreRecord = scoreRec;
  top10 = top10Place;
  dolphin = dolphinIn;
  seahorse = seahorseIn;
  seastar = seastarIn;
  turtle = turtleIn;
  // The finished level comes from the caller: the profile's current level has
  // already moved on (and stops at the last one).
  levelIndex = index < 0 ? 0 : (index >= kLevelCount ? kLevelCount - 1 : index);
  levelNumber = levelIndex + 1;
  const UserProfile& p = g_profile;
  // Times are in milliseconds. With a budget of 180000 and 60500 left, 119.5 seconds were used,
  // shown as 01:59; the 60 whole seconds left earn a bonus of 600. More time left than the budget
  // counts as 0 used.
  int32_t used = TruncToInt((static_cast<double>(p.timeBudget) - p.timeLeft) / 1000.0);
  if (used < 0) used = 0;
  minutes = used / 60;
  seconds = used % 60;
  const int32_t secondsLeft = TruncToInt(p.timeLeft / 1000.0);
  timeBonus = secondsLeft > 0 ? 10 * secondsLeft : 0;
  // A level score of -1 marks no result: no cup, and 0 is shown.
  if (p.levelScore == -1) {
    cup = 0;
    levelScore = 0;
  } else {
    levelScore = p.levelScore;
    if (p.timeless) {
      cup = 1;
    } else {
      // A level without a time budget earns no cup rather than a ratio of
      // infinity.
      const double ratio = p.timeBudget > 0 ? p.timeLeft / static_cast<double>(p.timeBudget) : 0.0;
      // The limits are strict: 135001 of 180000 left is gold, but 135000 is exactly 0.75 and gets
      // silver. A quarter or less gets nothing.
      cup = ratio > 0.75 ? 3 : ratio > 0.5 ? 2 : ratio > 0.25 ? 1 : 0;
    }
  }
  totalScore = p.totalScore;
}

void cLevelWin::Open() {
  state = 1;
  anim.Restart();
  // Without this a second opening would show the rows of the last one at once.
  for (bool& r : rows) r = false;
}

void cLevelWin::Reveal(float dt) {
  // The time row has no spark sweep of its own: it appears in the first step of state 6, and the
  // same call goes on to the sweep of state 7.
  if (state == 6) {
    rows[ROW_TIME] = true;
    state = 7;
  }
  if (state < 2 || state > 7) return;
  // The timer is also the angle of the sway, 30 either side of sparkX. It passes 5 after about a
  // quarter of a second, which ends the sweep.
  sparkTimer += 20.0f * dt;
  sparks->MoveTo(sparkX + 30.0f * std::sin(sparkTimer), sparkY, false);
  if (sparkTimer <= 5.0f) return;
  sparkTimer = 0.0f;
  switch (state) {
    case 2: rows[ROW_LEVEL] = true; break;
    case 3: rows[ROW_LEVEL_SCORE] = true; break;
    case 4: rows[ROW_TOTAL] = true; break;
    case 5: rows[ROW_FOURTH] = true; break;
    case 7:
      rows[ROW_BONUS] = true;
      sparks->Stop(false);
      state = 8;
      return;
    default: return;
  }
  sparkX = anim.x + 80.0f;
  // state is still that of the row just revealed, so state 2 moves the sparks to entry 1 (-75) and
  // state 5 to the last entry, 4 (58). State 7 has returned above, or it would read past the
  // table.
  sparkY = anim.y + kSparkRowY[state - 1];
  ++state;
}

bool cLevelWin::Update(float dt) {
  sparks->Update(dt);
  close->Update(dt);
  switch (state) {
    case 1:
      if (anim.StepOpen(dt)) {
        sparkX = anim.x + 80.0f;
        sparkY = anim.y + kSparkRowY[0];
        sparks->StartAt(sparkX, sparkY);
        sparkTimer = 0.0f;
        if (sound) m_engine->PlaySample(sound, false);
        state = 2;
      }
      break;
    case 8:
      if (close->WasClicked()) state = 9;
      break;
    case 9:
      if (anim.StepClose(dt)) state = 10;
      break;
    default: Reveal(dt); break;
  }
  return false;
}

void cLevelWin::Render() {
  if (anim.scaleX <= 0.0f && anim.scaleY <= 0.0f) {
    close->SetScale(0.0f);  // nothing drawn, nothing to hit
    return;
  }
  const float sx = anim.scaleX, sy = anim.scaleY;
  anim.DrawBoard(board);
  if (!font) return;
  font->SetColor(0xFFFFFFFFu);
  font->scale = 0.8f * sx;
  font->lineSpacing = 1.0f;
  // Room inside the board: texts that do not fit are cut at a glyph.
  const float inner = (board->texW * 0.5f - 30.0f) * sx;
  // inner is half the board less a margin of 30: on a board 800 wide it is 370 at full scale,
  // leaving 190 for a value that starts at 180.
  auto fit = [&](const char* t, float room) { return FitText(font, t, room, 1); };
  if (cup >= 1 && cup <= 3) {
    cups[cup - 1]->DrawTransformed(anim.OffsetX(-320), anim.OffsetY(-140), 0.0f, sx, sy);
    static const char* kCupKeys[] = {"BronzeCup", "SilverCup", "GoldCup"};
    font->DrawText(anim.OffsetX(-230), anim.OffsetY(0), VORN_ALIGN_CENTER,
                   fit(Text(kCupKeys[cup - 1]), 180.0f * sx).c_str());
  }
  const bool timed = !g_profile.timeless;
  auto row = [&](const char* key, float b, const char* value) {
    font->DrawText(anim.OffsetX(160), anim.OffsetY(b), VORN_ALIGN_RIGHT, fit(Text(key), 300.0f * sx).c_str());
    font->DrawText(anim.OffsetX(180), anim.OffsetY(b), VORN_ALIGN_LEFT, fit(value, inner - 180.0f * sx).c_str());
  };
  char value[32];
  if (rows[ROW_LEVEL]) {
    std::snprintf(value, sizeof value, "%i", levelNumber);
    row("LevelNr", -110, value);
  }
  if (rows[ROW_LEVEL_SCORE]) {
    std::snprintf(value, sizeof value, "%i", levelScore);
    row("LevelScore", -85, value);
  }
  if (rows[ROW_TOTAL]) {
    std::snprintf(value, sizeof value, "%i", totalScore);
    row("TotalScore", -60, value);
  }
  if (timed && rows[ROW_TIME]) {
    std::snprintf(value, sizeof value, "%02i:%02i", minutes, seconds);
    row("LevelTime2", -35, value);
  }
  if (timed && rows[ROW_BONUS]) {
    std::snprintf(value, sizeof value, "%i", timeBonus);
    row("TimeBonus", -10, value);
  }
  if (timed) {
    // Names from the save table are bounded here too: a name that fills its
    // field without a terminator is cut, never read past.
    auto note = [&](bool record, const char* recordKey, const char* otherKey, const char* holder, float b) {
      if (record) {
        font->SetColor(0xFFFF0000u);
        font->DrawText(anim.OffsetX(0), anim.OffsetY(b), VORN_ALIGN_CENTER, fit(Text(recordKey), 2 * inner).c_str());
      } else {
        font->SetColor(0xFF00FF00u);
        char line[1024 + kNameSize + 4];
        std::snprintf(line, sizeof line, "%s %.*s.", Text(otherKey), static_cast<int>(strnlen(holder, kNameSize - 1)),
                      holder);
        font->DrawText(anim.OffsetX(0), anim.OffsetY(b), VORN_ALIGN_CENTER, fit(line, 2 * inner).c_str());
      }
    };
    note(timeRecord, "TimeRecord", "NoTimeRecord", g_saveTable.bestTimeName[levelIndex], 65);
    note(scoreRecord, "ScoreRecord", "NoScoreRecord", g_saveTable.bestScoreName[levelIndex], 90);
  }
  font->SetColor(0xFFFF0000u);
  // The first free line: y is 25 * k - 110, so 9 gives 115, below the record notes at 65 and 90. A
  // timeless level has no such notes, and 7 starts at 65 in their place.
  int k = timed ? 9 : 7;
  const struct {
    bool set;
    const char* key;
  } notes[] = {{dolphin, "AchieveDolphin"}, {seahorse, "AchieveSeahorse"}, {seastar, "AchieveSeastar"},
               {turtle, "AchieveTurtle"}};
  for (const auto& n : notes) {
    // Skipped without raising k, so the notes that are set close up. Two of them on a timed level
    // put the Top10 line at 165.
    if (!n.set) continue;
    font->DrawText(anim.OffsetX(0), anim.OffsetY(25.0f * k - 110.0f), VORN_ALIGN_CENTER,
                   fit(Text(n.key), 2 * inner).c_str());
    ++k;
  }
  if (top10 != -1) {
    char line[1024];
    FormatOneInt(line, sizeof line, Text("AchieveTOP10"), top10);
    font->DrawText(anim.OffsetX(0), anim.OffsetY(25.0f * k - 110.0f), VORN_ALIGN_CENTER,
                   fit(line, 2 * inner).c_str());
  }
  sparks->Render();
  anim.PlaceButton(close, 0, 202);
}
