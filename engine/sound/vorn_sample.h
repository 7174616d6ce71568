// A short sound decoded whole into one OpenAL buffer, with a ring of extra
// voices so that it can sound several times at once.
#pragma once

#include <cstddef>
#include <cstdint>

class c_VORN;

class vornSample {
 public:
  static constexpr int kVoices = 16;
  static constexpr float kCollectInterval = 0.5f;  // seconds between voice clean-ups

  // Reads the file through the engine's packs; a missing file, or one that is
  // neither a canonical WAV nor Ogg Vorbis, gives a silent sample.
  vornSample(c_VORN* files, const char* name);
  // A silent sample; LoadFromMemory may fill it.
  vornSample();
  ~vornSample();
  vornSample(const vornSample&) = delete;
  vornSample& operator=(const vornSample&) = delete;

  // Dispatches on the leading "RIFF" or "OggS"; anything else stays silent.
  bool LoadFromMemory(const uint8_t* data, size_t size);
  bool LoadWav(const uint8_t* data, size_t size);
  bool LoadOgg(const uint8_t* data, size_t size);

  void SetGain(float gain);
  float GetGain() const { return m_gain; }
  void Play(bool loop);
  void PlayOverlap();
  void Stop();
  void Pause();
  void Resume();
  bool IsPaused() const;
  bool IsPlaying() const;
  void CollectVoices(float dt);

  bool IsLoaded() const { return m_loaded; }
  unsigned Source() const { return m_source; }
  unsigned Buffer() const { return m_buffer; }
  int Format() const { return m_format; }
  int32_t Rate() const { return m_rate; }
  unsigned Voice(int slot) const { return m_voices[slot]; }
  int RingPosition() const { return m_ringPos; }

  // The sample's own volume; its gain is this times the sample master volume.
  float m_volume = 1.0f;

 private:
  void Init();

  bool m_loaded = false;
  unsigned m_source = 0;
  int m_format = 0;
  int32_t m_rate = 0;
  unsigned m_buffer = 0;
  float m_gain = 1.0f;
  int m_ringPos = 0;
  unsigned m_voices[kVoices] = {};
  float m_cleanupTimer = 0.0f;
};
