// VORN_Impl: input and events.
#include <algorithm>
#include <cmath>

#include "engine/core/key_names.h"
#include "engine/core/screen_fit.h"
#include "engine/core/vorn_impl.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

bool ValidKey(int key) { return key >= 0 && key < 256; }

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

void VORN_Impl::GetMousePosition(float* x, float* y) {
  if (x) *x = m_mouseX;
  if (y) *y = m_mouseY;
}

void VORN_Impl::SetMousePosition(float x, float y) {
  if (m_window) m_window->WarpMouse(static_cast<int>(x), static_cast<int>(y));
}

int VORN_Impl::GetWheelDelta() { return m_wheel; }
bool VORN_Impl::IsCursorInWindow() { return m_mouseOver; }
bool VORN_Impl::WasKeyPressed(int key) { return ValidKey(key) && (m_keyEdges[key] & 1) != 0; }
bool VORN_Impl::WasKeyReleased(int key) { return ValidKey(key) && (m_keyEdges[key] & 2) != 0; }
bool VORN_Impl::IsKeyHeld(int key) { return ValidKey(key) && m_keyHeld[key]; }
const char* VORN_Impl::GetKeyLabel(int key) { return ValidKey(key) ? g_keyNames[key] : "?"; }
int VORN_Impl::GetLastKey() { return m_lastKey; }
int VORN_Impl::GetLastChar() { return m_lastChar; }

bool VORN_Impl::PopEvent(vornEvent* out) {
  if (m_eventCount == 0) return false;
  if (out) static_cast<vornEventFields&>(*out) = m_events[m_eventHead];
  m_eventHead = (m_eventHead + 1) % kEventQueueCapacity;
  --m_eventCount;
  return true;
}

void VORN_Impl::QueueEvent(int kind, int key, int /*scanCode*/, int flags, int x, int y) {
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
      if (!(flags & VORN_MOD_REPEAT) && ValidKey(key)) m_keyEdges[key] |= 1;
      ev.character = platform::ToAscii(key, m_keyMods);
      ev.key = key;
      break;
    case VORN_EV_KEYUP:
      if (ValidKey(key)) m_keyEdges[key] |= 2;
      ev.character = platform::ToAscii(key, m_keyMods);
      ev.key = key;
      break;
    case VORN_EV_BUTTONDOWN:
      ev.key = key;
      if (ValidKey(key)) m_keyEdges[key] |= 1;
      if (m_window) m_window->CaptureMouse(true);
      m_captured = true;
      break;
    case VORN_EV_BUTTONUP: {
      ev.key = key;
      if (ValidKey(key)) m_keyEdges[key] |= 2;
      if (m_window) {
        m_window->CaptureMouse(false);
        int px = 0, py = 0;
        VirtualToScreen(static_cast<int>(m_mouseX), static_cast<int>(m_mouseY), &px, &py);
        m_window->WarpMouse(px, py);
      }
      ev.x = std::trunc(m_mouseX);
      ev.y = std::trunc(m_mouseY);
      m_captured = false;
      break;
    }
    case VORN_EV_WHEEL:
      ev.wheel = key;
      break;
    default:
      break;
  }
  ev.modifiers = flags | ModifierFlags(m_keyMods);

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
    case VORN_EV_WHEEL:
      m_wheel += ev.wheel;
      break;
    default:
      break;
  }
}

void VORN_Impl::ClearFrameInput() {
  m_keyEdges.fill(0);
  m_eventHead = 0;
  m_eventCount = 0;
  m_lastKey = 0;
  m_lastChar = 0;
  m_wheel = 0;
}

void VORN_Impl::UpdateMouseOver() { m_mouseOver = m_captured || (m_window && m_window->HasMouseFocus()); }

void VORN_Impl::InitMouse() {
  // The cursor's client pixel, taken onto the virtual screen like every
  // later position.
  int px = 0, py = 0;
  if (m_window) m_window->GetMousePosition(&px, &py);
  ClientToVirtualClamped(px, py, &m_mouseX, &m_mouseY);
  m_keyEdges.fill(0);
}

void VORN_Impl::ScreenToVirtual(int x, int y, int* vx, int* vy) {
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  vorn::ScreenToVirtualPoint(w, h, x, y, vx, vy);
}

void VORN_Impl::ClientToVirtualClamped(int x, int y, float* vx, float* vy) {
  int ix = 0, iy = 0;
  ScreenToVirtual(x, y, &ix, &iy);
  *vx = static_cast<float>(std::clamp(ix, 0, 1023));
  *vy = static_cast<float>(std::clamp(iy, 0, 767));
}

void VORN_Impl::VirtualToScreen(int vx, int vy, int* x, int* y) {
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  vorn::VirtualToScreenPoint(w, h, vx, vy, x, y);
}
