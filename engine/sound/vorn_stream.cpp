/*
 * Plays one compressed sound by decoding it piecewise into two OpenAL buffers queued on one
 * source. A constructor sets up the source and opens the decoder; if that fails the stream is
 * silent and Play and Update return early. Play rewinds, fills and queues the buffers, and Update
 * must then be called often enough to refill each finished buffer before the other runs out.
 * Update also steps fades and notices the end, so m_playing may stay true for a moment after the
 * last sound.
 */
#include "engine/sound/vorn_stream.h"

#include <AL/al.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/core/diag_log.h"
#include "engine/sound/sound_formats.h"
#include "platform/clock.h"

namespace {

ALint SourceInt(ALuint source, ALenum what) {
  // Stays 0 if the query fails, which reads as no processed buffers and matches no source state.
  ALint value = 0;
  alGetSourcei(source, what, &value);
  return value;
}

// Fade arguments are milliseconds per step, truncated to whole milliseconds.
int32_t WholeMilliseconds(float ms) {
  // Written as a negated test so that NaN also lands here; a plain cast of NaN or a too large
  // value would be undefined. 12.9 gives 12.
  if (!(ms < 2147483647.0f)) return INT32_MAX;
  return static_cast<int32_t>(ms);
}

uint32_t SteadyTicks() {
  using namespace std::chrono;
  // The cut to 32 bits wraps after about 49.7 days; Update's unsigned subtraction still gives the
  // right elapsed time.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

vornStream::vornStream(c_VORN* files, platform::Clock* clock, const char* name) : m_clock(clock) {
  Init();
  if (files && name) {
    int size = 0;
    m_fileData = files->ReadPackFile(name, &size);
    if (m_fileData) {
      // Set only when a file was really read, so the destructor gives back nothing else.
      m_files = files;
      m_fileSize = size;
    } else {
      vorn::DiagLog("music: \"%s\" is in no pack; it stays silent", name);
    }
  }
  OpenDecoder();
  if (m_fileData && IsSilent()) vorn::DiagLog("music: \"%s\" is not Ogg Vorbis that decodes; it stays silent", name);
}

vornStream::vornStream(platform::Clock* clock, const uint8_t* data, size_t size) : m_clock(clock) {
  Init();
  // The upper bound keeps the size within the 32-bit m_fileSize; rejected input leaves a silent
  // stream.
  if (data && size > 0 && size <= static_cast<size_t>(INT32_MAX)) {
    m_copy.assign(data, data + size);
    m_fileSize = static_cast<int32_t>(size);
  }
  OpenDecoder();
}

void vornStream::Init() {
  m_lastFadeTick = Now();
  alGenSources(1, &m_source);
  alSourcef(m_source, AL_PITCH, 1.0f);
  alSourcef(m_source, AL_GAIN, 1.0f);
  alGenBuffers(2, m_buffers);
}

void vornStream::OpenDecoder() {
  const uint8_t* bytes = m_fileData ? reinterpret_cast<const uint8_t*>(m_fileData) : m_copy.data();
  if (m_fileSize <= 0 || !m_decoder.Open(bytes, static_cast<size_t>(m_fileSize))) return;
  m_channels = m_decoder.Channels();
  m_rate = m_decoder.Rate();
  m_format = m_channels == 1 ? kAlFormatMono16 : kAlFormatStereo16;
}

vornStream::~vornStream() {
  // Stopping and detaching lets go of every queued buffer, so both can go.
  alSourceStop(m_source);
  // Stopping has marked the queued buffers as processed, so this takes them all off; OpenAL
  // refuses to delete a buffer still in use.
  UnqueueAll();
  alSourcei(m_source, AL_BUFFER, 0);
  alDeleteBuffers(2, m_buffers);
  alDeleteSources(1, &m_source);
  // Closed before the file bytes it was opened on are given back.
  m_decoder.Close();
  if (m_files) m_files->FreePackFile(m_fileData);
}

uint32_t vornStream::Now() const { return m_clock ? m_clock->Ticks() : SteadyTicks(); }

bool vornStream::FillBuffer(unsigned buffer) {
  int16_t values[kBufferValues];
  // Asks for whole frames only; the fallback to 1 avoids a modulo by zero when no decoder opened.
  const int n = m_decoder.Read(values, kBufferValues - kBufferValues % (m_channels > 0 ? m_channels : 1));
  if (n < 1) return false;
  // Read counts frames: a full stereo buffer is 4096 frames, so 4096 * 2 * 2 = 16384 bytes.
  alBufferData(buffer, m_format, values, n * m_channels * 2, m_rate);
  return true;
}

void vornStream::UnqueueAll() {
  // Only processed buffers can be unqueued, so callers stop the source first.
  for (ALint n = SourceInt(m_source, AL_BUFFERS_PROCESSED); n > 0; --n) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_source, 1, &buffer);
  }
}

void vornStream::SetVolume(float volume) {
  m_volume = volume;
  // During a fade only the stored volume changes, and the next step uses it; writing the gain here
  // would make the fade jump.
  if (m_fadeMode == kNoFade) alSourcef(m_source, AL_GAIN, volume);
}

void vornStream::Pause() { alSourcePause(m_source); }

void vornStream::Resume() {
  if (IsPaused()) alSourcePlay(m_source);
}

bool vornStream::IsPaused() const { return SourceInt(m_source, AL_SOURCE_STATE) == AL_PAUSED; }

// Fills and queues what the data gives, up to both buffers: a sound shorter
// than two buffers still plays, and a short loop repeats within them.
int vornStream::QueueInitial() {
  int filled = 0;
  for (ALuint buffer : m_buffers) {
    bool ok = FillBuffer(buffer);
    // Rewinding helps only if this pass already gave data; an empty first buffer means there is
    // nothing to play.
    if (!ok && m_loop && filled > 0) {
      m_decoder.Rewind();
      ok = FillBuffer(buffer);
    }
    if (!ok) {
      m_draining = true;
      break;
    }
    ++filled;
  }
  if (filled > 0) alSourceQueueBuffers(m_source, filled, m_buffers);
  return filled;
}

void vornStream::Play(bool loop, float fadeIn) {
  m_loop = loop;
  if (IsSilent()) return;
  // A paused stream goes on from where it stood, with the new loop flag but without the requested
  // fade.
  if (IsPaused()) {
    alSourcePlay(m_source);
    return;
  }
  if (fadeIn > 0.0f) {
    // A fade already running keeps its level: a fade-in asked for at 0.4 of a fade-out climbs from
    // 0.4 rather than dropping to silence.
    if (m_fadeMode == kNoFade) {
      alSourcef(m_source, AL_GAIN, 0.0f);
      m_fadeLevel = 0.0f;
    }
    m_fadeMode = kFadingIn;
    m_fadeInterval = WholeMilliseconds(fadeIn);
    m_lastFadeTick = Now();
  } else {
    m_fadeMode = kNoFade;
    alSourcef(m_source, AL_GAIN, m_volume);
  }
  // Already playing: only the loop flag and the fade change, not the position.
  if (m_playing) return;
  m_playing = true;
  m_draining = false;
  m_decoder.Rewind();
  // Stop comes before unqueueing, since an earlier Stop leaves its buffers on the source and they
  // must be free before they are filled again.
  alSourceStop(m_source);
  UnqueueAll();
  if (QueueInitial() == 0) {
    m_playing = false;
    m_fadeMode = kNoFade;
    return;
  }
  alSourcePlay(m_source);
}

void vornStream::Stop(float fadeOut) {
  if (!m_playing) return;
  if (!(fadeOut > 0.0f)) {
    m_fadeMode = kNoFade;
    m_playing = false;
    m_draining = false;
    alSourceStop(m_source);
    return;
  }
  // Starts from full level unless a fade is under way, whose level is then carried on downwards.
  if (m_fadeMode == kNoFade) m_fadeLevel = 1.0f;
  m_fadeMode = kFadingOut;
  m_fadeInterval = WholeMilliseconds(fadeOut);
  m_lastFadeTick = Now();
}

void vornStream::Update(float) {
  // Paused streams must leave here: the state check further down would otherwise mark them as no
  // longer playing.
  if (IsSilent() || !m_playing || IsPaused()) return;

  // Refill what OpenAL has finished; at the end of the data a loop starts
  // over, anything else lets the queue play out.
  for (ALint n = SourceInt(m_source, AL_BUFFERS_PROCESSED); n > 0; --n) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_source, 1, &buffer);
    // While draining, finished buffers come off the queue and are not refilled, so the source runs
    // to its stop.
    if (m_draining) continue;
    bool ok = FillBuffer(buffer);
    if (!ok && m_loop) {
      m_decoder.Rewind();
      ok = FillBuffer(buffer);
    }
    if (!ok) {
      m_draining = true;
      continue;
    }
    alSourceQueueBuffers(m_source, 1, &buffer);
  }

  if (SourceInt(m_source, AL_SOURCE_STATE) == AL_STOPPED) {
    if (m_draining) {
      // The last buffer has been heard: the stream has ended.
      m_playing = false;
      m_fadeMode = kNoFade;
      return;
    }
    alSourcePlay(m_source);  // underrun: the queue ran dry before a refill
  }

  if (m_fadeMode == kNoFade) {
    m_playing = SourceInt(m_source, AL_SOURCE_STATE) == AL_PLAYING;
    return;
  }
  const uint32_t now = Now();
  // One step at most per call, and only after more than the interval: with 20, steps are at least
  // 21 ms apart and a full fade of about 100 steps takes over 2 seconds. Unsigned subtraction
  // holds across a wrap: 0x10 - 0xFFFFFFF0 is 32.
  if (now - m_lastFadeTick <= static_cast<uint32_t>(m_fadeInterval)) return;
  m_lastFadeTick = now;
  if (m_fadeMode == kFadingIn) {
    m_fadeLevel += kFadeStep;
    if (m_fadeLevel >= 1.0f) {
      alSourcef(m_source, AL_GAIN, m_volume);
      m_fadeMode = kNoFade;
    } else {
      alSourcef(m_source, AL_GAIN, m_fadeLevel * m_volume);
    }
  } else {
    m_fadeLevel -= kFadeStep;
    if (m_fadeLevel <= 0.0f) {
      // An immediate stop, which also clears the fade mode and the playing flag.
      Stop(0.0f);
    } else {
      alSourcef(m_source, AL_GAIN, m_fadeLevel * m_volume);
    }
  }
}
