// An Ogg Vorbis sound kept compressed in memory and decoded into two OpenAL
// buffers that take turns while the source plays: music with loops and
// fades, and the one-shot sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/ogg_decoder.h"

class c_VORN;
namespace platform {
class Clock;
}

class vornStream {
 public:
  static constexpr int kBufferValues = 8192;  // interleaved 16-bit values per buffer
  static constexpr int kInitialFadeInterval = 10000;
  static constexpr float kFadeStep = 0.01f;

  enum FadeMode : int32_t { kNoFade = 0, kFadingIn = 1, kFadingOut = 2 };

  // Reads the file through the engine's packs and keeps it for the stream's
  // life. A missing file or one that is not Ogg Vorbis gives a silent stream.
  vornStream(c_VORN* files, platform::Clock* clock, const char* name);
  // The same over bytes of the caller's (copied).
  vornStream(platform::Clock* clock, const uint8_t* data, size_t size);
  ~vornStream();
  vornStream(const vornStream&) = delete;
  vornStream& operator=(const vornStream&) = delete;

  bool FillBuffer(unsigned buffer);
  void UnqueueAll();
  void SetVolume(float volume);
  float GetVolume() const { return m_volume; }
  void Pause();
  void Resume();
  bool IsPaused() const;
  bool IsPlaying() const { return m_playing; }
  bool IsFading() const { return m_fadeMode != kNoFade; }
  void Play(bool loop, float fadeIn);
  void Stop(float fadeOut);
  void Update(float dt);

  bool IsSilent() const { return !m_decoder.IsOpen(); }
  unsigned Source() const { return m_source; }
  int Format() const { return m_format; }
  int32_t Rate() const { return m_rate; }
  int Channels() const { return m_channels; }
  int32_t FadeModeValue() const { return m_fadeMode; }
  float FadeLevel() const { return m_fadeLevel; }
  int32_t FadeInterval() const { return m_fadeInterval; }

  // The stream's own volume (table streams); its volume is this times the
  // stream master volume.
  float m_ownVolume = 1.0f;

 private:
  void Init();
  void OpenDecoder();
  uint32_t Now() const;
  int QueueInitial();

  c_VORN* m_files = nullptr;  // gives the file back, when it came from the packs
  char* m_fileData = nullptr;
  std::vector<uint8_t> m_copy;
  int32_t m_fileSize = 0;
  unsigned m_source = 0;
  int m_format = 0;
  int32_t m_rate = 0;
  unsigned m_buffers[2] = {};
  int32_t m_channels = 0;
  vornOggDecoder m_decoder;
  bool m_loop = false;
  bool m_playing = false;
  float m_volume = 1.0f;
  int32_t m_fadeMode = kNoFade;
  float m_fadeLevel = 0.0f;
  uint32_t m_lastFadeTick = 0;
  int32_t m_fadeInterval = kInitialFadeInterval;
  // Set once the data ran out without loop: the queue plays out, unrefilled.
  bool m_draining = false;
  platform::Clock* m_clock = nullptr;
};
