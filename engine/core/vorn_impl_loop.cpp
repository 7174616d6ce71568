// VORN_Impl: window and main loop.
#include "engine/core/vorn_impl.h"

bool VORN_Impl::Initialize() { return false; }
void VORN_Impl::Shutdown() { }
bool VORN_Impl::RunMainLoop() { return false; }
float VORN_Impl::GetRunTime() { return 0.0f; }
float VORN_Impl::GetFrameDelta() { return 0.0f; }
int VORN_Impl::GetFramesPerSecond() { return 0; }
