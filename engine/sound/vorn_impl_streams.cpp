// VORN_Impl: streams and one-shot sounds.
#include "engine/core/vorn_impl.h"

void VORN_Impl::PauseAllAudio(bool) { }
void VORN_Impl::PlayStreamOnce(const char*, float) { }
int VORN_Impl::LoadStream(const char*) { return 0; }
void VORN_Impl::FreeStream(int) { }
void VORN_Impl::FreeAllStreams() { }
void VORN_Impl::PlayStream(int, bool, float) { }
void VORN_Impl::StopStream(int, float) { }
void VORN_Impl::PauseStream(int) { }
void VORN_Impl::SetStreamVolume(int, float) { }
float VORN_Impl::GetStreamVolume(int) { return 0.0f; }
bool VORN_Impl::IsStreamPaused(int) { return false; }
bool VORN_Impl::IsStreamPlaying(int) { return false; }
bool VORN_Impl::IsStreamFading(int) { return false; }
void VORN_Impl::SetStreamMasterVolume(float) { }
float VORN_Impl::GetStreamMasterVolume() { return 0.0f; }
