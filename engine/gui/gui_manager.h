// The GUI manager: owns a list of widgets, updates them once per frame,
// routes the frame's keys to the focused widget and the mouse to the captured
// widget or to the topmost enabled widget under it, and reports the id of the
// widget activated in the frame. It draws its widgets in list order.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

class vornGUIObject;

class vornGUIManager {
 public:
  vornGUIManager();
  // Deletes every widget, in list order.
  ~vornGUIManager();
  vornGUIManager(const vornGUIManager&) = delete;
  vornGUIManager& operator=(const vornGUIManager&) = delete;

  // Takes ownership; appended at the tail, so drawn over and hit before the
  // widgets added earlier.
  void AddWidget(vornGUIObject* widget);
  // The first widget in list order with that id, or null.
  vornGUIObject* FindWidget(int id);
  void FocusWidget(int id);
  void Render();
  // Hands this frame's button edges, wheel and mouse to one widget; true
  // when it reports activation.
  bool SendMouse(vornGUIObject* widget);
  // The id of the widget activated in this frame, or 0.
  int Update(float dt);

  vornGUIObject* first = nullptr;
  vornGUIObject* captured = nullptr;  // gets the mouse until both buttons are up
  vornGUIObject* focused = nullptr;
  vornGUIObject* hovered = nullptr;
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  int32_t wheel = 0;
  bool leftPressed = false;
  bool leftReleased = false;
  bool rightPressed = false;
  bool rightReleased = false;

  static c_VORN* s_engine;  // class-wide; one reference per manager

 private:
  c_VORN* m_reference;
};
