// The game's own picture button: it polls the mouse itself, is hit-tested at
// the place its owner gave it for the last drawing, and keeps one click
// pending until its owner takes it.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

class vornSprite;

// The picture pair "guiButton<Name>1" (released) and "guiButton<Name>2"
// (hovered and pressed).
enum ButtonKind : int32_t {
  BUTTON_OK = 1,
  BUTTON_YES = 2,
  BUTTON_NO = 3,
  BUTTON_CLOSE = 4,
  BUTTON_CREATE = 5,
  BUTTON_DELETE = 6,
  BUTTON_NEXT = 7,
  BUTTON_PREV = 8,
  BUTTON_HSEL = 9,
  BUTTON_DETAILS = 10,
  BUTTON_TIMED = 11,
  BUTTON_UNTIMED = 12,
};

// Sprite names of a kind's pair; null for a kind outside 1..12.
const char* ButtonPictureName(int kind, bool pressed);

class Button : public vornBasic {
 public:
  // Kind 1 pictures at scale 0: invisible and not hittable until scaled.
  Button();
  ~Button() override;
  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;

  // A kind outside 1..12 is refused and the pictures stay.
  void SetKind(int kind);
  void SetPosition(float px, float py) {
    x = px;
    y = py;
  }
  void SetScale(float s) { scale = s; }
  void Update(float dt);
  // The pending click, taken.
  bool WasClicked();
  void Render(float alpha);

  bool held = false;
  bool clicked = false;
  bool hover = false;
  vornSprite* normal = nullptr;   // owned copies
  vornSprite* pressed = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float scale = 0.0f;
  int kind = 0;

 private:
  void TakePictures(int newKind);
};

// An own copy of a declared sprite; a name the script does not declare gives
// an empty picture (and one line on standard error) instead of a crash.
vornSprite* CopyGameSprite(const char* name);
