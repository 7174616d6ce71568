// VORN_Impl: graphics device and virtual screen.
#include "engine/core/vorn_impl.h"

bool VORN_Impl::BeginScene(vornTarget*) { return false; }
void VORN_Impl::EndScene() { }
void VORN_Impl::ClearTarget(uint32_t) { }
void VORN_Impl::SetClipRect(int, int, int, int) { }
void VORN_Impl::SetViewTransform(float, float, float, float, float, float, float) { }
bool VORN_Impl::CreateDevice() { return false; }
bool VORN_Impl::CreateDeviceResources() { return false; }
bool VORN_Impl::ResetDevice() { return false; }
void VORN_Impl::ReleaseGraphics() { }
void VORN_Impl::SetupProjection(int, int) { }
void VORN_Impl::ApplyWindowStyle() { }
void VORN_Impl::ResizeBackBuffer(int, int) { }
bool VORN_Impl::HasDevice() const { return false; }
bool VORN_Impl::InScene() const { return false; }
void VORN_Impl::SwitchFullscreen(bool windowed) { m_windowed = windowed; }
void VORN_Impl::ApplyFrameRateToDevice(int, int) { }
void VORN_Impl::ApplyFilter() { }
