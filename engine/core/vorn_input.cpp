/*
 * Turns window messages into a ring of per-frame events, key edges and a mouse position on the
 * virtual screen. Queue fills in an event, stores it, then updates the last key, wheel sum or
 * mouse position from it. Held keys and modifiers are set separately, before Queue is called,
 * because the character and modifier flags of an event come from them. ClearFrame ends the frame's
 * data, and the host supplies the window and the screen size.
 */
#include "engine/core/vorn_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/c_vorn.h"
#include "engine/core/screen_fit.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

// Inclusive edges: clamped positions run from 0 to 1023 across and 0 to 767 down.
constexpr int kVirtualRight = 1023;
constexpr int kVirtualBottom = 767;

int32_t ModifierFlags(unsigned mods) {
  int32_t flags = 0;
  if (mods & platform::kModShift) flags |= VORN_MOD_SHIFT;
  if (mods & platform::kModCtrl) flags |= VORN_MOD_CTRL;
  if (mods & platform::kModAlt) flags |= VORN_MOD_ALT;
  if (mods & platform::kModCapsLock) flags |= VORN_MOD_CAPSLOCK;
  if (mods & platform::kModScrollLock) flags |= VORN_MOD_SCROLLLOCK;
  if (mods & platform::kModNumLock) flags |= VORN_MOD_NUMLOCK;
  return flags;
}

}  // namespace

void vornInput::MousePosition(float* x, float* y) const {
  if (x) *x = m_mouseX;
  if (y) *y = m_mouseY;
}

void vornInput::SetHeld(int key, bool down) {
  if (ValidKey(key)) m_keyHeld[key] = down;
}

void vornInput::ReleaseCapture() {
  platform::Window* window = m_host->InputWindow();
  if (window && m_captured) window->CaptureMouse(false);
  m_captured = false;
}

bool vornInput::Pop(vornEvent* out) {
  if (m_eventCount == 0) return false;
  // With a null out the event is still removed, just not copied.
  if (out) static_cast<vornEventFields&>(*out) = m_events[m_eventHead];
  m_eventHead = (m_eventHead + 1) % kEventQueueCapacity;
  --m_eventCount;
  return true;
}

void vornInput::Queue(int kind, int key, int flags, int x, int y) {
  platform::Window* window = m_host->InputWindow();
  vornEventFields ev;
  ev.kind = kind;
  if (x == kNoPosition || y == kNoPosition) {
    ev.x = m_mouseX;
    ev.y = m_mouseY;
  } else {
    ClientToVirtualClamped(x, y, &ev.x, &ev.y);
  }
  switch (kind) {
    case VORN_EV_KEYDOWN:
      // Auto-repeat still queues an event but sets no edge, so a key held down counts as pressed
      // once.
      if (!(flags & VORN_MOD_REPEAT) && ValidKey(key)) m_keyEdges[key] |= kWentDown;
      ev.character = platform::ToAscii(key, m_keyMods);
      ev.key = key;
      break;
    case VORN_EV_KEYUP:
      if (ValidKey(key)) m_keyEdges[key] |= kWentUp;
      ev.character = platform::ToAscii(key, m_keyMods);
      ev.key = key;
      break;
    case VORN_EV_BUTTONDOWN:
      ev.key = key;
      // Unlike keys, a button flagged as repeat, the second press of a double click, still sets
      // the edge.
      if (ValidKey(key)) m_keyEdges[key] |= kWentDown;
      if (window) window->CaptureMouse(true);
      m_captured = true;
      break;
    case VORN_EV_BUTTONUP: {
      ev.key = key;
      if (ValidKey(key)) m_keyEdges[key] |= kWentUp;
      if (window) {
        window->CaptureMouse(false);
        int px = 0, py = 0;
        // The cursor is put back at the last queued move position, and the event reports that
        // position instead of the message's own x and y.
        VirtualToScreen(static_cast<int>(m_mouseX), static_cast<int>(m_mouseY), &px, &py);
        window->WarpMouse(px, py);
      }
      ev.x = std::trunc(m_mouseX);
      ev.y = std::trunc(m_mouseY);
      m_captured = false;
      break;
    }
    case VORN_EV_WHEEL: ev.wheel = key; break;
    default: break;
  }
  ev.modifiers = flags | ModifierFlags(m_keyMods);

  // Dropping the oldest frees the slot written next: with head 10 and 4096 events, head becomes
  // 11, the count 4095, and the new event lands in (11 + 4095) % 4096 = 10.
  if (m_eventCount == kEventQueueCapacity) {
    m_eventHead = (m_eventHead + 1) % kEventQueueCapacity;  // drop the oldest
    --m_eventCount;
  }
  m_events[(m_eventHead + m_eventCount) % kEventQueueCapacity] = ev;
  ++m_eventCount;

  switch (kind) {
    case VORN_EV_KEYDOWN:
    case VORN_EV_BUTTONDOWN:
      m_lastKey = ev.key;
      m_lastChar = ev.character;
      break;
    case VORN_EV_MOUSEMOVE:
      m_mouseX = ev.x;
      m_mouseY = ev.y;
      break;
    // Steps add up over the frame, so 3 and then -1 leave 2.
    case VORN_EV_WHEEL: m_wheel += ev.wheel; break;
    default: break;
  }
}

// Held keys, modifiers, capture and mouse position survive, since they describe a state that
// outlasts the frame.
void vornInput::ClearFrame() {
  m_keyEdges.fill(0);
  m_eventHead = 0;
  m_eventCount = 0;
  m_lastKey = 0;
  m_lastChar = 0;
  m_wheel = 0;
}

void vornInput::UpdateMouseOver() {
  platform::Window* window = m_host->InputWindow();
  // A captured mouse counts as over the window even when a drag has left it.
  m_mouseOver = m_captured || (window && window->HasMouseFocus());
}

void vornInput::Init() {
  // The cursor's client pixel, taken onto the virtual screen like every
  // later position.
  int px = 0, py = 0;
  if (platform::Window* window = m_host->InputWindow()) window->GetMousePosition(&px, &py);
  ClientToVirtualClamped(px, py, &m_mouseX, &m_mouseY);
  m_keyEdges.fill(0);
}

void vornInput::ScreenToVirtual(int x, int y, int* vx, int* vy) {
  int w = 0, h = 0;
  // The size is asked for on every call, so a resized back buffer takes effect at once.
  m_host->InputScreenSize(&w, &h);
  vorn::ScreenToVirtualPoint(w, h, x, y, vx, vy);
}

void vornInput::ClientToVirtualClamped(int x, int y, float* vx, float* vy) {
  int ix = 0, iy = 0;
  ScreenToVirtual(x, y, &ix, &iy);
  *vx = static_cast<float>(std::clamp(ix, 0, kVirtualRight));
  *vy = static_cast<float>(std::clamp(iy, 0, kVirtualBottom));
}

void vornInput::VirtualToScreen(int vx, int vy, int* x, int* y) {
  int w = 0, h = 0;
  m_host->InputScreenSize(&w, &h);
  vorn::VirtualToScreenPoint(w, h, vx, vy, x, y);
}
