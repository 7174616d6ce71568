// VORN_Impl: sound samples.
#include "engine/core/vorn_impl.h"

int VORN_Impl::LoadSample(const char*) { return 0; }
void VORN_Impl::FreeSample(int) { }
void VORN_Impl::FreeAllSamples() { }
void VORN_Impl::PlaySample(int, bool) { }
void VORN_Impl::PlaySampleOverlap(int) { }
void VORN_Impl::StopSample(int) { }
void VORN_Impl::PauseSample(int) { }
bool VORN_Impl::IsSamplePaused(int) { return false; }
bool VORN_Impl::IsSamplePlaying(int) { return false; }
void VORN_Impl::SetSampleVolume(int, float) { }
float VORN_Impl::GetSampleVolume(int) { return 0.0f; }
void VORN_Impl::SetSampleMasterVolume(float) { }
float VORN_Impl::GetSampleMasterVolume() { return 0.0f; }
VORN_SOUND2* VORN_Impl::CreateSoundObject(const char*) { return nullptr; }
void VORN_Impl::FreeSoundObject(VORN_SOUND2*) { }
bool VORN_Impl::OpenSound() { return false; }
void VORN_Impl::UpdateSound(float) { }
void VORN_Impl::CloseSound() { }
