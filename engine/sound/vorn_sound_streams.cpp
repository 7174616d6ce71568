// vornSound: streams and one-shot sounds.
#include "engine/core/diag_log.h"
#include "engine/sound/vorn_sound.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_stream.h"
#include "platform/platform.h"

vornStream* vornSound::StreamAt(int handle) {
  if (handle < 1 || handle >= kStreamSlots) return nullptr;
  return m_streams[handle];
}

vornStream* vornSound::OneShotAt(int channel) {
  // Unlike the handles, channel 0 is a real slot; channels are never returned to callers as a
  // success code.
  if (channel < 0 || channel >= kOneShotSlots) return nullptr;
  return m_oneShots[channel];
}

// Ownership passes only on true; on false the caller still has to free the stream. A null stream
// simply empties the slot.
bool vornSound::PutStream(int handle, vornStream* stream) {
  if (handle < 1 || handle >= kStreamSlots) return false;
  delete m_streams[handle];
  m_streams[handle] = stream;
  return true;
}

bool vornSound::PutOneShot(int channel, vornStream* stream) {
  if (channel < 0 || channel >= kOneShotSlots) return false;
  delete m_oneShots[channel];
  m_oneShots[channel] = stream;
  return true;
}

// Table streams stay in their slot after they end, so they can be played again; one-shots are
// deleted as soon as they stop playing, which frees the channel for PlayStreamOnce.
void vornSound::UpdateStreams(float dt) {
  for (int h = 1; h < kStreamSlots; ++h) {
    if (m_streams[h]) m_streams[h]->Update(dt);
  }
  for (vornStream*& channel : m_oneShots) {
    if (!channel) continue;
    channel->Update(dt);
    // A paused one-shot still counts as playing and is kept. One whose file was missing never
    // started, so it is removed on the first update.
    if (!channel->IsPlaying()) {
      delete channel;
      channel = nullptr;
    }
  }
}

void vornSound::CloseStreams() {
  FreeAllStreams();
  for (vornStream*& channel : m_oneShots) {
    delete channel;
    channel = nullptr;
  }
}

// Pausing touches only sounds that are playing. Resuming goes to every sound, and a stream
// restarts only if its source is paused, so ended streams stay quiet, while a stream paused
// earlier through PauseStream starts again too.
void vornSound::PauseAllAudio(bool pause) {
  if (pause) {
    for (int h = 1; h < kSampleSlots; ++h) {
      if (m_samples[h] && m_samples[h]->IsPlaying()) m_samples[h]->Pause();
    }
    for (int h = 1; h < kStreamSlots; ++h) {
      if (m_streams[h] && m_streams[h]->IsPlaying()) m_streams[h]->Pause();
    }
    for (vornStream* channel : m_oneShots) {
      if (channel && channel->IsPlaying()) channel->Pause();
    }
  } else {
    for (int h = 1; h < kSampleSlots; ++h) {
      if (m_samples[h]) m_samples[h]->Resume();
    }
    for (int h = 1; h < kStreamSlots; ++h) {
      if (m_streams[h]) m_streams[h]->Resume();
    }
    for (vornStream* channel : m_oneShots) {
      if (channel) channel->Resume();
    }
  }
}

// Takes the first free channel; when all 32 are busy the sound is dropped without a log line. The
// volume is used as given, since the stream master applies to table streams only.
void vornSound::PlayStreamOnce(const char* name, float volume) {
  if (!m_soundOpen) return;
  for (vornStream*& channel : m_oneShots) {
    if (channel) continue;
    channel = new vornStream(m_files, m_services ? m_services->clock : nullptr, name);
    // Set before Play, which writes this volume to the source when there is no fade.
    channel->SetVolume(volume);
    channel->Play(false, 0.0f);
    return;
  }
}

int vornSound::LoadStream(const char* name) {
  if (!m_soundOpen) {
    // Said once: with sound off, every stream of a loading pass comes here.
    if (!m_saidNoStreams) vorn::DiagLog("sound is off: no stream is loaded");
    m_saidNoStreams = true;
    return 0;
  }
  for (int h = 1; h < kStreamSlots; ++h) {
    if (m_streams[h]) continue;
    // A missing or undecodable file still takes a slot and returns a valid handle; that stream is
    // just silent. Without services the clock is null and the stream falls back to the steady
    // clock.
    m_streams[h] = new vornStream(m_files, m_services ? m_services->clock : nullptr, name);
    // Applies the stream master to the new stream as well as setting its own volume to 1.
    SetStreamVolume(h, 1.0f);
    return h;
  }
  vorn::DiagLog("stream %s: all %d stream handles are taken", name ? name : "(no name)", kStreamSlots - 1);
  return 0;
}

void vornSound::FreeStream(int handle) {
  vornStream* s = StreamAt(handle);
  // Empty slots are skipped, which lets FreeAllStreams walk the whole table.
  if (!s) return;
  delete s;
  m_streams[handle] = nullptr;
}

void vornSound::FreeAllStreams() {
  for (int h = 1; h < kStreamSlots; ++h) FreeStream(h);
}

void vornSound::PlayStream(int handle, bool loop, float fadeIn) {
  if (vornStream* s = StreamAt(handle)) s->Play(loop, fadeIn);
}

void vornSound::StopStream(int handle, float fadeOut) {
  if (vornStream* s = StreamAt(handle)) s->Stop(fadeOut);
}

void vornSound::PauseStream(int handle) {
  if (vornStream* s = StreamAt(handle)) s->Pause();
}

// As with samples: each stream keeps its own volume, the gain is master x own.
void vornSound::SetStreamVolume(int handle, float volume) {
  vornStream* s = StreamAt(handle);
  if (!s) return;
  s->m_ownVolume = volume;
  // During a fade the stream only stores this product; the next fade step scales it by the fade
  // level.
  s->SetVolume(m_streamMasterVolume * volume);
}

float vornSound::GetStreamVolume(int handle) {
  vornStream* s = StreamAt(handle);
  // The own volume, without the master or any fade in progress.
  return s ? s->m_ownVolume : 0.0f;
}

bool vornSound::IsStreamPaused(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsPaused();
}

bool vornSound::IsStreamPlaying(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsPlaying();
}

bool vornSound::IsStreamFading(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsFading();
}

void vornSound::SetStreamMasterVolume(float volume) {
  m_streamMasterVolume = volume;
  for (int h = 1; h < kStreamSlots; ++h) {
    if (vornStream* s = m_streams[h]) s->SetVolume(volume * s->m_ownVolume);
  }
}
