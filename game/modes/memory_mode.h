// The memory mode: the level's small oysters hide pictures of eight kinds;
// two opened in turn are found when their kinds are equal and close again
// otherwise. The level is won when no unmatched card is left. Once per
// profile a bubble over a card explains the mode.
#pragma once

#include <cstdint>

#include "game/modes/game_mode.h"
#include "game/modes/mode_level.h"

class Dialog;
class OysterMiniObj;

// The picture kind of a card, 1 to 8. 3 and 5 show the same animation and
// still never pair.
enum MemoryCardKind : int32_t {
  CARD_JELLYFISH = 1,
  CARD_OYSTER = 2,
  CARD_COIN = 3,
  CARD_SHELL = 4,
  CARD_COIN_TWIN = 5,
  CARD_URCHIN_BLACK = 6,
  CARD_URCHIN_BLUE = 7,
  CARD_URCHIN_VIOLET = 8,
};

// The animation resource of a kind; null outside 1..8.
const char* MemoryCardAnimation(int32_t kind);

class cMemoryGame : public cGame {
 public:
  static constexpr uint32_t kHelpPeriodMs = 5000;

  cMemoryGame();
  ~cMemoryGame() override;
  cMemoryGame(const cMemoryGame&) = delete;
  cMemoryGame& operator=(const cMemoryGame&) = delete;

  // AquaObj
  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  // cGame
  void UpdateGame(float) override {}
  void Show() override { m_shown = true; }
  void Hide() override { m_shown = false; }
  bool IsShown() override { return m_shown; }
  GameResult GetResult() override { return m_allFound ? GAME_WON : GAME_RUNNING; }
  // False when the level cannot be read; the scene's cards then stay.
  bool LoadLevel(const char* name) override;
  void SaveState() override;

  // Places a read level: the scene's cards close and fade away, the level's
  // cards join the scene (g_aquarium).
  void ApplyLevel(const MemoryLevelFile& level);

  Dialog& Bubble() { return *m_dialog; }

 private:
  bool ParseLevel(const char* fileName);
  void UpdateHelp(float dt, AquaList& scene);
  // The pair step; true when two cards are opening or open.
  bool UpdatePair(AquaList& scene);

  bool m_shown = false;
  bool m_allFound = false;
  Dialog* m_dialog = nullptr;
  uint32_t m_helpTick = 0;
  uint32_t m_helpPeriod = kHelpPeriodMs;
};
