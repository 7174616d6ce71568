/*
 * Shows the achievements panel: the top-ten list, the cup counts and a medal row for each of four
 * animals. Update drives one state number: 1 opens the board, 2 to 8 reveal the seven rows one by
 * one, 9 waits for a button, 10 closes, 11 is closed, and 100 lends the screen to the high-score
 * panel. Render reads the same state, the row flags set by Reveal and the scale held in anim.
 * SetLevels supplies the medal levels, and Open starts the sequence from the beginning.
 */
#include "game/panels/achieve.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/button.h"
#include "game/panels/hiscore.h"
#include "game/profile/profile_files.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kPlayer = 0xFF8080FFu;
constexpr float kMedalScale = 0.66f;

const char* Text(const char* key) { return g_resMgr ? g_resMgr->GetText(key) : ""; }

// Four names per animal, in the same animal order as kAnimalRows and by rising level, so animal a
// at level n is entry 4 * a + n.
const char* const kMedalNames[cAchieve::kAnimals * 4] = {
    "DolphinGray", "DolphinBronze", "DolphinSilver", "DolphinGold", "SeahorseGray", "SeahorseBronze",
    "SeahorseSilver", "SeahorseGold", "SeastarGray", "SeastarBronze", "SeastarSilver", "SeastarGold",
    "TurtleGray", "TurtleBronze", "TurtleSilver", "TurtleGold"};

struct AnimalRow {
  float row;
  const char* desc;
  const char* goals[4];  // by the level reached: the next medal to win, then the finish
};
const AnimalRow kAnimalRows[cAchieve::kAnimals] = {
    {-250, "Bonus_Dolphin_Desc",
     {"Bonus_Dolphin_Bronze", "Bonus_Dolphin_Silver", "Bonus_Dolphin_Gold", "Bonus_Dolphin_Finish"}},
    {-110, "Bonus_Seahorse_Desc",
     {"Bonus_Seahorse_Bronze", "Bonus_Seahorse_Silver", "Bonus_Seahorse_Gold", "Bonus_Seahorse_Finish"}},
    {60, "Bonus_Seastar_Desc",
     {"Bonus_Seastar_Bronze", "Bonus_Seastar_Silver", "Bonus_Seastar_Gold", "Bonus_Seastar_Finish"}},
    {200, "Bonus_Turtle_Desc",
     {"Bonus_Turtle_Bronze", "Bonus_Turtle_Silver", "Bonus_Turtle_Gold", "Bonus_Turtle_Finish"}},
};

struct CupRow {
  float picX, picY;
  const char* key;
  float textX, textY;
};
const CupRow kCupRows[3] = {
    {-455, 115, "Bronze", -400, 260}, {-315, 115, "Silver", -260, 260}, {-175, 115, "Gold", -120, 260}};

// Where the sparks go after each reveal state's row, as an offset from the panel.
const float kNextSpark[7][2] = {{-260, 170}, {-120, 170}, {70, -250}, {70, -110}, {70, 60}, {70, 200}, {0, 0}};

// Copies the full kNameSize bytes, so the source must be at least that long. The last byte is
// forced to NUL to make the result usable with strcmp and %s.
void CopyName(char (&out)[kNameSize], const char* name) {
  std::memcpy(out, name, kNameSize);
  out[kNameSize - 1] = '\0';
}

}  // namespace

// The first nine lines come from the saved table, and those bearing the player's name are marked.
// If one matched, line ten is the table's tenth entry. Otherwise it shows the player with the
// profile's total score, still numbered 10 whatever the real rank. A player who stands tenth in
// the table also gets that line from the profile.
void BuildTop10(Top10Line (&out)[10]) {
  char player[kNameSize];
  CopyName(player, g_profile.name);
  bool placed = false;
  for (int n = 1; n <= 9; ++n) {
    Top10Line& l = out[n - 1];
    l.place = n;
    CopyName(l.name, g_saveTable.top10Name[n - 1]);
    l.score = g_saveTable.top10Score[n - 1];
    l.player = std::strcmp(l.name, player) == 0;
    placed = placed || l.player;
  }
  Top10Line& last = out[9];
  last.place = 10;
  if (placed) {
    CopyName(last.name, g_saveTable.top10Name[9]);
    last.score = g_saveTable.top10Score[9];
    last.player = false;
  } else {
    std::memcpy(last.name, player, sizeof last.name);
    last.score = g_profile.totalScore;
    last.player = true;
  }
}

cAchieve::cAchieve() {
  font = g_resMgr ? g_resMgr->GetFont("sevilla_decor") : nullptr;
  board = CopyPanelBoard("guiAchieve");
  // The panel owns the buttons, the high-score panel, the sprites and the particle system, and the
  // destructor deletes them. The font belongs to the resource manager.
  close = new Button;
  details = new Button;
  details->SetKind(BUTTON_DETAILS);
  hiscore = new cHiScore;
  for (int i = 0; i < kAnimals * 4; ++i) medals[i] = CopyGameSprite(kMedalNames[i]);
  cups[0] = CopyGameSprite("CupBronze");
  cups[1] = CopyGameSprite("CupSilver");
  cups[2] = CopyGameSprite("CupGold");
  sparkSprite = new vornSprite("particles.png", 32.0f, 64.0f, 32.0f, 32.0f);
  sparkSprite->quad.blend = 0;
  sparks = new vornParticleSystem("statistic.psi", sparkSprite);
  sound = m_engine ? m_engine->LoadSample("statistic.wav") : 0;
}

cAchieve::~cAchieve() {
  // The particle system was given sparkSprite, so it goes before the sprite does.
  delete sparks;
  delete sparkSprite;
  for (vornSprite* c : cups) delete c;
  for (vornSprite* m : medals) delete m;
  delete hiscore;
  delete details;
  delete close;
  delete board;
  if (sound && m_engine) m_engine->FreeSample(sound);
}

// Each level picks a goal text and a medal: 0 is no medal yet, 1 bronze, 2 silver, 3 gold. Outside
// 0 to 3 Render shows the description alone.
void cAchieve::SetLevels(int dolphin, int seahorse, int seastar, int turtle) {
  levels[0] = dolphin;
  levels[1] = seahorse;
  levels[2] = seastar;
  levels[3] = turtle;
}

void cAchieve::Open() {
  state = 1;
  anim.Restart();
  // Hides the rows again, so a panel opened a second time repeats the reveal.
  for (bool& r : rows) r = false;
}

// Moves the sparks on a circle of radius 50 round the current row for just over half a second, as
// the timer gains 20 per second and has to pass 10. Then the row appears and the sparks go to the
// next one. In state 2, for example, row 0 is shown, the centre moves to (-260, 170) from the
// panel and state 3 begins.
void cAchieve::Reveal(float dt) {
  sparkTimer += 20.0f * dt;
  sparks->MoveTo(sparkX + 50.0f * std::sin(sparkTimer), sparkY + 50.0f * std::cos(sparkTimer), false);
  if (sparkTimer <= 10.0f) return;
  sparkTimer = 0.0f;
  const int row = state - 2;
  rows[row] = true;
  // The last row has no successor: the sparks stop and the panel starts to take clicks.
  if (state == 8) {
    sparks->Stop(false);
    state = 9;
    return;
  }
  sparkX = anim.x + kNextSpark[row][0];
  sparkY = anim.y + kNextSpark[row][1];
  ++state;
}

bool cAchieve::Update(float dt) {
  sparks->Update(dt);
  hiscore->Update(dt);
  // The buttons come alive only after the reveal, under the same condition that Render uses to
  // place them.
  if (state > 8) {
    close->Update(dt);
    details->Update(dt);
  }
  // Placed before the switch, so the return from the high-score panel is handled as state 9 in the
  // same call.
  if (state == 100 && hiscore->IsClosed()) state = 9;
  switch (state) {
    case 1:
      if (anim.StepOpen(dt)) {
        anim.scaleX = anim.scaleY = 1.0f;
        state = 2;
        // The centre for the first row; kNextSpark supplies the later ones.
        sparkX = anim.x - 400.0f;
        sparkY = anim.y + 170.0f;
        sparks->StartAt(sparkX, sparkY);
        sparkTimer = 0.0f;
        if (sound && m_engine) m_engine->PlaySample(sound, false);
      }
      break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: Reveal(dt); break;
    case 9:
      // Details is asked first, so it wins if both buttons report a click.
      if (details->WasClicked()) {
        hiscore->Open();
        state = 100;
      } else if (close->WasClicked()) {
        state = 10;
      }
      break;
    case 10:
      if (anim.StepClose(dt)) state = 11;
      break;
    default: break;
  }
  return false;
}

// Uses font without a check; Render calls it only when there is one. The lines are rebuilt on each
// call, so a changed score shows at once.
void cAchieve::RenderTop10(float sx) {
  Top10Line lines[10];
  BuildTop10(lines);
  font->scale = 0.8f * sx;
  for (const Top10Line& l : lines) {
    // Places 1 to 9 from -250 down to -50; the tenth line at -25.
    const float row = anim.OffsetY(l.place < 10 ? 25.0f * l.place - 275.0f : -25.0f);
    font->SetColor(l.player ? kPlayer : kWhite);
    font->DrawTextF(anim.OffsetX(-450), row, VORN_ALIGN_LEFT, "%d. %s", l.place, l.name);
    font->DrawTextF(anim.OffsetX(-140), row, VORN_ALIGN_CENTER, "%d", l.score);
  }
}

bool cAchieve::Render() {
  if (state == 100) return hiscore->Render();
  const float sx = anim.scaleX, sy = anim.scaleY;
  // Both scales must be gone; while one is still above zero the board is drawn.
  if (sx <= 0.0f && sy <= 0.0f) {
    close->SetScale(0.0f);  // nothing drawn, nothing to hit
    details->SetScale(0.0f);
    return false;
  }
  anim.DrawBoard(board);
  if (font) {
    font->lineSpacing = 1.0f;
    font->SetColor(kWhite);
    font->scale = 1.5f * sx;
    font->DrawText(anim.OffsetX(-255), anim.OffsetY(-305), VORN_ALIGN_CENTER, Text("Top10"));
    RenderTop10(sx);

    // RenderTop10 leaves the colour of its last line, which is the player's when that line is
    // theirs.
    font->SetColor(kWhite);
    font->scale = 1.5f * sx;
    font->DrawText(anim.OffsetX(-255), anim.OffsetY(50), VORN_ALIGN_CENTER, Text("Cups"));
    font->scale = 0.8f * sx;
    for (int c = 0; c < 3; ++c) {
      if (!rows[ROW_BRONZE + c]) continue;
      const CupRow& r = kCupRows[c];
      cups[c]->DrawTransformed(anim.OffsetX(r.picX), anim.OffsetY(r.picY), 0.0f, kMedalScale * sx, kMedalScale * sy);
      font->DrawTextF(anim.OffsetX(r.textX), anim.OffsetY(r.textY), VORN_ALIGN_CENTER, "%s: %d", Text(r.key),
                      g_profile.cupCount[c]);
    }

    font->scale = 1.5f * sx;
    font->DrawText(anim.OffsetX(240), anim.OffsetY(-305), VORN_ALIGN_CENTER, Text("Achievements"));
    font->scale = 0.8f * sx;
    for (int a = 0; a < kAnimals; ++a) {
      const AnimalRow& r = kAnimalRows[a];
      // The gray medal is drawn even before its row is revealed, as a placeholder; the won medal
      // later covers it at the same spot.
      medals[4 * a]->DrawTransformed(anim.OffsetX(0), anim.OffsetY(r.row), 0.0f, kMedalScale * sx, kMedalScale * sy);
      if (!rows[ROW_DOLPHIN + a]) continue;
      // Up to the board's right edge.
      DrawTextWithin(font, anim.OffsetX(120), anim.OffsetY(r.row), VORN_ALIGN_LEFT, Text(r.desc), 320.0f * sx);
      const int level = levels[a];
      if (level < 0 || level > 3) continue;  // only the description
      // The goal is the next medal, while the picture is the one already won: a seahorse level of
      // 2 shows the gold goal text and the silver medal, entry 4 * 1 + 2 = 6.
      DrawTextWithin(font, anim.OffsetX(120), anim.OffsetY(r.row + 50), VORN_ALIGN_LEFT, Text(r.goals[level]),
                     320.0f * sx);
      if (level > 0)
        medals[4 * a + level]->DrawTransformed(anim.OffsetX(0), anim.OffsetY(r.row), 0.0f, kMedalScale * sx,
                                               kMedalScale * sy);
    }
  }
  // Drawn after the board and its rows so that the sparks lie on top of them.
  sparks->Render();
  if (state > 8) {
    anim.PlaceButton(close, 0, 335);
    anim.PlaceButton(details, -255, 25);
  }
  return false;
}
