// The heroine's little play on the level map: one step per call, in one of
// four sections chosen again on every call (a saved level waiting, the first
// level, the achievements hint, every other visit).
#include <algorithm>
#include <cstdio>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/dialog.h"
#include "game/profile/profile_files.h"
#include "game/scene/crab.h"
#include "game/scene/heroine.h"
#include "game/screens/map_screen.h"

namespace {

constexpr float kStartX = 320.0f, kStartHeight = 130.0f, kStartDepth = -260.0f;
constexpr float kBetweenPearlsEase = 0.07f;

const char* Text(const char* key) { return g_resMgr ? g_resMgr->GetText(key) : ""; }
bool Arrived(const LorvaneObj* heroine) { return !heroine || !heroine->IsFarFromTarget(); }

}  // namespace

void cMap::PearlPlace(int i, float* x, float* depth, float* row) const {
  const int n = static_cast<int>(levels.size());
  const LevelEntry& e = levels[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  *x = e.pearlX;
  *depth = e.pearlY;
  *row = ProjectDepth(0.0f, e.pearlY);
}

void cMap::SayAt(float x, float y, int type, const char* key) { dialog->Show(x, y, type, 0.7f, 0.7f, Text(key)); }

bool cMap::AnsweredOk(int nextStep) {
  if (dialog->GetResult() != 1) return false;
  dialog->FadeOut();
  scriptStep = nextStep;
  return true;
}

void cMap::SwimToPearl(int i) {
  float x, depth, row;
  PearlPlace(i, &x, &depth, &row);
  if (heroine) heroine->SwimTo(x, 0.0f, depth);
  if (crab) crab->WalkTo(x - 25.0f, 0.0f, depth + 3.0f);
}

void cMap::PlaceAtPearl(int i) {
  float x, depth, row;
  PearlPlace(i, &x, &depth, &row);
  if (heroine) heroine->SetPosition(x, 0.0f, depth);
  if (crab) crab->SetPosition(x - 25.0f, 0.0f, depth + 3.0f);
}

void cMap::RunDialogScript() { RunChosenSection(false); }

void cMap::RunChosenSection(bool swimToPrevious) {
  const int current = CurrentIndex();
  if (current < 0) return;  // no levels: nothing to say
  if (g_profile.playState == PLAY_RUNNING && g_profile.savedGame)
    ScriptSaved();
  else if (current == 0)
    ScriptFirst();
  else if (current == 1 && !g_profile.achievementsHint)
    ScriptHint();
  else
    ScriptOther(swimToPrevious);
}

// A saved level is waiting: continue it, or go on from the furthest level.
void cMap::ScriptSaved() {
  switch (scriptStep) {
    case 0:
      if (heroine) heroine->SetPosition(kStartX, kStartHeight, kStartDepth);
      scriptStep = 1;
      break;
    case 1:
      if (heroine) heroine->SwimTo(kStartX, kStartHeight, kStartDepth);
      scriptStep = 2;
      SayAt(430.0f, 565.0f, DIALOG_YES_NO, "MapDialog_ContinueSavedGame");
      break;
    case 2: {
      const int r = dialog->GetResult();
      if (r == 1 || r == 2) {
        dialog->FadeOut();
        scriptStep = r == 1 ? 3 : 4;
      }
      break;
    }
    case 3:
      if (dialog->state == 0) LeaveToPlay(CurrentIndex());
      break;
    case 4:
      if (dialog->state != 0) break;
      g_profile.playState = PLAY_NONE;
      if (g_profile.reached == 0) {
        LeaveToPlay(CurrentIndex());
        break;
      }
      scriptStep = 0;
      g_profile.current = std::min(static_cast<int>(g_profile.reached), kLevelCount - 1);
      g_profile.current = CurrentIndex();
      RunChosenSection(true);
      break;
    default:
      break;
  }
}

// Steps 0 and 1 of the first-level and hint sections: she swims to the first
// pearl and, once there, says her line beside it.
void cMap::GreetAtFirstPearl(const char* key) {
  if (scriptStep == 0) {
    scriptStep = 1;
    SwimToPearl(0);
    return;
  }
  if (!Arrived(heroine)) return;
  scriptStep = 2;
  float x, depth, row;
  PearlPlace(0, &x, &depth, &row);
  SayAt(x + 85.0f, row - 170.0f, DIALOG_OK, key);
}

// The first level: greeting, the level's line, timed or untimed, then play.
void cMap::ScriptFirst() {
  float x, depth, row;
  PearlPlace(0, &x, &depth, &row);
  const float bx = x + 85.0f, by = row - 170.0f;
  switch (scriptStep) {
    case 0:
    case 1:
      GreetAtFirstPearl("MapDialog_HiIAmIrvia");
      break;
    case 2:
      if (AnsweredOk(3)) SayAt(bx, by, DIALOG_OK, "MapDialog_Before_Level_01");
      break;
    case 3:
      if (AnsweredOk(4)) SayAt(bx, by, DIALOG_TIMED, "MapDialog_Timeless");
      break;
    case 4: {
      const int r = dialog->GetResult();
      if (r == 1) {
        g_profile.timeless = 0;
        dialog->FadeOut();
        scriptStep = 6;
      } else if (r == 2) {
        g_profile.timeless = 1;
        dialog->FadeOut();
        scriptStep = 5;
        SayAt(bx, by, DIALOG_OK, "MapDialog_TimelessWarn");
      }
      break;
    }
    case 5:
      AnsweredOk(6);
      break;
    case 6:
      if (dialog->state != 0) break;
      scriptStep = 7;
      LeaveToPlay(0);
      break;
    default:
      break;
  }
}

// The second level, once: the heroine points to the achievements.
void cMap::ScriptHint() {
  switch (scriptStep) {
    case 0:
    case 1:
      GreetAtFirstPearl("MapDialog_SeeTheAchievements");
      break;
    case 2:
      if (AnsweredOk(3)) OpenAchievements();
      break;
    case 3:
      // Back from the panel: the hint is given; every visit goes on as usual.
      g_profile.achievementsHint = 1;
      scriptStep = 0;
      ScriptOther(false);
      break;
    default:
      break;
  }
}

// Every other visit: from the last level's pearl to the next one, a line, and
// then a pearl click starts a level.
void cMap::ScriptOther(bool swimToPrevious) {
  const int current = CurrentIndex();
  const int prev = std::max(0, current - 1);
  switch (scriptStep) {
    case 0:
      if (swimToPrevious) {
        if (heroine) heroine->SetEase(kBetweenPearlsEase);
        SwimToPearl(prev);
      } else {
        PlaceAtPearl(prev);
      }
      scriptStep = 1;
      break;
    case 1:
      if (!Arrived(heroine)) break;
      if (heroine) heroine->SetEase(kBetweenPearlsEase);
      scriptStep = 2;
      break;
    case 2:
      SwimToPearl(current);
      scriptStep = 3;
      break;
    case 3: {
      if (!Arrived(heroine)) break;
      scriptStep = 4;
      char key[48];
      if (g_profile.reached == kLevelCount && !g_profile.afterLevel80) {
        std::snprintf(key, sizeof key, "MapDialog_After_Level_%02d", current + 1);
        g_profile.afterLevel80 = 1;
      } else {
        std::snprintf(key, sizeof key, "MapDialog_Before_Level_%02d", current + 1);
      }
      float x, depth, row;
      PearlPlace(current, &x, &depth, &row);
      SayAt(x + 55.0f, row - 170.0f, DIALOG_OK, key);
      break;
    }
    case 4:
      AnsweredOk(5);
      break;
    case 5:
    case 6:
      if (scriptStep == 5 && dialog->state == 0) scriptStep = 6;
      if (selectedLevel != -1) {
        const int picked = selectedLevel;
        selectedLevel = -1;
        LeaveToPlay(picked);
      }
      break;
    default:
      break;
  }
}
