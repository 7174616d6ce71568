// VORN_Impl: streams and one-shot sounds.
#include "engine/core/vorn_impl.h"
#include "engine/sound/vorn_sample.h"
#include "engine/sound/vorn_stream.h"
#include "platform/platform.h"

// Follows the same rule as SampleAt: slot 0 is never used, and null stands for both a bad handle
// and an empty slot.
vornStream* VORN_Impl::StreamAt(int handle) {
  if (handle < 1 || handle >= kStreamSlots) return nullptr;
  return m_streams[handle];
}

void VORN_Impl::UpdateStreams(float dt) {
  for (int h = 1; h < kStreamSlots; ++h) {
    if (m_streams[h]) m_streams[h]->Update(dt);
  }
  // Nobody holds a handle to a one-shot, so it is deleted here once it no longer reports playing,
  // which frees its channel for PlayStreamOnce. Handled streams stay until FreeStream.
  for (vornStream*& channel : m_oneShots) {
    if (!channel) continue;
    channel->Update(dt);
    if (!channel->IsPlaying()) {
      delete channel;
      channel = nullptr;
    }
  }
}

void VORN_Impl::CloseStreams() {
  FreeAllStreams();
  // Taken by reference so that the null reaches the table; deleting an empty channel does nothing.
  for (vornStream*& channel : m_oneShots) {
    delete channel;
    channel = nullptr;
  }
}

void VORN_Impl::PauseAllAudio(bool pause) {
  if (pause) {
    for (int h = 1; h < kSampleSlots; ++h) {
      // Only what is playing gets paused, so a stopped sound is not turned into a paused one that
      // the resume branch would start.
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
      // Needs no state test here: vornSample::Resume ignores a sample that is not paused.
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

// Uses the first empty channel; when all are busy the new sound is dropped and those already
// playing go on.
void VORN_Impl::PlayStreamOnce(const char* name, float volume) {
  if (!m_soundOpen) return;
  for (vornStream*& channel : m_oneShots) {
    if (channel) continue;
    channel = new vornStream(this, m_platform ? m_platform->clock : nullptr, name);
    channel->SetVolume(volume);
    channel->Play(false, 0.0f);
    return;
  }
}

// Takes the lowest free slot, so a freed handle is soon given out again and an old copy of it
// would then reach a different stream. 0 means closed or full.
int VORN_Impl::LoadStream(const char* name) {
  if (!m_soundOpen) return 0;
  for (int h = 1; h < kStreamSlots; ++h) {
    if (m_streams[h]) continue;
    m_streams[h] = new vornStream(this, m_platform ? m_platform->clock : nullptr, name);
    // Applies the current stream master volume, which the new stream does not know yet.
    SetStreamVolume(h, 1.0f);
    return h;
  }
  return 0;
}

void VORN_Impl::FreeStream(int handle) {
  vornStream* s = StreamAt(handle);
  if (!s) return;
  delete s;
  m_streams[handle] = nullptr;
}

void VORN_Impl::FreeAllStreams() {
  for (int h = 1; h < kStreamSlots; ++h) FreeStream(h);
}

void VORN_Impl::PlayStream(int handle, bool loop, float fadeIn) {
  if (vornStream* s = StreamAt(handle)) s->Play(loop, fadeIn);
}

void VORN_Impl::StopStream(int handle, float fadeOut) {
  if (vornStream* s = StreamAt(handle)) s->Stop(fadeOut);
}

void VORN_Impl::PauseStream(int handle) {
  if (vornStream* s = StreamAt(handle)) s->Pause();
}

// As with samples: each stream keeps its own volume, the gain is master x own.
void VORN_Impl::SetStreamVolume(int handle, float volume) {
  vornStream* s = StreamAt(handle);
  if (!s) return;
  // Stored apart from the gain so that GetStreamVolume is not affected by the master: 0.5 under a
  // master of 0.4 plays at 0.2 and still reads back as 0.5.
  s->m_ownVolume = volume;
  s->SetVolume(m_streamMasterVolume * volume);
}

float VORN_Impl::GetStreamVolume(int handle) {
  vornStream* s = StreamAt(handle);
  return s ? s->m_ownVolume : 0.0f;
}

bool VORN_Impl::IsStreamPaused(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsPaused();
}

bool VORN_Impl::IsStreamPlaying(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsPlaying();
}

bool VORN_Impl::IsStreamFading(int handle) {
  vornStream* s = StreamAt(handle);
  return s && s->IsFading();
}

void VORN_Impl::SetStreamMasterVolume(float volume) {
  // Kept as well as applied, since SetStreamVolume needs it for later changes and newly loaded
  // streams.
  m_streamMasterVolume = volume;
  for (int h = 1; h < kStreamSlots; ++h) {
    if (vornStream* s = m_streams[h]) s->SetVolume(volume * s->m_ownVolume);
  }
}

float VORN_Impl::GetStreamMasterVolume() { return m_streamMasterVolume; }
