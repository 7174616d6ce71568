// The life cycle the panels share: a board grows out of (512, 100) while it
// glides 270 px down, decelerating, and on closing shrinks while it glides a
// further 270 px down, accelerating. Content is placed at offsets scaled by
// the board's scales.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

class Button;
class vornBitmapFont;
class vornSprite;

struct PanelAnim {
  float x = 512.0f;
  float y = 100.0f;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float angle = 0.0f;
  float speed = 4.0f;

  // Back to the start of an opening.
  void Restart();
  // One step of the opening; true once the board is fully open.
  bool StepOpen(float dt);
  // One step of the closing; true in the step in which it closes (then the
  // transition layer's capture is armed).
  bool StepClose(float dt);
  float OffsetX(float a) const { return x + a * scaleX; }
  float OffsetY(float b) const { return y + b * scaleY; }
  // The board picture at (x, y), scaled by the panel's scales.
  void DrawBoard(vornSprite* board) const;
  // A button at offsets (a, b) on the board, scaled with it, drawn.
  void PlaceButton(Button* button, float a, float b) const;
  // For panels with the plain life (0 idle, 1 opening, 2 shown, 3 closing,
  // 4 closed): the step of the animation its state wants; true while shown,
  // when the panel takes its clicks.
  bool StepLife(int32_t& state, float dt);

  // Called when a panel finishes closing; the transition layer's capture by
  // default. Tests put a counter here.
  static void (*s_armCapture)();
};

// What the paged panels share: a board with its life, a close button and
// the page it shows, kept across openings.
class PagedPanel : public vornBasic {
 public:
  void Open() {
    state = 1;
    anim.Restart();
  }
  bool IsClosed() const { return state == 4; }

  vornBitmapFont* font = nullptr;
  vornSprite* board = nullptr;
  Button* close = nullptr;
  PanelAnim anim;
  int32_t state = 0;  // 0 idle, 1 opening, 2 shown, 3 closing, 4 closed
  int32_t page = 0;
};

// An own copy of the panel picture with its hot spot at its middle.
vornSprite* CopyPanelBoard(const char* name);
