// The level map (SCREEN_MAP): the "map" scene with a pearl for every reached
// level, the octopus, the crab and the heroine, who talks in a speech bubble
// (RunDialogScript, one step per call). The map bar leads to a level, the
// achievements panel, the exit and new-game windows; the map leaves for the
// game screen, a briefing comic or the main menu. Typing the cheat word opens
// every level.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/vorn_widget.h"
#include "game/scene/map_objects.h"
#include "game/screens/level_list.h"

class CrabObj;
class Dialog;
class LorvaneObj;
class MapGui;

enum MapState : int32_t {
  MAP_OPENBAR = 1,
  MAP_WAITBAR = 2,
  MAP_ACTIVE = 3,
  MAP_EXITWINDOW = 4,
  MAP_NEWGAMEWINDOW = 5,
  MAP_ACHIEVEMENTS = 6,
  MAP_TOGAME = 7,
  MAP_TOMENU = 8,
};

// The achievements panel as the map uses it; the panel class derives from it.
class MapAchievePanel {
 public:
  virtual ~MapAchievePanel() = default;
  // Dolphin, Seahorse, Seastar, Turtle: 0..3 each.
  virtual void SetLevels(const int32_t levels[4]) = 0;
  virtual void Open() = 0;
  virtual bool IsClosed() = 0;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
};
// Makes the map's panel at Load; without one the achievements close at once.
using MapAchievePanelMaker = MapAchievePanel* (*)();
void SetMapAchievePanelMaker(MapAchievePanelMaker maker);

// Hands the level to play to the game screen (its SetLevel) before the map
// leaves for it; file is the level file without ".lvl".
using MapLevelHandoff = void (*)(int mode, const char* name, const char* file);
void SetMapLevelHandoff(MapLevelHandoff handoff);

// The last six key codes typed on the map (the oldest first) and the pearl
// growth timer; both keep their values across visits.
extern char g_typedKeys[7];
extern float g_pearlTimer;

class cMap final : public vornWidget, public PearlListener {
 public:
  static constexpr const char* kCheatWord = "KASTOW";

  cMap();
  ~cMap() override;
  cMap(const cMap&) = delete;
  cMap& operator=(const cMap&) = delete;

  void Load() override;
  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  // One frame after the GUI window set's update, which activated the
  // control of that id (0 none).
  bool Advance(float dt, int activated);
  int LoadLevelList();
  void Restart();
  void RunDialogScript();
  void SetHoverLabel(const char* text, int x, int y) override;
  void SelectLevel(int levelIndex) override;

  MapGui* bar = nullptr;
  LorvaneObj* heroine = nullptr;  // the scene owns it; null while hidden
  CrabObj* crab = nullptr;        // the scene owns it; null while hidden
  MapAchievePanel* achievements = nullptr;
  int32_t state = MAP_OPENBAR;
  Dialog* dialog = nullptr;
  int32_t pearlCount = 0;
  int32_t scriptStep = 0;
  bool bubbleWasShown = false;
  std::vector<LevelEntry> levels;
  int32_t selectedLevel = -1;
  char hoverText[256] = {};
  int32_t hoverX = -1;
  int32_t hoverY = 0;

 private:
  void Enter(bool withMusic);
  void TypeKey();
  void GrowPearls(float dt);
  // Bar result and windows; true when the map switched screens.
  bool StepState(int activated);
  void LeaveToPlay(int index);
  void SwitchTo(int next, int transitionKind);
  void OpenWindow(int id);
  void CloseWindow(int id);
  int WindowKind(int id);
  void OpenAchievements();
  void NewGame();
  // The profile's levels brought into the list: -1 when the list is empty.
  int CurrentIndex() const;
  int ReachedCount() const;
  // Script places of level i (clamped into the list).
  void PearlPlace(int i, float* x, float* depth, float* row) const;
  void SayAt(float x, float y, int type, const char* key);
  // When the open line was answered OK: it fades and the script goes to nextStep.
  bool AnsweredOk(int nextStep);
  void GreetAtFirstPearl(const char* key);
  void SwimToPearl(int i);
  void PlaceAtPearl(int i);
  // The four sections of the script; swimToPrevious: the heroine swims to
  // the last level's pearl instead of being placed there.
  void ScriptSaved();
  void ScriptFirst();
  void ScriptHint();
  void ScriptOther(bool swimToPrevious);
  void RunChosenSection(bool swimToPrevious);
};
