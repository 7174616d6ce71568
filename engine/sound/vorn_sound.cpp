/*
 * Owns the output device and the table of samples, and forwards calls by handle to the sample in
 * that slot. Open must come first: loading is refused while the layer is closed. Update is the
 * regular tick that lets samples collect their voices and streams refill, and Close frees every
 * sound before the device goes. Handle calls go through SampleAt, so a bad or empty handle does
 * nothing or reads as false or zero.
 */
#include "engine/sound/vorn_sound.h"

#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/diag_log.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/vorn_sample.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

constexpr const char* kNotifierName = "Meldex.dll";

}  // namespace

vornSample* vornSound::SampleAt(int handle) {
  // Slot 0 is never handed out, so 0 is free to mean "no sample" in LoadSample's result.
  if (handle < 1 || handle >= kSampleSlots) return nullptr;
  return m_samples[handle];
}

bool vornSound::Open() {
  if (m_soundOpen) return true;
  vornSoundDevice dev;
  if (!vornOpenSoundDevice(&dev)) {
    vorn::DiagLog("sound: no sound output device could be opened; the program ends");
    // Does not return, so the lines below run only with an opened device.
    NotifyNoSoundDevice();
  }
  m_alDevice = dev.device;
  m_alContext = dev.context;
  for (vornSample*& s : m_samples) s = nullptr;
  for (vornStream*& s : m_streams) s = nullptr;
  for (vornStream*& s : m_oneShots) s = nullptr;
  // Opening resets both master volumes, so a master set before Open does not survive it.
  m_sampleMasterVolume = 1.0f;
  m_streamMasterVolume = 1.0f;
  m_soundOpen = true;
  return true;
}

// The notifier comes from the program's own folder, never from the current
// one; the process then ends with nothing saved or reported.
void vornSound::NotifyNoSoundDevice() {
  platform::System* system = m_services ? m_services->system : nullptr;
  if (system) {
    const std::string folder = system->ProgramFolder();
    if (!folder.empty()) system->Spawn(folder + kNotifierName, {});
  }
  // Reached whether or not the notifier could be started; _Exit skips static destructors and
  // atexit handlers.
  std::_Exit(1);
}

void vornSound::Update(float dt) {
  if (!m_soundOpen) return;
  for (int h = 1; h < kSampleSlots; ++h) {
    if (m_samples[h]) m_samples[h]->CollectVoices(dt);
  }
  UpdateStreams(dt);
}

void vornSound::Close() {
  if (!m_soundOpen) return;
  // Sounds go before the device: a stream's destructor still makes OpenAL calls, which need the
  // context.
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

int vornSound::LoadSample(const char* name) {
  if (!m_soundOpen) {
    // Said once: with sound off, every sample of a loading pass comes here.
    if (!m_saidNoSamples) vorn::DiagLog("sound is off: no sample is loaded");
    m_saidNoSamples = true;
    return 0;
  }
  for (int h = 1; h < kSampleSlots; ++h) {
    if (m_samples[h]) continue;
    // The lowest free slot is taken, so a freed handle number soon names another sound; callers
    // must drop a handle once they free it.
    m_samples[h] = new vornSample(m_files, name);
    // Also brings in the current master: with a master of 0.5 the new sample starts at gain 0.5.
    SetSampleVolume(h, 1.0f);
    return h;
  }
  vorn::DiagLog("sample %s: all %d sample handles are taken", name ? name : "(no name)", kSampleSlots - 1);
  return 0;
}

void vornSound::FreeSample(int handle) {
  vornSample* s = SampleAt(handle);
  // An empty slot ends here, so freeing twice, or freeing all with gaps in the table, does no
  // harm.
  if (!s) return;
  delete s;
  m_samples[handle] = nullptr;
}

void vornSound::FreeAllSamples() {
  for (int h = 1; h < kSampleSlots; ++h) FreeSample(h);
}

void vornSound::PlaySample(int handle, bool loop) {
  if (vornSample* s = SampleAt(handle)) s->Play(loop);
}

void vornSound::PlaySampleOverlap(int handle) {
  if (vornSample* s = SampleAt(handle)) s->PlayOverlap();
}

void vornSound::StopSample(int handle) {
  if (vornSample* s = SampleAt(handle)) s->Stop();
}

void vornSound::PauseSample(int handle) {
  if (vornSample* s = SampleAt(handle)) s->Pause();
}

bool vornSound::IsSamplePaused(int handle) {
  vornSample* s = SampleAt(handle);
  return s && s->IsPaused();
}

bool vornSound::IsSamplePlaying(int handle) {
  vornSample* s = SampleAt(handle);
  return s && s->IsPlaying();
}

// Each sample keeps its own volume; the gain is always master x own, so a
// master of 0 silences without losing the volumes.
void vornSound::SetSampleVolume(int handle, float volume) {
  vornSample* s = SampleAt(handle);
  if (!s) return;
  s->m_volume = volume;
  s->SetGain(m_sampleMasterVolume * volume);
}

float vornSound::GetSampleVolume(int handle) {
  vornSample* s = SampleAt(handle);
  // Gives the sample's own volume, not the gain: own 0.5 under a master of 0.4 plays at 0.2 but
  // reads 0.5.
  return s ? s->m_volume : 0.0f;
}

void vornSound::SetSampleMasterVolume(float volume) {
  // Stored as well as applied, because SetSampleVolume multiplies by it for later changes and new
  // samples.
  m_sampleMasterVolume = volume;
  for (int h = 1; h < kSampleSlots; ++h) {
    if (vornSample* s = m_samples[h]) s->SetGain(volume * s->m_volume);
  }
}
