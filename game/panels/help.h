// The puzzle help: eight match-3 pages with Prev, Next and Close. It opens
// again on the page it was closed on.
#pragma once

#include <cstdint>

#include "game/panels/panel_anim.h"

class Button;
class vornBitmapFont;
class vornSprite;

constexpr int kHelpPages = 8;

class cHelp : public PagedPanel {
 public:
  cHelp();
  ~cHelp() override;
  cHelp(const cHelp&) = delete;
  cHelp& operator=(const cHelp&) = delete;

  bool Update(float dt);
  bool Render();

  Button* prev = nullptr;
  Button* next = nullptr;
  vornSprite* pages[kHelpPages] = {};
};
