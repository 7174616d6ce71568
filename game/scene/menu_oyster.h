// The big oyster of the main-menu floor. It opens a second after it is made,
// and its own GUI window with the six menu lines fades in above it while the
// shell opens. The main-menu screen reads the chosen line and drives closing
// and reopening through the state.
#pragma once

#include <cstdint>

#include "game/scene/aqua_obj.h"

class vornAnimVAF;
class vornGUIManager;
class vornSprite;

// What GetResult reports beyond the states 0..7.
enum OysterResult : int32_t {
  OYSTER_PLAY = 8,
  OYSTER_OPTIONS = 9,
  OYSTER_PROFILES = 10,
  OYSTER_ABOUT = 11,
  OYSTER_HELP = 12,
  OYSTER_EXIT = 13,
};

// Ids of the oyster's own widgets.
enum OysterWidget : int32_t {
  OYSTER_WINDOW = 4096,
  OYSTER_BUTTON_PLAY = 4097,  // the five others follow in OysterResult order
  OYSTER_BUTTON_EXIT = 4102,
};

class OysterObj : public AquaObj {
 public:
  OysterObj();
  ~OysterObj() override;
  OysterObj(const OysterObj&) = delete;
  OysterObj& operator=(const OysterObj&) = delete;

  // The state at the start of the last update, or 8..13 in the frame a menu
  // line was chosen.
  int32_t GetResult() const { return m_result; }
  // 4 closes, 0 holds everything still, 6 hands the menu back.
  void SetState(int32_t state) { m_state = state; }

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

  vornGUIManager* Gui() { return m_gui; }

 private:
  // The window is idle and the shell shows the frame the window moves at.
  bool WindowMayMove();

  float m_x = 512.0f;
  float m_y;
  float m_depth = 600.0f;
  vornAnimVAF* m_animation;  // shared
  vornSprite* m_picture;     // shared
  vornGUIManager* m_gui;     // owned
  int32_t m_state = 1;
  int32_t m_result = 0;
  float m_timer = 0.0f;
  // Until the GUI's first update its lines have no place: drawn, they would
  // sit in the screen's top-left corner.
  bool m_guiPlaced = false;
  int UpdateGui(float dt);
};
