/*
 * Turns a WAV or Ogg Vorbis file into one OpenAL buffer and plays it. The leading four bytes
 * choose the reader, which fills the buffer and attaches it to the main source; Play, Pause and
 * Stop act on that source alone. PlayOverlap sounds the same buffer on extra sources kept in a
 * ring, and CollectVoices later frees those that have ended. A failed load leaves a silent object
 * that can still be called. An OpenAL context must be current from construction to destruction.
 */
#include "engine/sound/vorn_sample.h"

#include <AL/al.h>

#include <cstring>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/core/diag_log.h"
#include "engine/sound/ogg_decoder.h"
#include "engine/sound/sound_formats.h"
#include "engine/sound/wav_reader.h"

namespace {

ALint SourceState(ALuint source) {
  // If the query fails, the state stays AL_INITIAL, which counts as neither playing nor paused.
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// What a sound file that did not load is, in words.
const char* RefusalKind(const uint8_t* data, int size) {
  // Must come first, as the comparisons below read four bytes.
  if (size < 4) return "too short for a sound file";
  if (std::memcmp(data, "RIFF", 4) == 0)
    return "a WAV file that is not 8- or 16-bit mono or stereo PCM, or is cut short";
  if (std::memcmp(data, "OggS", 4) == 0) return "an Ogg file that does not decode as Vorbis";
  return "neither WAV nor Ogg Vorbis";
}

}  // namespace

vornSample::vornSample() { Init(); }

vornSample::vornSample(c_VORN* files, const char* name) {
  Init();
  if (!files || !name) return;
  int size = 0;
  char* data = files->ReadPackFile(name, &size);
  if (!data) {
    vorn::DiagLog("sound: \"%s\" is in no pack; it stays silent", name);
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  // The sign is tested before the cast, which would turn a negative size into a huge one.
  if (size <= 0 || !LoadFromMemory(bytes, static_cast<size_t>(size)))
    vorn::DiagLog("sound: \"%s\" is %s; it stays silent", name, RefusalKind(bytes, size));
  // Freed only now because RefusalKind still reads the bytes; OpenAL keeps its own copy of the
  // sound.
  files->FreePackFile(data);
}

void vornSample::Init() {
  alGenBuffers(1, &m_buffer);
  alGenSources(1, &m_source);
  alSourcef(m_source, AL_PITCH, 1.0f);
  alSourcef(m_source, AL_GAIN, 1.0f);
}

vornSample::~vornSample() {
  alSourceStop(m_source);
  // OpenAL refuses to delete a buffer that is still attached to a source.
  alSourcei(m_source, AL_BUFFER, 0);
  for (ALuint& voice : m_voices) {
    if (!voice) continue;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    voice = 0;
  }
  // Voices let go of the buffer before it can be deleted.
  alDeleteBuffers(1, &m_buffer);
  alDeleteSources(1, &m_source);
}

bool vornSample::LoadFromMemory(const uint8_t* data, size_t size) {
  if (!data || size < 4) return false;
  if (std::memcmp(data, "RIFF", 4) == 0) {
    m_loaded = LoadWav(data, size);
  } else if (std::memcmp(data, "OggS", 4) == 0) {
    m_loaded = LoadOgg(data, size);
  }
  return m_loaded;
}

bool vornSample::LoadWav(const uint8_t* data, size_t size) {
  vornWavInfo wav;
  if (!ReadWavHeader(data, size, &wav)) return false;
  m_format = wav.format;
  m_rate = wav.rate;
  alBufferData(m_buffer, m_format, wav.samples, static_cast<ALsizei>(wav.dataSize), m_rate);
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
  return true;
}

bool vornSample::LoadOgg(const uint8_t* data, size_t size) {
  std::vector<int16_t> values;
  int channels = 0;
  int32_t rate = 0;
  if (!DecodeOggWhole(data, size, &values, &channels, &rate)) return false;
  // The decoder accepts only one or two channels, so anything but mono is stereo here.
  m_format = channels == 1 ? kAlFormatMono16 : kAlFormatStereo16;
  m_rate = rate;
  // OpenAL wants the size in bytes: one second of 44100 Hz stereo is 88200 values, so 176400
  // bytes.
  alBufferData(m_buffer, m_format, values.data(), static_cast<ALsizei>(values.size() * sizeof(int16_t)), m_rate);
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
  return true;
}

// m_gain is kept for voices started later; overlap voices already sounding keep the gain they
// began with.
void vornSample::SetGain(float gain) {
  m_gain = gain;
  alSourcef(m_source, AL_GAIN, gain);
}

void vornSample::Play(bool loop) {
  alSourcef(m_source, AL_GAIN, m_gain);
  alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(m_source);
}

void vornSample::PlayOverlap() {
  ALuint voice = 0;
  alGenSources(1, &voice);
  ALuint& slot = m_voices[m_ringPos];
  // The ring has come round to its oldest voice, which is cut off: with 16 slots, the 17th call
  // reuses slot 0.
  if (slot) {
    alSourceStop(slot);
    alDeleteSources(1, &slot);
  }
  slot = voice;
  m_ringPos = (m_ringPos + 1) % kVoices;
  // No source was to be had; the slot then holds 0, which the other loops skip.
  if (!voice) return;
  if (m_loaded) alSourcei(voice, AL_BUFFER, static_cast<ALint>(m_buffer));
  alSourcef(voice, AL_PITCH, 1.0f);
  alSourcef(voice, AL_GAIN, m_gain);
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcePlay(voice);
}

void vornSample::Stop() { alSourceStop(m_source); }

void vornSample::Pause() { alSourcePause(m_source); }

void vornSample::Resume() {
  // Playing a source that is already playing would restart it, and a stopped one would start.
  if (IsPaused()) alSourcePlay(m_source);
}

bool vornSample::IsPaused() const { return SourceState(m_source) == AL_PAUSED; }

bool vornSample::IsPlaying() const { return SourceState(m_source) == AL_PLAYING; }

void vornSample::CollectVoices(float dt) {
  m_cleanupTimer += dt;
  // Time adds up over calls: at 0.016 s each, the 32nd call reaches 0.512 and runs the clean-up.
  if (m_cleanupTimer < kCollectInterval) return;
  m_cleanupTimer = 0.0f;
  for (ALuint& voice : m_voices) {
    if (voice && SourceState(voice) == AL_STOPPED) {
      alDeleteSources(1, &voice);
      // Zero marks the slot empty; m_ringPos stays put, as PlayOverlap copes with gaps.
      voice = 0;
    }
  }
}
