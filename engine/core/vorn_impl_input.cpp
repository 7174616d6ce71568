// VORN_Impl: input and events.
#include "engine/core/vorn_impl.h"

void VORN_Impl::GetMousePosition(float*, float*) { }
void VORN_Impl::SetMousePosition(float, float) { }
int VORN_Impl::GetWheelDelta() { return 0; }
bool VORN_Impl::IsCursorInWindow() { return false; }
bool VORN_Impl::WasKeyPressed(int) { return false; }
bool VORN_Impl::WasKeyReleased(int) { return false; }
bool VORN_Impl::IsKeyHeld(int) { return false; }
const char* VORN_Impl::GetKeyLabel(int) { return nullptr; }
int VORN_Impl::GetLastKey() { return 0; }
int VORN_Impl::GetLastChar() { return 0; }
bool VORN_Impl::PopEvent(vornEvent*) { return false; }
void VORN_Impl::QueueEvent(int, int, int, int, int, int) { }
void VORN_Impl::ClearFrameInput() { }
void VORN_Impl::UpdateMouseOver() { }
void VORN_Impl::InitMouse() { }
void VORN_Impl::ScreenToVirtual(int, int, int*, int*) { }
void VORN_Impl::VirtualToScreen(int, int, int*, int*) { }
