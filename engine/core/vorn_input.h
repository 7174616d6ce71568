// Input and events: the event queue of the frame, key edges and held keys,
// the last key and character, the wheel and the mouse on the virtual screen.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "engine/core/vorn_event.h"

namespace platform {
class Window;
}  // namespace platform

// What the input needs from the rest of the engine: the window (capture,
// warps, mouse focus) and the size the virtual screen is fitted into.
class vornInputHost {
 public:
  virtual platform::Window* InputWindow() = 0;
  virtual void InputScreenSize(int* width, int* height) = 0;

 protected:
  ~vornInputHost() = default;
};

class vornInput {
 public:
  // Queue's x and y for an event without a position (keys, wheel): it takes
  // the current mouse position. For the wheel, key carries the steps.
  static constexpr int kNoPosition = INT32_MIN;
  static constexpr int kEventQueueCapacity = 4096;  // beyond it the oldest go

  explicit vornInput(vornInputHost* host) : m_host(host) {}

  void Queue(int kind, int key, int flags, int x, int y);
  bool Pop(vornEvent* out);
  void ClearFrame();
  void UpdateMouseOver();
  void Init();

  // The modifier state of the message at hand.
  void SetModifiers(unsigned mods) { m_keyMods = mods; }
  void SetHeld(int key, bool down);
  // Keys released while another window has the focus never reach us.
  void ForgetHeld() { m_keyHeld.fill(false); }
  // Ends a mouse capture the window still holds (the window is going).
  void ReleaseCapture();

  void MousePosition(float* x, float* y) const;
  int WheelDelta() const { return m_wheel; }
  bool CursorInWindow() const { return m_mouseOver; }
  static bool ValidKey(int key) { return key >= 0 && key < 256; }
  bool WasPressed(int key) const { return ValidKey(key) && (m_keyEdges[key] & kWentDown) != 0; }
  bool WasReleased(int key) const { return ValidKey(key) && (m_keyEdges[key] & kWentUp) != 0; }
  bool IsHeld(int key) const { return ValidKey(key) && m_keyHeld[key]; }
  int LastKey() const { return m_lastKey; }
  int LastChar() const { return m_lastChar; }

  void ScreenToVirtual(int x, int y, int* vx, int* vy);
  void VirtualToScreen(int vx, int vy, int* x, int* y);
  // A client pixel onto the virtual screen, clamped to its edges.
  void ClientToVirtualClamped(int x, int y, float* vx, float* vy);

 private:
  static constexpr uint8_t kWentDown = 1;  // bits of m_keyEdges
  static constexpr uint8_t kWentUp = 2;
  vornInputHost* m_host;
  std::array<vornEventFields, kEventQueueCapacity> m_events{};
  int m_eventHead = 0;
  int m_eventCount = 0;
  std::array<uint8_t, 256> m_keyEdges{};  // bit 1 went down, bit 2 went up this frame
  std::array<bool, 256> m_keyHeld{};      // keys and buttons 1, 2, 4 now down
  unsigned m_keyMods = 0;
  int m_lastKey = 0;
  int m_lastChar = 0;
  int m_wheel = 0;
  float m_mouseX = 0.0f;
  float m_mouseY = 0.0f;
  bool m_mouseOver = false;
  bool m_captured = false;
};
