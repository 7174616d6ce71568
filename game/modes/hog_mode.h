// The hidden-object mode: the level's items hide in the scene, a waving sail
// at the right edge lists up to five of their names, and clicks find them.
// Every sixth click in a row that finds nothing costs 10 s; a hint shows the
// first listed item once 15 s have passed since the last; the heroine
// explains the mode once per profile.
#pragma once

#include <cstdint>

#include "engine/util/vorn_array.h"
#include "game/modes/game_mode.h"
#include "game/modes/mode_level.h"

class Dialog;
class LorvaneObj;
class vornSprite;

// One name of the list to find.
struct HOGListItem {
  int32_t count = 0;  // further items of the name (0: one left)
  char name[kModeNameSize] = {};
};

class cHOG : public cGame {
 public:
  static constexpr int kShownNames = 5;
  static constexpr float kPanelOpenX = 752.0f;
  static constexpr float kPanelClosedX = 962.0f;
  static constexpr float kHintSeconds = 15.0f;
  static constexpr float kPenaltyMs = 10000.0f;

  // Clamps the profile's tutorial step to 6, so the last bubble comes back
  // once per run for a profile that has seen it.
  cHOG();
  ~cHOG() override;
  cHOG(const cHOG&) = delete;
  cHOG& operator=(const cHOG&) = delete;

  // AquaObj
  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  // cGame
  void UpdateGame(float dt) override;
  void Show() override;
  void Hide() override;
  bool IsShown() override { return m_shown; }
  GameResult GetResult() override;
  // Always true: a level that cannot be read leaves the previous list.
  bool LoadLevel(const char* name) override;
  void SaveState() override;

  // For the bar's hint button.
  bool CanHint() const { return m_hintTimer > kHintSeconds; }
  bool RequestHint();

  // Places a read level: the previous items are sent away, its items join
  // the scene (g_aquarium) and the list is rebuilt with equal names merged.
  void ApplyLevel(const HogLevelFile& level);

  // For the level end and the tests.
  bool NoHint() const { return m_noHint; }
  int32_t WrongClicks() const { return m_wrongClicks; }
  int ListSize() const { return m_list.Count(); }
  const HOGListItem& ListEntry(int i) const { return *m_list[i]; }
  float PanelX() const { return m_panelX; }
  float HintTimer() const { return m_hintTimer; }
  Dialog& Bubble() { return *m_dialog; }

 private:
  bool ParseLevel(const char* fileName);
  void UpdateTutorial(float dt, AquaList& scene);
  void ShowHint(AquaList& scene);
  void Click(float x, float y, AquaList& scene);
  void ShowBubble(const char* textKey);
  void DrawSail(float x, float y, float phase, float texelX, float texelY);
  void DrawStrip(float x, float y, float texelX, float texelY, float w, float h);
  void ClearList();

  bool m_shown = false;
  vornSprite* m_sail = nullptr;  // the resource manager's
  float m_sailPhase = 0.0f;
  float m_hintTimer = 0.0f;
  float m_panelX = kPanelClosedX;
  bool m_listOpen = false;
  bool m_hintAsked = false;
  bool m_noHint = true;
  int32_t m_wrongClicks = 0;
  vornArray<HOGListItem*> m_list;
  Dialog* m_dialog = nullptr;
};
