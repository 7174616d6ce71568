// VORN_Impl: input and events, forwarded to the input subsystem.
#include "engine/core/key_names.h"
#include "engine/core/vorn_impl.h"
#include "platform/window.h"

// Hands the engine's input slots to m_input, which owns the event queue, key state and mouse
// position. EngineWindowProc feeds it through QueueEvent, and the frame callback reads it through
// the getters and PopEvent. The main loop calls ClearFrameInput after the render callback, so
// edges, queued events and wheel steps last for one frame.
void VORN_Impl::GetMousePosition(float* x, float* y) { m_input.MousePosition(x, y); }

void VORN_Impl::SetMousePosition(float x, float y) {
  if (platform::Window* window = Window()) window->WarpMouse(static_cast<int>(x), static_cast<int>(y));
}

int VORN_Impl::GetWheelDelta() { return m_input.WheelDelta(); }
bool VORN_Impl::IsCursorInWindow() { return m_input.CursorInWindow(); }
bool VORN_Impl::WasKeyPressed(int key) { return m_input.WasPressed(key); }
bool VORN_Impl::WasKeyReleased(int key) { return m_input.WasReleased(key); }
bool VORN_Impl::IsKeyHeld(int key) { return m_input.IsHeld(key); }
// The range check guards the table index: 255 is the last key looked up, while -1 or 256 gives
// "?".
const char* VORN_Impl::GetKeyLabel(int key) { return key >= 0 && key < 256 ? g_keyNames[key] : "?"; }
int VORN_Impl::GetLastKey() { return m_input.LastKey(); }
int VORN_Impl::GetLastChar() { return m_input.LastChar(); }
bool VORN_Impl::PopEvent(vornEvent* out) { return m_input.Pop(out); }

// The scan code is dropped here; the queue works from the key alone.
void VORN_Impl::QueueEvent(int kind, int key, int /*scanCode*/, int flags, int x, int y) {
  m_input.Queue(kind, key, flags, x, y);
}

void VORN_Impl::ClearFrameInput() { m_input.ClearFrame(); }
void VORN_Impl::UpdateMouseOver() { m_input.UpdateMouseOver(); }
void VORN_Impl::InitMouse() { m_input.Init(); }
void VORN_Impl::ScreenToVirtual(int x, int y, int* vx, int* vy) { m_input.ScreenToVirtual(x, y, vx, vy); }
void VORN_Impl::VirtualToScreen(int vx, int vy, int* x, int* y) { m_input.VirtualToScreen(vx, vy, x, y); }
void VORN_Impl::ClientToVirtualClamped(int x, int y, float* vx, float* vy) {
  m_input.ClientToVirtualClamped(x, y, vx, vy);
}
