// The widget base of the GUI toolkit. A widget is made by game code, handed
// to a vornGUIManager that owns it from then on, and reached by the manager
// only through the virtual operations below. Their order is fixed: callers
// rely on the slot numbers, so nothing is ever inserted between them.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/util/geometry.h"

class vornGUIManager;

// The 1024 x 768 virtual screen the widgets live on.
constexpr float kGuiScreenWidth = 1024.0f;
constexpr float kGuiScreenHeight = 768.0f;

// (trunc(alpha x 255) << 24) | 0xFFFFFF: white at a window's alpha, which is
// kept to 0..1 so that a stray value never wraps into the colour bytes.
uint32_t vornGuiAlphaColor(float alpha);

class vornGUIObject {
 public:
  vornGUIObject(int id, bool isStatic);
  vornGUIObject(const vornGUIObject&) = delete;
  vornGUIObject& operator=(const vornGUIObject&) = delete;

  /*  0 */ virtual ~vornGUIObject();
  /*  1 */ virtual void Render() = 0;
  /*  2 */ virtual void Update(float dt);
  /*  3 */ virtual void Reserved3();
  /*  4 */ virtual void Reserved4();
  /*  5 */ virtual void Reserved5();
  /*  6 */ virtual bool IsIdle();
  /*  7 */ virtual void SetFocused(bool gained);
  /*  8 */ virtual void SetHovered(bool entered);
  // x, y: the mouse relative to the rect's top-left corner. A true result
  // from 9-13 means the widget was activated in this frame.
  /*  9 */ virtual bool OnMouseMove(float x, float y);
  /* 10 */ virtual bool OnLeftButton(bool down);
  /* 11 */ virtual bool OnRightButton(bool down);
  /* 12 */ virtual bool OnWheel(int steps);
  /* 13 */ virtual bool OnKey(int vk, int ch);
  /* 14 */ virtual void SetColor(uint32_t argb);

  int32_t id;
  bool isStatic;        // never takes the keyboard focus
  bool visible = true;  // only visible widgets are drawn
  bool enabled = true;  // only enabled widgets are hit by the mouse
  vornRect rect;        // on the virtual screen, recomputed by every update
  uint32_t color = 0xFFFFFFFFu;
  vornGUIManager* manager = nullptr;
  vornGUIObject* next = nullptr;  // the manager's list
  vornGUIObject* previous = nullptr;

  // Class-wide: one reference is taken per widget made and given back per
  // widget destroyed.
  static c_VORN* s_engine;

 private:
  c_VORN* m_reference;  // the reference this widget took, given back by it
};
