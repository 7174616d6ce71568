// VORN_Impl: sound samples, streams and one-shot sounds, forwarded to the
// sound layer.
#include "engine/core/vorn_impl.h"
#include "engine/sound/vorn_sound2.h"

// From here on, arguments go to m_sound unchanged and its answers come straight back. No handle,
// name or volume is checked at this level, so a rule about them belongs in m_sound.
bool VORN_Impl::OpenSound() { return m_sound.Open(); }
void VORN_Impl::UpdateSound(float dt) { m_sound.Update(dt); }
void VORN_Impl::CloseSound() { m_sound.Close(); }
// Samples and streams are looked up separately, so a handle from LoadSample means nothing to the
// stream calls, nor the other way round.
vornSample* VORN_Impl::SampleAt(int handle) { return m_sound.SampleAt(handle); }
vornStream* VORN_Impl::StreamAt(int handle) { return m_sound.StreamAt(handle); }

int VORN_Impl::LoadSample(const char* name) { return m_sound.LoadSample(name); }
void VORN_Impl::FreeSample(int handle) { m_sound.FreeSample(handle); }
void VORN_Impl::FreeAllSamples() { m_sound.FreeAllSamples(); }
void VORN_Impl::PlaySample(int handle, bool loop) { m_sound.PlaySample(handle, loop); }
void VORN_Impl::PlaySampleOverlap(int handle) { m_sound.PlaySampleOverlap(handle); }
void VORN_Impl::StopSample(int handle) { m_sound.StopSample(handle); }
void VORN_Impl::PauseSample(int handle) { m_sound.PauseSample(handle); }
bool VORN_Impl::IsSamplePaused(int handle) { return m_sound.IsSamplePaused(handle); }
bool VORN_Impl::IsSamplePlaying(int handle) { return m_sound.IsSamplePlaying(handle); }
void VORN_Impl::SetSampleVolume(int handle, float volume) { m_sound.SetSampleVolume(handle, volume); }
float VORN_Impl::GetSampleVolume(int handle) { return m_sound.GetSampleVolume(handle); }
void VORN_Impl::SetSampleMasterVolume(float volume) { m_sound.SetSampleMasterVolume(volume); }
float VORN_Impl::GetSampleMasterVolume() { return m_sound.GetSampleMasterVolume(); }

// Loads through the same LoadSample that callers use directly, so the object stands for an
// ordinary sample handle.
VORN_SOUND2* VORN_Impl::CreateSoundObject(const char* name) {
  const int handle = LoadSample(name);
  if (handle == 0) return nullptr;  // LoadSample said why
  // The object is given just the handle. The caller keeps the object and hands it back to
  // FreeSoundObject, which lets go of both.
  return new VORN_SOUND2_Impl(handle);
}

// Null is accepted and does nothing. Otherwise obj must be one that CreateSoundObject made,
// because the cast below does not check its type.
void VORN_Impl::FreeSoundObject(VORN_SOUND2* obj) {
  if (!obj) return;
  auto* impl = static_cast<VORN_SOUND2_Impl*>(obj);
  // The handle lives in the object, so it has to be read before the delete.
  FreeSample(impl->Handle());
  delete impl;
}

void VORN_Impl::PauseAllAudio(bool pause) { m_sound.PauseAllAudio(pause); }
// Gives back no handle, so the caller has nothing to pass to StopStream or SetStreamVolume
// afterwards; the volume must be right at the start.
void VORN_Impl::PlayStreamOnce(const char* name, float volume) { m_sound.PlayStreamOnce(name, volume); }
int VORN_Impl::LoadStream(const char* name) { return m_sound.LoadStream(name); }
void VORN_Impl::FreeStream(int handle) { m_sound.FreeStream(handle); }
void VORN_Impl::FreeAllStreams() { m_sound.FreeAllStreams(); }
void VORN_Impl::PlayStream(int handle, bool loop, float fadeIn) { m_sound.PlayStream(handle, loop, fadeIn); }
void VORN_Impl::StopStream(int handle, float fadeOut) { m_sound.StopStream(handle, fadeOut); }
void VORN_Impl::PauseStream(int handle) { m_sound.PauseStream(handle); }
void VORN_Impl::SetStreamVolume(int handle, float volume) { m_sound.SetStreamVolume(handle, volume); }
float VORN_Impl::GetStreamVolume(int handle) { return m_sound.GetStreamVolume(handle); }
bool VORN_Impl::IsStreamPaused(int handle) { return m_sound.IsStreamPaused(handle); }
bool VORN_Impl::IsStreamPlaying(int handle) { return m_sound.IsStreamPlaying(handle); }
bool VORN_Impl::IsStreamFading(int handle) { return m_sound.IsStreamFading(handle); }
void VORN_Impl::SetStreamMasterVolume(float volume) { m_sound.SetStreamMasterVolume(volume); }
float VORN_Impl::GetStreamMasterVolume() { return m_sound.GetStreamMasterVolume(); }
