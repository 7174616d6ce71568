// VORN_Impl: sound samples, and the sound layer's opening, update and closing.
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_sound2.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

constexpr const char* kNotifierName = "Meldex.dll";

}  // namespace

// Valid handles run from 1 to kSampleSlots - 1, which leaves 0 free to mean "no sample". Null
// comes back for a handle out of range and for an empty slot alike, so the callers below need just
// one test.
vornSample* VORN_Impl::SampleAt(int handle) {
  if (handle < 1 || handle >= kSampleSlots) return nullptr;
  return m_samples[handle];
}

bool VORN_Impl::OpenSound() {
  if (m_soundOpen) return true;
  vornSoundDevice dev;
  // NotifyNoSoundDevice ends the process, so the lines below run only with an open device.
  if (!vornOpenSoundDevice(&dev)) NotifyNoSoundDevice();
  m_alDevice = dev.device;
  m_alContext = dev.context;
  // A null slot is what marks a handle as free, so the tables must be cleared before the first
  // load.
  for (vornSample*& s : m_samples) s = nullptr;
  for (vornStream*& s : m_streams) s = nullptr;
  for (vornStream*& s : m_oneShots) s = nullptr;
  m_sampleMasterVolume = 1.0f;
  m_streamMasterVolume = 1.0f;
  m_soundOpen = true;
  return true;
}

// The notifier comes from the program's own folder, never from the current
// one; the process then ends with nothing saved or reported.
void VORN_Impl::NotifyNoSoundDevice() {
  platform::System* system = m_platform ? m_platform->system : nullptr;
  if (system) {
    const std::string folder = system->ProgramFolder();
    // With an empty folder the path would be a bare file name, so nothing is started then.
    if (!folder.empty()) system->Spawn(folder + kNotifierName, {});
  }
  std::_Exit(1);
}

void VORN_Impl::UpdateSound(float dt) {
  if (!m_soundOpen) return;
  for (int h = 1; h < kSampleSlots; ++h) {
    if (m_samples[h]) m_samples[h]->CollectVoices(dt);
  }
  UpdateStreams(dt);
}

void VORN_Impl::CloseSound() {
  if (!m_soundOpen) return;
  // Samples delete their OpenAL sources and buffers when freed, which needs the context still
  // current; the device therefore closes last.
  FreeAllSamples();
  CloseStreams();
  vornSoundDevice dev;
  dev.device = static_cast<ALCdevice*>(m_alDevice);
  dev.context = static_cast<ALCcontext*>(m_alContext);
  vornCloseSoundDevice(&dev);
  m_alDevice = nullptr;
  m_alContext = nullptr;
  m_soundOpen = false;
}

// Takes the lowest free slot. A file that cannot be read still gets a handle, to a silent sample;
// 0 means that the layer is closed or all slots are taken.
int VORN_Impl::LoadSample(const char* name) {
  if (!m_soundOpen) return 0;
  for (int h = 1; h < kSampleSlots; ++h) {
    if (m_samples[h]) continue;
    m_samples[h] = new vornSample(this, name);
    // Brings the master volume into the new sample: with a master of 0.5 its gain becomes 0.5, not
    // the 1.0 it was built with.
    SetSampleVolume(h, 1.0f);
    return h;
  }
  return 0;
}

void VORN_Impl::FreeSample(int handle) {
  vornSample* s = SampleAt(handle);
  if (!s) return;
  delete s;
  m_samples[handle] = nullptr;
}

void VORN_Impl::FreeAllSamples() {
  for (int h = 1; h < kSampleSlots; ++h) FreeSample(h);
}

void VORN_Impl::PlaySample(int handle, bool loop) {
  if (vornSample* s = SampleAt(handle)) s->Play(loop);
}

void VORN_Impl::PlaySampleOverlap(int handle) {
  if (vornSample* s = SampleAt(handle)) s->PlayOverlap();
}

void VORN_Impl::StopSample(int handle) {
  if (vornSample* s = SampleAt(handle)) s->Stop();
}

void VORN_Impl::PauseSample(int handle) {
  if (vornSample* s = SampleAt(handle)) s->Pause();
}

bool VORN_Impl::IsSamplePaused(int handle) {
  vornSample* s = SampleAt(handle);
  return s && s->IsPaused();
}

bool VORN_Impl::IsSamplePlaying(int handle) {
  vornSample* s = SampleAt(handle);
  return s && s->IsPlaying();
}

// Each sample keeps its own volume; the gain is always master x own, so a
// master of 0 silences without losing the volumes.
void VORN_Impl::SetSampleVolume(int handle, float volume) {
  vornSample* s = SampleAt(handle);
  if (!s) return;
  s->m_volume = volume;
  s->SetGain(m_sampleMasterVolume * volume);
}

float VORN_Impl::GetSampleVolume(int handle) {
  vornSample* s = SampleAt(handle);
  return s ? s->m_volume : 0.0f;
}

// Works each gain out from the stored volume, not from the current gain: a sample at 0.8 goes to 0
// under a master of 0, and to 0.4 when the master is set to 0.5.
void VORN_Impl::SetSampleMasterVolume(float volume) {
  m_sampleMasterVolume = volume;
  for (int h = 1; h < kSampleSlots; ++h) {
    if (vornSample* s = m_samples[h]) s->SetGain(volume * s->m_volume);
  }
}

float VORN_Impl::GetSampleMasterVolume() { return m_sampleMasterVolume; }

VORN_SOUND2* VORN_Impl::CreateSoundObject(const char* name) {
  const int handle = LoadSample(name);
  if (handle == 0) return nullptr;
  return new VORN_SOUND2_Impl(handle);
}

// The cast is unchecked, so obj must come from CreateSoundObject. The handle is read before the
// object that holds it is deleted.
void VORN_Impl::FreeSoundObject(VORN_SOUND2* obj) {
  if (!obj) return;
  auto* impl = static_cast<VORN_SOUND2_Impl*>(obj);
  FreeSample(impl->Handle());
  delete impl;
}
