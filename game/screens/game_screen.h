// The game screen: every level is played here. It owns the three modes, the
// bar, the floating texts, the start banner and the two panels, and runs a
// level as a small state machine: banner, play against the level clock, the
// level end, a loss and restart, the exit and skip questions, the puzzle help
// and the pause.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/vorn_widget.h"
#include "game/gui/bars.h"
#include "game/modes/game_mode.h"

class cHelp;
class cjMessage;
class cLevelWin;
class cMessageGo;
class vornBitmapFont;

// Scoped: GameResult already uses the name GAME_LOST.
enum class GameScreenState : int32_t {
  GAME_START = 0,
  GAME_WAITGO = 1,
  GAME_PLAYING = 2,
  GAME_FINISH = 3,
  GAME_LOST = 4,
  GAME_CONFIRMEXIT = 5,
  GAME_CONFIRMSKIP = 6,
  GAME_HELP = 7,
  GAME_TOMENU = 8,
  GAME_PAUSED = 9,
};

// Cup codes of a finished level.
enum LevelCup : int32_t { CUP_NONE = 0, CUP_BRONZE = 1, CUP_SILVER = 2, CUP_GOLD = 3 };

class cjGame : public vornWidget {
 public:
  static constexpr int kLeftButton = 1;
  static constexpr int kKeyF1 = 0x70;
  static constexpr uint32_t kClockStepMs = 100;
  // Below this many milliseconds left the heart beat replaces the music.
  static constexpr float kHeartBeatMs = 64000.0f;

  cjGame();
  ~cjGame() override;
  cjGame(const cjGame&) = delete;
  cjGame& operator=(const cjGame&) = delete;

  // Kind 3 is hidden object, 4 memory, anything else match-3.
  void SetLevel(int32_t kind, const char* name, const char* file);
  // Escape while playing: asks whether to leave the level.
  void ConfirmExit();

  void Load() override;
  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  // Before Load: the modes Load would make (owned from then on). Any may be
  // null to keep the one Load makes.
  void UseModes(cGame* match3Mode, cGame* memoryMode, cGame* hogMode);

  cGame* mode = nullptr;
  cGame* match3 = nullptr;
  cGame* memory = nullptr;
  cGame* hog = nullptr;
  cMessageGo* banner = nullptr;
  GameGui* bar = nullptr;
  cjMessage* message = nullptr;
  cLevelWin* levelWin = nullptr;
  cHelp* help = nullptr;
  vornBitmapFont* font = nullptr;
  uint32_t clockTick = 0;
  uint32_t clockPeriod = 10000;
  GameScreenState state = GameScreenState::GAME_START;
  int32_t lostStep = 0;
  int32_t finishStep = 0;
  bool heartbeat = false;
  int music = 0;
  int heart = 0;
  int sndStart = 0, sndLose = 0, sndWin = 0;
  float finishDelay = 0.0f;
  bool skipped = false, timeRecord = false, scoreRecord = false;
  bool dolphinUp = false, seahorseUp = false, seastarUp = false, turtleUp = false;
  int32_t top10Place = -1;
  int32_t finishedLevel = 0;  // index of the level the last level end finished
  bool clockStarted = false;
  char levelName[32] = {};
  char levelFile[64] = {};

  // The millisecond clock the level clock reads; tests put a virtual one here.
  uint32_t (*tickCount)() = nullptr;

 protected:
  // This frame's clicked window control of the shared window set (0 none);
  // updates the set.
  virtual int WindowControl(float dt);
  // The bar button clicked in this frame.
  virtual GameGuiButton BarButton();
  // Captures the frame and switches from this screen to `screen`.
  virtual void LeaveFor(int screen, int transitionKind);

 private:
  void UpdatePlaying(float dt);
  void FinishLevel(float dt);
  void UpdateLost(float dt);
  void UpdatePaused(float dt);
  void UpdateHelp(float dt);
  void UpdateToMenu(float dt);
  void UpdateConfirm(float dt, int control, bool skip);

  uint32_t Now() const;
  void OpenWindow(int id);
  void CloseWindow(int id);
  bool WindowMoving(int id);
  void OpenHelp();
  void Lose(const char* textKey);
  // The mode is loaded with this profile's level of this run: only then may
  // its state go into the profile.
  void LoadHeld();
  void SaveHeld();

  bool m_held = false;
  int32_t m_heldSlot = -1;
  std::string m_heldName;
};

// The game screen's state, for the application's Escape: false for any
// other screen.
bool IsGameScreenPlaying(vornWidget* screen);
