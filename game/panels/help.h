// The puzzle help: eight match-3 pages with Prev, Next and Close. It opens
// again on the page it was closed on.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "game/panels/panel_anim.h"

class Button;
class vornBitmapFont;
class vornSprite;

constexpr int kHelpPages = 8;

class cHelp : public vornBasic {
 public:
  cHelp();
  ~cHelp() override;
  cHelp(const cHelp&) = delete;
  cHelp& operator=(const cHelp&) = delete;

  void Open();
  bool Update(float dt);
  bool Render();
  bool IsClosed() const { return state == 4; }

  vornBitmapFont* font = nullptr;
  vornSprite* board = nullptr;
  Button* close = nullptr;
  Button* prev = nullptr;
  Button* next = nullptr;
  vornSprite* pages[kHelpPages] = {};
  PanelAnim anim;
  int32_t state = 0;  // 0 idle, 1 opening, 2 shown, 3 closing, 4 closed
  int32_t page = 0;
};
