/*
 * Runs a level in one of three modes as a state machine that Update advances once per frame. Load
 * builds the modes and panels, SetLevel picks the mode and the level file, and OnShow sets up the
 * scene from the profile before the machine starts at GAME_START. The handlers share the state,
 * the step counters and the time left in g_profile; a win or a confirmed skip passes on to
 * FinishLevel. LoadHeld and SaveHeld bracket the life of a board, so that it goes back only to the
 * profile it was loaded for.
 */
#include "game/screens/game_screen.h"

#include <cstdio>
#include <cstring>

#include "engine/app/vorn_engine.h"
#include "engine/core/diag_log.h"
#include "engine/core/tick_count.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/gui_windows.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"
#include "game/gui/messages.h"
#include "game/match3/match3_snake.h"
#include "game/modes/hog_mode.h"
#include "game/modes/memory_mode.h"
#include "game/panels/help.h"
#include "game/panels/level_win.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/scene/effects.h"

namespace {

using S = GameScreenState;

// The window transitions of the two questions.
constexpr int kWindowOpen = GUI_TRANSITION_BOUNCE;
constexpr int kWindowClose = GUI_TRANSITION_GROW_VANISH;
// Both questions answer with the same two control ids, so the state, not the id, tells which
// question was answered.
constexpr int kYes = 4112;
constexpr int kNo = 4113;
// Stream fades, in milliseconds per 1 % of volume.
constexpr float kFadeQuick = 15.0f;
// Over the full 100 % this takes 4.5 seconds, against 1.5 seconds for the quick fade.
constexpr float kFadeSlow = 45.0f;
// Scene objects of the chest and pearl kind.
constexpr int32_t kChestType = 4108;
constexpr int32_t kChestFadeOut = 5;

const char* Text(const char* key) {
  const char* s = g_resMgr ? g_resMgr->GetText(key) : nullptr;
  return s ? s : "";
}

// Bounded on both sides: the profile's texts need not end in NUL.
void CopyText(char* dst, size_t size, const char* src) { CopyName(dst, size, src); }

}  // namespace

cjGame::cjGame() { clockTick = Now(); }

cjGame::~cjGame() {
  // Must come first: it calls into the current mode, which is deleted further down.
  SaveHeld();
  m_engine->FreeStream(music);
  m_engine->FreeStream(heart);
  m_engine->FreeSample(sndStart);
  m_engine->FreeSample(sndLose);
  m_engine->FreeSample(sndWin);
  // The scene outlives the screen: it must not keep a mode deleted here.
  if (g_aquarium) {
    AquaList& objects = g_aquarium->Objects();
    // Counts down so that a removal does not make the loop skip the object behind it.
    for (int k = objects.Count() - 1; k >= 0; --k)
      if (objects[k] == match3 || objects[k] == memory || objects[k] == hog) objects.RemoveAt(k);
  }
  delete match3;
  delete memory;
  delete hog;
  delete banner;
  delete bar;
  delete message;
  delete levelWin;
  delete help;
}

uint32_t cjGame::Now() const { return tickCount ? tickCount() : vornTickCount(); }

// Replaces and deletes the earlier mode of that kind but leaves the mode pointer alone, so it has
// to run before SetLevel picks one; otherwise mode could point at a deleted object.
void cjGame::UseModes(cGame* match3Mode, cGame* memoryMode, cGame* hogMode) {
  if (match3Mode) {
    delete match3;
    match3 = match3Mode;
  }
  if (memoryMode) {
    delete memory;
    memory = memoryMode;
  }
  if (hogMode) {
    delete hog;
    hog = hogMode;
  }
}

// Only selects; the level itself is read later by LoadHeld. The three mode pointers must be filled
// by then, since the current pointer is copied into mode.
void cjGame::SetLevel(int32_t kind, const char* name, const char* file) {
  if (kind == GAME_HOG)
    mode = hog;
  else if (kind == GAME_MEMORY)
    mode = memory;
  else
    mode = match3;
  CopyText(levelName, sizeof levelName, name);
  CopyText(levelFile, sizeof levelFile, file);
}

void cjGame::Load() {
  if (!match3) match3 = new cMatch3Snake;
  if (!memory) memory = new cMemoryGame;
  if (!hog) hog = new cHOG;
  SetLevel(GAME_MATCH3, "test", "test");
  message = new cjMessage;
  levelWin = new cLevelWin;
  help = new cHelp;
  banner = new cMessageGo;
  bar = new GameGui;
  font = g_resMgr ? g_resMgr->GetFont("msg_font") : nullptr;
  if (!font) vorn::DiagLog("nereon: font \"msg_font\" is missing; the game screen's texts draw nothing");
  music = m_engine->LoadStream("test.ogg");
  heart = m_engine->LoadStream("heart.ogg");
  sndStart = m_engine->LoadSample("levelstart.wav");
  sndLose = m_engine->LoadSample("levellose.wav");
  sndWin = m_engine->LoadSample("levelwin.wav");
  // Replaces the initial 10000 with the real step, so the period compared in UpdatePlaying matches
  // the amount it takes off.
  clockPeriod = kClockStepMs;
  clockTick = Now();
}

// Loads the level and notes the slot and name of the profile it belongs to. SaveHeld compares
// both, because a slot can be given to another player in the meantime.
void cjGame::LoadHeld() {
  mode->LoadLevel(levelFile);
  m_held = true;
  m_heldSlot = g_saveTable.currentSlot;
  m_heldName.assign(g_profile.name, strnlen(g_profile.name, sizeof g_profile.name));
}

void cjGame::SaveHeld() {
  if (!m_held || !mode) return;
  // Cleared before the profile check, so a board is handed over at most once: after OnHide has
  // saved it, the destructor's call does nothing.
  m_held = false;
  // Another profile chosen since the level was loaded has its own board.
  if (m_heldSlot != g_saveTable.currentSlot ||
      m_heldName != std::string(g_profile.name, strnlen(g_profile.name, sizeof g_profile.name)))
    return;
  mode->SaveState();
}

// A profile whose playState is neither none nor restarted keeps its time left, saved board and
// score, which is how an interrupted level resumes.
void cjGame::OnShow() {
  state = S::GAME_START;
  if (g_profile.playState == PLAY_NONE || g_profile.playState == PLAY_RESTARTED) {
    g_profile.timeLeft = static_cast<float>(static_cast<uint32_t>(g_profile.timeBudget));
    g_profile.savedGame = 0;
    // A fresh level: nothing left over from a level abandoned or ended.
    g_profile.levelScore = 0;
  }
  if (!mode) return;
  // The first frame in GAME_START loads the level once more, but that waits for the transition;
  // this load gives the scene a board to show until then.
  LoadHeld();
  mode->Show();
  if (g_aquarium) {
    char sceneName[kNameSize];
    CopyText(sceneName, sizeof sceneName, g_profile.scene);
    g_aquarium->Load(sceneName);
    g_aquarium->Add(mode);
  }
  // The previous stream is released before its handle is overwritten, as the handle is the only
  // one kept here.
  m_engine->FreeStream(music);
  char musicName[kNameSize];
  CopyText(musicName, sizeof musicName, g_profile.music);
  music = m_engine->LoadStream(musicName);
  m_engine->SetStreamMasterVolume(g_profile.musicVolume);
  if (bar) {
    bar->Reset();
    bar->Open();
  }
  heartbeat = false;
  finishDelay = 0.0f;
}

void cjGame::OnHide() {
  m_engine->StopStream(music, kFadeQuick);
  m_engine->StopStream(heart, kFadeQuick);
  SaveHeld();
}

int cjGame::WindowControl(float dt) { return g_guiMgr ? g_guiMgr->Update(dt) : 0; }

GameGuiButton cjGame::BarButton() { return bar ? bar->GetResult() : GAMEGUI_NONE; }

// The order matters: the old frame has to be captured before the screens change, and the
// transition starts once the new screen is up. Hiding this screen also brings the SaveHeld in
// OnHide.
void cjGame::LeaveFor(int screen, int transitionKind) {
  if (CApp* app = dynamic_cast<CApp*>(g_app)) app->CaptureScreen();
  if (m_owner) {
    m_owner->ShowScreen(screen, true);
    m_owner->HideScreen(m_id);
  }
  if (g_transition) g_transition->Start(transitionKind, 1.0f, 0.0f, 0.0f, 0);
}

void cjGame::OpenWindow(int id) {
  if (!g_guiMgr) return;
  if (auto* w = dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id))) w->StartTransition(kGuiOpenX, kGuiOpenY, kWindowOpen, 6.0f, 1.0f);
}

void cjGame::CloseWindow(int id) {
  if (!g_guiMgr) return;
  if (auto* w = dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id))) w->StartTransition(kGuiOpenX, kGuiOpenY, kWindowClose, 6.0f, 1.0f);
}

// A missing window counts as standing still, so UpdateToMenu does not wait for it.
bool cjGame::WindowMoving(int id) {
  if (!g_guiMgr) return false;
  auto* w = dynamic_cast<GUIWindow*>(g_guiMgr->FindWidget(id));
  return w && w->kind != GUI_TRANSITION_NONE;
}

// The state test keeps Escape from opening the question over a loss, a level end, help or another
// question.
void cjGame::ConfirmExit() {
  if (state != S::GAME_PLAYING || !mode) return;
  OpenWindow(GUI_EXIT);
  state = S::GAME_CONFIRMEXIT;
  mode->Hide();
}

void cjGame::OpenHelp() {
  state = S::GAME_HELP;
  mode->Hide();
  if (help) help->Open();
}

// The scene keeps moving during a transition, while the panels and the state machine stand still.
// Past the early return the state handlers can use mode without a null test.
bool cjGame::Update(float dt) {
  if (g_aquarium) g_aquarium->Update(dt);
  if (TransitionRunning() || !mode) return false;
  if (banner) banner->Update(dt);
  if (bar) bar->Update(dt);
  if (message) message->UpdateAll(dt);
  if (levelWin) levelWin->Update(dt);
  if (help) help->Update(dt);
  // Asked once per frame whatever the state, since the call also updates the windows; a second
  // call would advance them twice.
  const int control = WindowControl(dt);

  switch (state) {
    case S::GAME_START:
      if (banner) banner->Start();
      m_engine->PlaySample(sndStart, false);
      // The level clock stays still until the first left click in GAME_PLAYING, so reading the
      // board costs no time.
      clockStarted = false;
      LoadHeld();
      if (bar) bar->clockOn = true;
      state = S::GAME_WAITGO;
      break;
    case S::GAME_WAITGO:
      if (!banner || banner->GetState() == 2) {
        m_engine->PlayStream(music, true, kFadeSlow);
        state = S::GAME_PLAYING;
      }
      break;
    case S::GAME_PLAYING:
      UpdatePlaying(dt);
      break;
    case S::GAME_FINISH:
      FinishLevel(dt);
      break;
    case S::GAME_LOST:
      UpdateLost(dt);
      break;
    case S::GAME_CONFIRMEXIT:
      UpdateConfirm(dt, control, false);
      break;
    case S::GAME_CONFIRMSKIP:
      UpdateConfirm(dt, control, true);
      break;
    case S::GAME_HELP:
      UpdateHelp(dt);
      break;
    case S::GAME_TOMENU:
      UpdateToMenu(dt);
      break;
    case S::GAME_PAUSED:
      UpdatePaused(dt);
      break;
  }
  return false;
}

void cjGame::Lose(const char* textKey) {
  state = S::GAME_LOST;
  lostStep = 0;
  if (message) message->AddText(font, 512.0f, 380.0f, 0.0f, 3.8f, 0.1f, 1.0f, 0.5f, Text(textKey));
}

// The mode moves first, then the clock, then the result is judged, and the bar is read last.
void cjGame::UpdatePlaying(float dt) {
  mode->UpdateGame(dt);
  g_profile.playState = PLAY_RUNNING;
  if (m_engine->WasKeyPressed(kLeftButton)) clockStarted = true;

  // One step at most per frame, however long the frame was.
  const uint32_t now = Now();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 gives 10. A
  // frame of 250 ms still takes off just 100 ms.
  if (now - clockTick > clockPeriod) {
    // Moves on even while the clock has not started, so no waiting time piles up for the first
    // click.
    clockTick = now;
    if (clockStarted) g_profile.timeLeft -= static_cast<float>(kClockStepMs);
  }

  const GameResult result = mode->GetResult();
  // A win is tested before the time, so a board solved in the frame in which the clock runs out
  // still counts as won.
  if (result == GAME_WON) {
    state = S::GAME_FINISH;
    finishStep = 0;
  } else if (result == GAME_LOST) {
    Lose("LevelLose");
  } else if (!g_profile.timeless) {
    if (heartbeat) {
      // Time can be gained back during play, so the music returns once more than 64 seconds are
      // left. At exactly 64000 neither branch switches, which leaves the current sound running.
      if (g_profile.timeLeft > kHeartBeatMs) {
        heartbeat = false;
        m_engine->PlayStream(music, true, kFadeQuick);
        m_engine->StopStream(heart, kFadeQuick);
      } else if (g_profile.timeLeft <= 0.0f) {
        // Reached only with the heart beat on: if the time drops from above the limit to 0 at
        // once, the heart starts in that frame and the loss follows in the next.
        Lose("LevelTime");
      }
    } else if (g_profile.timeLeft < kHeartBeatMs) {
      heartbeat = true;
      m_engine->StopStream(music, kFadeQuick);
      m_engine->PlayStream(heart, true, kFadeQuick);
    }
  }
  // A frame that ended the level takes no bar button.
  if (state != S::GAME_PLAYING) return;

  if (m_engine->WasKeyPressed(kKeyF1) && mode == match3) {
    OpenHelp();
    return;
  }
  switch (BarButton()) {
    case GAMEGUI_PAUSE:
      state = S::GAME_PAUSED;
      break;
    case GAMEGUI_MENU:
      OpenWindow(GUI_EXIT);
      state = S::GAME_CONFIRMEXIT;
      mode->Hide();
      break;
    case GAMEGUI_HINT:
      if (mode == hog)
        if (auto* h = dynamic_cast<cHOG*>(hog)) h->RequestHint();
      break;
    case GAMEGUI_HELP:
      if (mode == match3) OpenHelp();
      break;
    case GAMEGUI_SKIP:
      if (mode == hog) {
        OpenWindow(GUI_SKIPHOG);
        state = S::GAME_CONFIRMSKIP;
        mode->Hide();
      }
      break;
    case GAMEGUI_NONE:
      break;
  }
}

// Serves both questions. The mode was hidden when the window opened but is still updated here, and
// answers other than yes and no leave the state as it is.
void cjGame::UpdateConfirm(float dt, int control, bool skip) {
  mode->UpdateGame(dt);
  const int window = skip ? GUI_SKIPHOG : GUI_EXIT;
  if (control == kYes) {
    CloseWindow(window);
    if (skip) {
      // The mark by which ApplyLevelEnd recognises a skipped level; the real score is given up.
      g_profile.levelScore = -1;
      finishStep = 0;
      state = S::GAME_FINISH;
    } else {
      state = S::GAME_TOMENU;
    }
  } else if (control == kNo) {
    CloseWindow(window);
    mode->Show();
    state = S::GAME_PLAYING;
  }
}

// Works in two parts: the first frame clears up and hides the mode, later frames wait for the loss
// text to end and then restart the same level.
void cjGame::UpdateLost(float dt) {
  mode->UpdateGame(dt);
  if (lostStep == 0) {
    if (g_aquarium)
      if (auto* chest = dynamic_cast<SundukObj*>(g_aquarium->FindByType(kChestType))) chest->SetState(kChestFadeOut);
    g_profile.levelScore = 0;
    m_engine->StopStream(music, kFadeQuick);
    m_engine->StopStream(heart, kFadeQuick);
    m_engine->PlaySample(sndLose, false);
    g_profile.savedGame = 0;
    mode->Hide();
    // The lost board is nothing to keep.
    m_held = false;
    lostStep = 1;
    // If the screen is left before the restart, OnShow sees this value and begins the level afresh
    // with the full time.
    g_profile.playState = PLAY_RESTARTED;
  } else if (!message || !message->busy) {
    LoadHeld();
    mode->Show();
    heartbeat = false;
    // Going back to GAME_START repeats the banner and stops the clock again until a click.
    state = S::GAME_START;
    g_profile.timeLeft = static_cast<float>(static_cast<uint32_t>(g_profile.timeBudget));
  }
}

// The bar serves as the pause's memory: while it is shown it is told to close, and once it has
// come to rest a left click resumes. Clicks during the slide are ignored.
void cjGame::UpdatePaused(float dt) {
  mode->UpdateGame(dt);
  if (!bar) return;
  if (bar->IsShown()) {
    mode->Hide();
    bar->Close();
  } else if (!bar->slide.moving && m_engine->WasKeyPressed(kLeftButton)) {
    state = S::GAME_PLAYING;
    mode->Show();
    bar->Open();
  }
}

void cjGame::UpdateHelp(float dt) {
  mode->UpdateGame(dt);
  if (!help || help->IsClosed()) {
    state = S::GAME_PLAYING;
    mode->Show();
  }
}

// Leaves after the bar is closed and at rest and the exit window has finished its transition, so
// the captured frame shows neither half way. The board is still held, so OnHide saves it for a
// later visit.
void cjGame::UpdateToMenu(float dt) {
  mode->UpdateGame(dt);
  if (bar && bar->IsShown()) {
    bar->Close();
    return;
  }
  if ((bar && bar->slide.moving) || WindowMoving(GUI_EXIT)) return;
  LeaveFor(SCREEN_MAINMENU, TRANSITION_BUBBLES);
}

// Drawn from back to front: the scene first, the bar over the panels, and the shared windows on
// top.
bool cjGame::Render() {
  if (g_aquarium) g_aquarium->Render();
  if (message) message->RenderAll();
  if (levelWin) levelWin->Render();
  if (banner) banner->Render();
  if (help) help->Render();
  if (bar) {
    const bool hogMode = mode && mode == hog;
    auto* h = hogMode ? dynamic_cast<cHOG*>(hog) : nullptr;
    bar->Render(hogMode, h && h->CanHint(), mode && mode == match3, clockStarted);
  }
  if (g_guiMgr) g_guiMgr->Render();
  return false;
}

// The cast gives null for a null pointer or another kind of screen, and both answer false.
bool IsGameScreenPlaying(vornWidget* screen) {
  auto* game = dynamic_cast<cjGame*>(screen);
  return game && game->state == GameScreenState::GAME_PLAYING;
}
