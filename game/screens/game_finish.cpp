// The level end of the game screen: bookkeeping once, a short pause, the
// announcement, the result panel, then the map or a finale.
#include <cstdio>

#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/transition.h"
#include "game/gui/messages.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_end.h"

namespace {

// Falls back to an empty string when the resource manager or the text is absent, so callers can
// pass the result straight on.
const char* Text(const char* key) {
  const char* s = g_resMgr ? g_resMgr->GetText(key) : nullptr;
  return s ? s : "";
}

}  // namespace

// Called once per frame while the state is GAME_FINISH. finishStep carries the progress between
// frames, and whoever enters that state sets it to 0 first, so the bookkeeping of step 0 runs once
// per level end.
void cjGame::FinishLevel(float dt) {
  mode->UpdateGame(dt);
  switch (finishStep) {
    case 0: {
      LevelEndFacts facts;
      if (mode == hog) {
        facts.hogMode = true;
        auto* h = dynamic_cast<cHOG*>(hog);
        facts.hogNoHint = h && h->NoHint();
      } else if (mode == match3) {
        facts.match3Mode = true;
        auto* m = dynamic_cast<cMatch3Snake*>(match3);
        facts.match3SeastarRaised = m && m->seastarRaised;
      }
      const LevelEndResult r = ApplyLevelEnd(g_profile, g_saveTable, facts);
      finishedLevel = r.levelIndex;
      skipped = r.skipped;
      timeRecord = r.timeRecord;
      scoreRecord = r.scoreRecord;
      dolphinUp = r.dolphinUp;
      seahorseUp = r.seahorseUp;
      seastarUp = r.seastarUp;
      turtleUp = r.turtleUp;
      top10Place = r.top10Place;
      // Cleared before the files are written: a profile on disk must never
      // offer a finished level's board for the next level.
      g_profile.savedGame = 0;
      g_profile.playState = PLAY_NONE;
      // With the hold dropped, the SaveHeld that runs when the screen is hidden cannot write the
      // finished board back over the cleared savedGame.
      m_held = false;
      SaveUserData();
      if (bar) bar->clockOn = false;
      finishStep = 1;
      break;
    }
    case 1:
      // The count grows by 3 per second and must pass 1, so the pause lasts about a third of a
      // second: with frames of 0.1 s it reads 0.3, 0.6, 0.9, 1.2 and ends on the fourth.
      finishDelay += 3.0f * dt;
      if (finishDelay > 1.0f) {
        finishDelay = 0.0f;
        finishStep = 2;
      }
      break;
    case 2:
      m_engine->StopStream(music, 15.0f);
      m_engine->StopStream(heart, 15.0f);
      if (message) {
        message->AddText(font, 512.0f, 380.0f, 0.0f, 1.3f, 0.1f, 1.0f, 0.5f, Text("Level"));
        message->AddText(font, 512.0f, 450.0f, 0.1f, 1.3f, 0.1f, 1.0f, 0.5f, Text(skipped ? "Skipped" : "Complete"));
      }
      m_engine->PlaySample(sndWin, false);
      if (levelWin)
        levelWin->SetResults(finishedLevel, timeRecord, scoreRecord, top10Place, dolphinUp, seahorseUp, seastarUp,
                             turtleUp);
      finishStep = 3;
      break;
    case 3:
      if (!message || !message->busy) {
        mode->Hide();
        if (bar) bar->Close();
        if (levelWin) levelWin->Open();
        finishStep = 4;
      }
      break;
    case 4:
      if (!levelWin || levelWin->IsClosed()) {
        // Loaded directly and not through LoadHeld, so m_held stays false and leaving saves
        // nothing.
        mode->LoadLevel(levelFile);
        // The profile was already advanced in step 0, which NextScreenAfterLevel relies on.
        LeaveFor(NextScreenAfterLevel(g_profile), TRANSITION_FILL);
        g_profile.levelScore = 0;
        // Shown again only by a new visit.
        finishStep = 5;
      }
      break;
    default:
      break;
  }
}
