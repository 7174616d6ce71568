// The two top bars of the game's own GUI: the level map's (Play, Menu, New
// game, Achievements) and the game screen's (Pause, Menu, Help, Hint, Skip,
// the time as a bar and a clock, the level name and the score). Both slide
// down from y -100 to 0 when opened and back up when closed; their buttons
// are fixed screen rectangles that take the mouse only while the bar is fully
// shown. The owner updates and draws its bar every frame, then asks for the
// button clicked.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/c_vorn.h"
#include "engine/util/geometry.h"

class vornSprite;
class vornBitmapFont;

enum MapGuiButton : int32_t {
  MAPGUI_NONE = 0,
  MAPGUI_PLAY = 1,
  MAPGUI_MENU = 2,
  MAPGUI_NEWGAME = 3,
  MAPGUI_ACHIEVE = 4,
};

enum GameGuiButton : int32_t {
  GAMEGUI_NONE = 0,
  GAMEGUI_PAUSE = 1,
  GAMEGUI_MENU = 2,
  GAMEGUI_HINT = 3,
  GAMEGUI_HELP = 4,
  GAMEGUI_SKIP = 5,
};

// The slide both bars share: fast in and slowing down, slow out and
// speeding up.
struct BarSlide {
  static constexpr float kHidden = -100.0f;

  // Ignored while moving or already open.
  bool Open();
  // Ignored while moving or already closed.
  bool Close();
  bool IsShown() const { return open && !moving; }
  // Moves y; only while moving, so a bar at rest keeps its speed.
  void Step(float dt);

  float y = kHidden;
  float glowAngle = 0.0f;
  float speed = 0.1f;
  bool open = false;
  bool moving = false;
};

// One button's hit state. A release over it counts as its click wherever the
// press began.
struct BarButton {
  bool clicked = false;
  bool hover = false;
};

// Colour of the time bar for the share r of the budget left.
uint32_t TimeBarColor(float r);
// The clock's whole milliseconds (negative counts as 0).
int ClockMilliseconds(float milliseconds);
// "mm:ss" of a time in milliseconds (negative counts as 0).
std::string ClockText(float milliseconds);
// The level title: format (the text "LevelName", one integer then one
// string conversion) filled with number and name; a format of any other
// shape gives the name alone.
std::string LevelTitle(const char* format, int number, const char* name);
// Whether format holds exactly one %d or %i conversion followed by one %s
// (flags, and a width and precision of up to three digits, allowed; "%%" is a
// literal).
bool IsIntThenStringFormat(const char* format);
// The text cut at a glyph boundary so that it is at most maxWidth wide at the
// font's current scale.
std::string FitText(vornBitmapFont* font, const std::string& text, float maxWidth);

class MapGui : public vornBasic {
 public:
  MapGui();
  ~MapGui() override;
  MapGui(const MapGui&) = delete;
  MapGui& operator=(const MapGui&) = delete;

  void Open();
  void Close();
  bool IsShown() const { return slide.IsShown(); }
  MapGuiButton GetResult() const;
  void Update(float dt);
  void Render();

  // The buttons' rectangles, in result order, on the virtual screen.
  static const vornRect kRects[4];

  vornSprite* panel = nullptr;
  vornSprite* playN = nullptr;
  vornSprite* menuN = nullptr;
  vornSprite* newGameN = nullptr;
  vornSprite* achieveN = nullptr;
  vornSprite* playHi = nullptr;
  vornSprite* menuHi = nullptr;
  vornSprite* newGameHi = nullptr;
  vornSprite* achieveHi = nullptr;
  vornSprite* glow = nullptr;  // own copy
  vornBitmapFont* font = nullptr;
  BarSlide slide;
  float playGlow = 0.0f;
  float menuGlow = 0.0f;
  BarButton buttons[4];  // Play, Menu, NewGame, Achieve
};

class GameGui : public vornBasic {
 public:
  GameGui();
  ~GameGui() override;
  GameGui(const GameGui&) = delete;
  GameGui& operator=(const GameGui&) = delete;

  // Also takes the level's time, budget, number and score from the profile.
  void Open();
  void Close();
  bool IsShown() const { return slide.IsShown(); }
  GameGuiButton GetResult() const;
  void Update(float dt);
  void Render(bool showHint, bool hintReady, bool showHelp, bool clockStarted);
  void Reset();

  enum Index { kPause, kMenu, kHelp, kHint, kSkip, kCount };
  static const vornRect kRects[kCount];  // by Index

  vornBitmapFont* num = nullptr;
  vornSprite* panel = nullptr;
  vornSprite* clearPicture = nullptr;
  vornSprite* normal[kCount] = {};
  vornSprite* hovered[kCount] = {};
  vornSprite* glow = nullptr;        // own copy
  vornSprite* timeScroll = nullptr;  // own copy: its rect and colour change per draw
  BarSlide slide;
  float pauseGlow = 0.0f;
  float menuGlow = 0.0f;
  float helpGlow = 0.0f;
  float skipGlow = 0.0f;
  float helpScale = 1.0f;
  float hintScale = 1.0f;
  float skipScale = 1.0f;
  BarButton buttons[kCount];
  float shownTime = 0.0f;
  float budget = 1.0f;
  int32_t levelNumber = 0;
  float shownScore = 0.0f;
  bool clockOn = true;

 private:
  void DrawTimeBar();
};
