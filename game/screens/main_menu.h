// The main menu over the "mainmenu" scene: the heroine swims between fixed
// points, the title bobs above, a welcome bubble greets the player once per
// run, and the scene's oyster is the menu. The options and profile screens
// run over it; play and exit leave it once the oyster has closed.
#pragma once

#include <cstdint>

#include "engine/app/vorn_widget.h"
#include "engine/core/c_vorn.h"
#include "engine/util/tick_timer.h"

class Dialog;
class LorvaneObj;
class OysterObj;
class vornSprite;

enum MainMenuState : int32_t {
  MAINMENU_START = 0,
  MAINMENU_MENU = 1,
  MAINMENU_PLAY = 2,
  MAINMENU_EXIT = 3,
};

struct MenuPoint {
  float x, height, depth;
};
constexpr int kMenuPointCount = 8;
extern const MenuPoint g_menuPoints[kMenuPointCount];

// The bobbing title over the menu.
class cLogoName final : public vornBasic {
 public:
  cLogoName();
  void Update(float dt);
  void Render();

  vornSprite* sprite;  // shared
  float x = 512.0f;
  float y = 111.0f;
  float phase = 0.0f;
  float scale = 1.0f;
};

// Whether the player has a profile to play with: a slot is chosen and its
// profile has a name other than the empty-slot text.
bool HasCurrentProfile();

// Writes the welcome format into out with the name in place of its first
// "%s"; "%%" gives '%', any other conversion is copied as it stands. Always
// terminated, cut at outSize - 1.
void FormatWelcome(char* out, int outSize, const char* format, const char* name);

class cMainMenu final : public vornWidget {
 public:
  static constexpr int kTextSize = 256;

  cMainMenu();
  ~cMainMenu() override;
  cMainMenu(const cMainMenu&) = delete;
  cMainMenu& operator=(const cMainMenu&) = delete;

  void OnShow() override;
  void OnHide() override;
  // The scene and the title; the screens over the menu call it in their
  // own update.
  void UpdateBackground(float dt);
  bool Update(float dt) override;
  bool Render() override;

  // The scene's heroine and oyster, looked up anew each time (a screen over
  // the menu may have loaded the scene again), or null when absent.
  static LorvaneObj* Heroine();
  static OysterObj* Oyster();

  cLogoName* logo = nullptr;  // owned while shown
  int32_t state = MAINMENU_START;
  int32_t point = 0;
  char text[kTextSize] = {};
  bool welcomeDone = false;
  Dialog* dialog;  // owned
  vornTickTimer timer;

 private:
  void Leave(int next);
};

// The main menu as registered with the application, or null.
cMainMenu* MainMenuScreen();
