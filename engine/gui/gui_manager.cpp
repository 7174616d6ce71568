/*
 * Runs a linked list of owned widgets through one update and one draw per frame. Update reads the
 * input, lets the widgets move, offers the key to the focused one, and then passes the mouse to
 * the captured widget or to the last-added enabled one under it. SendMouse sets capture and focus
 * on a press, and the captured widget keeps the mouse until both buttons are up.
 */
#include "engine/gui/gui_manager.h"

#include "engine/gui/gui_object.h"
#include "engine/util/engine_override.h"

namespace {

// Virtual-key codes of the mouse buttons.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

}  // namespace

c_VORN* vornGUIManager::s_engine = nullptr;

vornGUIManager::vornGUIManager() {
  m_reference = vornAcquireToolkitEngine();
  s_engine = m_reference;
}

vornGUIManager::~vornGUIManager() {
  vornGUIObject* w = first;
  while (w) {
    // The link is read first because the widget is gone after the delete.
    vornGUIObject* following = w->next;
    delete w;
    w = following;
  }
  first = captured = focused = hovered = nullptr;
  vornReleaseToolkitEngine(m_reference);
}

void vornGUIManager::AddWidget(vornGUIObject* widget) {
  if (!widget) return;
  widget->manager = this;
  widget->next = nullptr;
  widget->previous = nullptr;
  if (!first) {
    first = widget;
    return;
  }
  vornGUIObject* tail = first;
  while (tail->next) tail = tail->next;
  tail->next = widget;
  widget->previous = tail;
}

vornGUIObject* vornGUIManager::FindWidget(int id) {
  for (vornGUIObject* w = first; w; w = w->next)
    if (w->id == id) return w;
  return nullptr;
}

void vornGUIManager::FocusWidget(int id) {
  vornGUIObject* w = FindWidget(id);
  if (w == focused) return;
  if (!w) {
    if (focused) focused->SetFocused(false);
    focused = nullptr;
    return;
  }
  // A widget that can't take the focus leaves the present owner alone, while an unknown id clears
  // the focus above.
  if (w->isStatic || !w->visible || !w->enabled) return;
  if (focused) focused->SetFocused(false);
  w->SetFocused(true);
  focused = w;
}

void vornGUIManager::Render() {
  for (vornGUIObject* w = first; w; w = w->next)
    if (w->visible) w->Render();
}

bool vornGUIManager::SendMouse(vornGUIObject* widget) {
  bool activated = false;
  if (leftPressed) {
    captured = widget;
    FocusWidget(widget->id);
    activated = widget->OnLeftButton(true);
  }
  if (rightPressed) {
    captured = widget;
    FocusWidget(widget->id);
    // Once one handler reports activation the later ones are skipped, but a right press still
    // moves capture and focus.
    if (!activated) activated = widget->OnRightButton(true);
  }
  if (leftReleased && !activated) activated = widget->OnLeftButton(false);
  if (rightReleased && !activated) activated = widget->OnRightButton(false);
  if (wheel != 0 && !activated) activated = widget->OnWheel(wheel);
  if (activated) return true;
  return widget->OnMouseMove(mouseX - widget->rect.x1, mouseY - widget->rect.y1);
}

int vornGUIManager::Update(float dt) {
  c_VORN* e = s_engine;
  if (!e) return 0;
  e->GetMousePosition(&mouseX, &mouseY);
  leftPressed = e->WasKeyPressed(kLeftButton);
  leftReleased = e->WasKeyReleased(kLeftButton);
  rightPressed = e->WasKeyPressed(kRightButton);
  rightReleased = e->WasKeyReleased(kRightButton);
  wheel = e->GetWheelDelta();

  // Widgets move before the hit test, so the mouse is checked against this frame's rects.
  for (vornGUIObject* w = first; w; w = w->next) w->Update(dt);

  const int key = e->GetLastKey();
  // Mouse buttons share the key codes, so they are kept from the focused widget here.
  if (focused && key != 0 && key != kLeftButton && key != kRightButton) {
    if (focused->OnKey(key, e->GetLastChar())) return focused->id;
  }

  const bool leftHeld = e->IsKeyHeld(kLeftButton);
  const bool rightHeld = e->IsKeyHeld(kRightButton);

  if (captured) {
    vornGUIObject* c = captured;
    const bool activated = SendMouse(c);
    // Capture ends only after SendMouse, so the widget still receives the release, wherever the
    // mouse is.
    if (!leftHeld && !rightHeld) captured = nullptr;
    return activated ? c->id : 0;
  }

  vornGUIObject* tail = first;
  while (tail && tail->next) tail = tail->next;
  // Walking back from the tail finds the widget drawn last, and so on top, first.
  for (vornGUIObject* w = tail; w; w = w->previous) {
    if (!w->enabled || !w->rect.Contains(mouseX, mouseY)) continue;
    if (w != hovered) {
      if (hovered) hovered->SetHovered(false);
      w->SetHovered(true);
      hovered = w;
    }
    return SendMouse(w) ? w->id : 0;
  }
  if (hovered) hovered->SetHovered(false);
  hovered = nullptr;
  return 0;
}
