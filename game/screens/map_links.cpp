/*
 * Joins the map to the game screen and the achievements panel through two function pointers, so
 * the map needs neither class. LinkMapScreen installs both or clears both; the functions behind
 * them forward the map's calls.
 */
#include "game/screens/map_links.h"

#include "game/panels/achieve.h"
#include "game/screens/game_screen.h"
#include "game/screens/map_screen.h"

namespace {

// The achievements panel as the map drives it.
class MapAchieve final : public MapAchievePanel {
 public:
  void SetLevels(const int32_t levels[4]) override { m_panel.SetLevels(levels[0], levels[1], levels[2], levels[3]); }
  void Open() override { m_panel.Open(); }
  bool IsClosed() override { return m_panel.IsClosed(); }
  void Update(float dt) override { m_panel.Update(dt); }
  void Render() override { m_panel.Render(); }

 private:
  cAchieve m_panel;
};

// The caller owns the panel; the map deletes it in its destructor.
MapAchievePanel* MakeMapAchieve() { return new MapAchieve; }

cjGame* g_linkedGame = nullptr;

void HandToGame(int mode, const char* name, const char* file) {
  if (g_linkedGame) g_linkedGame->SetLevel(mode, name, file);
}

}  // namespace

void LinkMapScreen(vornWidget* gameScreen) {
  // A widget that is no cjGame gives null here, just as a null argument does, and so clears both
  // links.
  g_linkedGame = dynamic_cast<cjGame*>(gameScreen);
  SetMapAchievePanelMaker(g_linkedGame ? &MakeMapAchieve : nullptr);
  SetMapLevelHandoff(g_linkedGame ? &HandToGame : nullptr);
}
